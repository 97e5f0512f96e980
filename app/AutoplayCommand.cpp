#include "app/AutoplayCommand.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "bot/AutoplayLevelWatch.h"
#include "bot/AutoplayReport.h"
#include "bot/AutoplayTally.h"
#include "bot/Bot.h"
#include "bot/ShopBot.h"
#include "data/DataManager.h"
#include "data/PlayerData.h"
#include "data/Scenes.h"
#include "flow/GameController.h"
#include "level/ChunkChoice.h"
#include "platform/StopSignals.h"
#include "platform/World.h"
#include "platform/services/LocalAdProvider.h"
#include "platform/services/OutsideServices.h"
#include "setup/AppOptions.h"
#include "setup/GameSetup.h"

namespace sundae {

namespace {

// Visits the shop from a level scene that has just opened: its interface gets its first frame,
// the bot presses the shop button and plays the shop until it is back in the level scene.
// A player can press nothing while an advert covers the screen (the level behind it has not
// even wired its buttons yet), so the press waits for a frame in which the game ran.
bool VisitShop(World& world, ShopBot& shopBot, std::ostream& out, std::ostream& err) {
  constexpr int kAdvertWaitFrames = 60 * 60;
  int waited = 0;
  do {
    world.Step(World::kFrameStep);
  } while (world.gameClockHeld() && ++waited < kAdvertWaitFrames);
  if (world.gameClockHeld()) {
    err << "sundae autoplay: an advert covered the level for a whole minute\n";
    return false;
  }
  if (!ShopBot::OpenShop(world)) {
    err << "sundae autoplay: the level's shop button could not be pressed\n";
    return false;
  }
  const ShopVisit visit = shopBot.Visit([&world] { world.Step(World::kFrameStep); });
  if (!visit.ok()) {
    err << "sundae autoplay: shop visit failed: " << visit.error << '\n';
    return false;
  }
  out << AutoplayShopLine(visit, world.Service<AutoplayTally>().Take()) << '\n';
  out.flush();
  return true;
}

// Why the run's last save wrote no file, or empty (also before the level scene holds the
// progress record).
std::string SaveError(World& world) {
  const Ref<DataManager> manager = world.FindObjectOfType<DataManager>();
  const PlayerData* progress = manager ? manager->PlayerData() : nullptr;
  return progress ? progress->lastSaveError() : std::string();
}

// The line that ends a run whose progress could not be saved.
std::string NotSaved(const std::string& error, int levels, bool quitting) {
  const std::string count = levels == 1 ? "1 level of this run is" : std::to_string(levels) + " levels of this run are";
  if (quitting && levels == 0)
    return "sundae autoplay: the progress could not be saved on quitting (" + error +
           "); the levels played had been saved before";
  return "sundae autoplay: the progress could not be saved (" + error + "): " + count + " not saved" +
         (quitting ? std::string() : "; the run stops");
}

}  // namespace

int RunAutoplay(const AppOptions& app, const AutoplayOptions& options, std::ostream& out, std::ostream& err) {
  StopSignals::Install();
  if (std::string problem = ChunkChoice::Check(app.contentDir, app.chunks); !problem.empty()) {
    err << "sundae autoplay: --chunk " << problem << '\n';
    return 2;
  }
  World world;
  std::string error;
  if (!GameSetup::Prepare(world, app, error)) {
    err << "sundae autoplay: " << error << '\n';
    return 1;
  }
  OutsideServices& services = world.Service<OutsideServices>();
  if (options.adsFill) {
    LocalAdProvider* ads = services.localAds();
    if (!ads || !ads->SetFillRate(*options.adsFill)) {
      err << "sundae autoplay: --ads-fill " << *options.adsFill << " is not a chance from 0 to 1\n";
      return 1;
    }
  }
  if (!Scenes::HasLevel(world, error)) {
    err << "sundae autoplay: " << error << '\n';
    return 1;
  }

  world.Service<ChunkChoice>().Set(app.chunks);
  AutoplayTally& tally = world.Service<AutoplayTally>();
  Bot bot(world.random().CurrentSeed(), options.bot);
  ShopBot shopBot(world);
  world.LoadSceneImmediately(Scenes::kLevel);
  std::unique_ptr<AutoplayLevelWatch> watch;
  int finished = 0;
  int saved = 0;  // the finished levels that the progress file holds
  bool shopDue = false;
  bool stopped = false;
  while (finished < options.levels) {
    // Asked to stop from outside: this frame has ended, and the game quits as a player's does.
    if (StopSignals::Requested()) {
      stopped = true;
      break;
    }
    if (!watch && shopDue) {
      shopDue = false;
      if (!VisitShop(world, shopBot, out, err)) return 1;
      continue;  // back in a freshly loaded level scene
    }
    if (!watch) {
      Ref<GameController> level = world.FindObjectOfType<GameController>();
      if (!level) {
        err << "sundae autoplay: the level scene has no level controller\n";
        return 1;
      }
      watch = std::make_unique<AutoplayLevelWatch>(world, level);
    }
    bot.Act(world);
    watch->Observe();
    world.Step(World::kFrameStep);
    watch->CountFrame();
    if (watch->Finished()) {
      AutoplayReport report = watch->Report(world);
      report.Take(tally.Take());
      report.bot = NameOf(options.bot);
      out << report.ToJsonLine() << '\n';
      out.flush();
      watch.reset();
      ++finished;
      // The level's end has saved: a bot that plays on when that failed only loses more.
      if (const std::string failed = SaveError(world); !failed.empty()) {
        err << NotSaved(failed, finished - saved, false) << '\n';
        return 1;
      }
      saved = finished;
      shopDue = options.shopEvery > 0 && finished % options.shopEvery == 0 && finished < options.levels;
    } else if (watch->frames() >= options.frameCap) {
      const AutoplayReport r = watch->Report(world);
      err << "sundae autoplay: level " << r.level << " (level " << finished + 1
          << " of this run) did not finish within " << options.frameCap << " frames; the game is stuck\n";
      return 1;
    }
  }
  // As when the player closes the game: the progress is saved on the way out.
  world.SendApplicationQuit();
  const std::string failed = SaveError(world);
  if (stopped)
    err << "sundae autoplay: stopped by " << StopSignals::Name() << " after " << finished << " of " << options.levels
        << " levels" << (failed.empty() ? "; the progress is saved" : "") << '\n';
  if (!failed.empty()) {
    err << NotSaved(failed, finished - saved, true) << '\n';
    return 1;
  }
  return 0;
}

void AddAutoplayCommand(CLI::App& app, const AppOptions& options) {
  auto opts = std::make_shared<AutoplayOptions>();
  CLI::App* cmd = app.add_subcommand("autoplay", "A bot plays levels headless and prints one JSON line per level");
  cmd->add_option("--levels", opts->levels, "number of levels to play")->required()->check(CLI::PositiveNumber);
  cmd->add_option("--ads-fill", opts->adsFill, "chance that an advert load fills, 0 to 1")->check(CLI::Range(0.0, 1.0));
  cmd->add_option("--frame-cap", opts->frameCap, "frames a level may take before the run fails")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  cmd->add_option("--shop-every", opts->shopEvery, "visit the shop after every K-th level")->check(CLI::PositiveNumber);
  auto botName = std::make_shared<std::string>(NameOf(BotStyle::Skilled));
  cmd->add_option("--bot", *botName,
                  "who plays: skilled (default), novice (reads only the screen) or idle (never steers)")
      ->check(CLI::IsMember({"skilled", "novice", "idle"}));
  cmd->callback([opts, botName, &options]() {
    opts->bot = BotStyleNamed(*botName).value_or(BotStyle::Skilled);
    // Standard output carries the level lines only; the game's log goes to standard error.
    const int code = RunAutoplay(options, *opts, std::cout, std::cerr);
    std::cout.flush();
    if (code != 0) throw CLI::RuntimeError(code);
  });
}

}  // namespace sundae
