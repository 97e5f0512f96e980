/*
 * Draws each chosen chunk template, lets bots play levels made of it in child processes, and
 * writes the results to one HTML page. RunContentSheet checks the arguments and the content first,
 * then fills a single ChunkSheet in steps: pictures go onto its rows, the players' output is
 * summed per chunk and bot, and the page is made last from the finished sheet. A picture or a
 * player that fails is counted and the run goes on; the count then turns the exit status to 1.
 */
#include "app/ContentSheetCommand.h"

#include <sched.h>
#include <stdlib.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

#include "app/BalanceCommand.h"
#include "app/BalanceScratch.h"
#include "app/ChunkSheetPage.h"
#include "balance/BalancePlayer.h"
#include "balance/BalanceProgress.h"
#include "balance/BalanceWorkers.h"
#include "balance/PolledStopSignals.h"
#include "bot/BotStyle.h"
#include "data/ProgressFile.h"
#include "data/ProgressFileTool.h"
#include "level/ChunkChoice.h"
#include "platform/Log.h"
#include "platform/SafeFile.h"
#include "platform/content/ContentLoader.h"
#include "setup/AppOptions.h"
#if SUNDAE_HAS_WINDOW
#include "window/ChunkPictures.h"
#include "window/SdlWindow.h"
#endif

namespace sundae {

namespace fs = std::filesystem;

namespace {

// "HolderChunks/Icecreams/7" -> "HolderChunks-Icecreams-7": one file name per chunk.
std::string FileStem(const std::string& path) {
  std::string stem = path;
  std::replace(stem.begin(), stem.end(), '/', '-');
  return stem;
}

// A player who has played a while: at `level`, with every item of the catalogs unlocked (and,
// for the pictures, without adverts, whose banner would cross them).
bool WriteSeasonedProgress(const fs::path& dataDir, int level, bool noAds, std::string& error) {
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  // Built from numbers and fixed words alone, so nothing needs escaping: level 10 with adverts
  // gives {"m_level":10,"m_fullContent":true,"m_noAds":false}.
  std::istringstream record("{\"m_level\":" + std::to_string(level) +
                            ",\"m_fullContent\":true,\"m_noAds\":" + (noAds ? "true" : "false") + "}");
  std::ostringstream why;
  if (ProgressFileTool::Write((dataDir / ProgressFile::kFileName).string(), record, why) == 0) return true;
  error = why.str();
  return false;
}

#if SUNDAE_HAS_WINDOW
// Draws every chunk; a chunk that cannot be drawn keeps its reason on its row.
void TakePictures(const AppOptions& app, const fs::path& outDir, const fs::path& scratch, ChunkSheet& sheet,
                  std::ostream& err, int& failures) {
  // No display and no driver asked for: SDL's off-screen driver draws without one.
  if (!SdlWindow::DisplayNamed() && !std::getenv("SDL_VIDEODRIVER")) ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const fs::path data = scratch / "pictures-data";
  std::string error;
  // The levels in the pictures are those the players start with.
  if (!WriteSeasonedProgress(data, sheet.startLevel, true, error)) {
    err << "sundae content sheet: no pictures: " << error << '\n';
    ++failures;
    return;
  }
  ChunkPictures pictures(app.contentDir, data.string());
  if (!pictures.Open(error)) {
    err << "sundae content sheet: no pictures: " << error << '\n';
    // No chunk can be drawn, so every row carries the same reason. The caller goes on to the bots
    // all the same, since their figures do not depend on the pictures.
    for (ChunkSheetRow& row : sheet.rows) row.pictureProblem = "no pictures: " + error;
    ++failures;
    return;
  }
  fs::create_directories(outDir / "pictures");
  // Each picture plays a level's start: its log lines (loads, saves) would only crowd out the
  // sheet's own; a level that does not open says so below.
  Log::SetEcho(false);
  for (ChunkSheetRow& row : sheet.rows) {
    // Relative, because the page lies in `outDir` beside the pictures folder and links to them
    // from there. Only the drawing call below gets the full path.
    const std::string above = "pictures/" + FileStem(row.path) + "-above.png";
    const std::string follow = "pictures/" + FileStem(row.path) + "-follow.png";
    ChunkParts parts;
    if (!pictures.Take(row.path, (outDir / above).string(), (outDir / follow).string(), parts, error)) {
      err << "sundae content sheet: " << row.path << ": " << error << '\n';
      row.pictureProblem = error;
      ++failures;
      // The row's image paths stay empty, which is how the page knows there is no picture, and the
      // next chunk is still tried.
      continue;
    }
    row.aboveImage = above;
    row.followImage = follow;
    row.holders = std::move(parts.holders);
    row.stations = std::move(parts.stations);
  }
  Log::SetEcho(true);
}
#endif

}  // namespace

// Whatever can refuse the whole run comes before the slow work: arguments (status 2), then
// content, output folder and scratch folder (status 1). From the pictures on, most trouble is only
// counted in `failures`, so that the page still shows what was made.
int RunContentSheet(const AppOptions& app, const ContentSheetOptions& options, std::ostream& out, std::ostream& err) {
  auto fail = [&err](const std::string& why, int code) {
    err << "sundae content sheet: " << why << '\n';
    return code;
  };
  std::set<std::string> seen;
  for (const std::string& bot : options.bots) {
    // Looked up here so that a misspelt name ends the run at once, instead of failing in each
    // child process that is given it.
    if (!BotStyleNamed(bot)) return fail("--bot: \"" + bot + "\" is not a bot (skilled, novice or idle)", 2);
    // Figures are kept by bot name, so a bot named twice would pour two sets of players into one
    // entry.
    if (!seen.insert(bot).second) return fail("--bot: \"" + bot + "\" is named twice", 2);
  }
  if (options.bots.empty()) return fail("--bot: name at least one bot", 2);
  if (std::string problem = ChunkChoice::Check(app.contentDir, app.chunks); !problem.empty())
    return fail("--chunk " + problem, 2);

  // The pages of content that does not start would only repeat its faults.
  const ContentReport report = ContentLoader::Check(app.contentDir);
  if (!report.ok()) {
    for (const ContentFault& f : report.faults()) out << f.ToString() << '\n';
    return fail(std::to_string(report.faults().size()) + " fault(s) in " + app.contentDir +
                    "; the sheet needs content that passes `sundae content check`",
                1);
  }
  ChunkSheet sheet;
  // An absolute path no longer depends on the working folder; it goes both onto the page and to
  // every player's command line.
  sheet.contentDir = fs::weakly_canonical(fs::absolute(app.contentDir)).string();
  sheet.players = options.players;
  sheet.levels = options.levels;
  sheet.startLevel = options.startLevel;
  // Without --seed the sheet uses 1, so running it again gives the players the same seeds.
  sheet.seed = app.seed.value_or(1);
  sheet.bots = options.bots;
  for (const std::string& path : app.chunks.empty() ? ChunkChoice::ChunkTemplates(app.contentDir) : app.chunks)
    sheet.rows.emplace_back().path = path;
  if (sheet.rows.empty())
    return fail("the content has no chunk templates under " + std::string(ChunkChoice::kChunkFolder), 1);

  const fs::path outDir = fs::absolute(options.out);
  std::error_code ec;
  fs::create_directories(outDir, ec);
  // What counts is whether the folder is there now, whether it was just made or existed before;
  // the outcome of create_directories itself is not looked at.
  if (!fs::is_directory(outDir, ec)) return fail("cannot make the output folder " + outDir.string(), 1);
  const std::string program = BalanceProgram();
  if (program.empty()) return fail("cannot tell where this program is to start its players", 1);
  std::string error;
  PolledStopSignals stop;
  BalanceScratch scratch;  // the players' data folders and their logs
  if (!scratch.Make(error, "sundae-sheet")) return fail(error, 1);

  int failures = 0;
#if SUNDAE_HAS_WINDOW
  TakePictures(app, outDir, scratch.path(), sheet, err, failures);
#else
  for (ChunkSheetRow& row : sheet.rows) row.pictureProblem = "this build has no window to draw with";
#endif

  // One player per chunk, bot and number; each plays from a data folder of its own.
  struct Task {
    // An index into `sheet.rows`, which gets no more rows once the tasks are made.
    size_t row;
    std::string bot;
    BalancePlayer player;
    long pickups = 0;  // over its levels (a player keeps only the figures the balance report takes)
  };
  // The two lists run in parallel: `players[t]` gathers what `tasks[t]` prints, so both must grow
  // together and keep their order. With 2 chunks, 2 bots and 20 players there are 80 entries, and
  // index 45 is the second chunk, first bot, player 6.
  std::vector<Task> players;
  std::vector<WorkerTask> tasks;
  for (size_t r = 0; r < sheet.rows.size(); ++r) {
    for (const std::string& bot : options.bots) {
      for (int p = 1; p <= options.players; ++p) {
        // Numbered from 1 by the place in `tasks`: index 0 is "player-1". The callback for a
        // finished player builds the same name from its index to remove the folder, so the two
        // must agree.
        const std::string name = "player-" + std::to_string(tasks.size() + 1);
        const fs::path data = scratch.path() / name;
        if (!WriteSeasonedProgress(data, options.startLevel, false, error)) return fail(error, 1);
        Task t{r, bot, {}, 0};
        // Made from the sheet's seed and the player's number alone. Player 3 therefore gets the
        // same seed for every bot and chunk, which keeps differences between rows from coming from
        // different seeds.
        t.player.seed = BalancePlayerSeed(sheet.seed, p);
        WorkerTask task;
        // The child is this same program. The global options stand before `autoplay`, that
        // command's own after it.
        task.spawn.argv = {program,
                           "--seed",
                           std::to_string(t.player.seed),
                           "--content-dir=" + sheet.contentDir,
                           "--data-dir=" + data.string(),
                           "--chunk=" + sheet.rows[r].path,
                           "autoplay",
                           "--levels",
                           std::to_string(options.levels),
                           "--bot",
                           bot};
        // Beside the player's data folder, not in it, so the log outlasts the removal of that
        // folder.
        task.spawn.stderrPath = (scratch.path() / (name + ".log")).string();
        tasks.push_back(std::move(task));
        players.push_back(std::move(t));
      }
    }
  }
  // Progress goes to `err`, told whether standard error is a terminal. Its totals are players and
  // levels: 80 players of 3 levels make 240.
  BalanceProgress progress(err, ::isatty(STDERR_FILENO) == 1, static_cast<int>(tasks.size()),
                           static_cast<long>(tasks.size()) * options.levels);
  int playersDone = 0;
  long levelsDone = 0;
  BalanceWorkers workers(tasks, options.jobs.value_or(BalanceWorkers::CoresAvailable()), stop);
  const bool complete = workers.Run(
      [&](size_t t, const std::string& line) {
        std::string why;
        nlohmann::ordered_json value;
        // A line the player accepts counts as one finished level. Of the refused ones only the
        // first reason is kept, as later ones may merely follow from it.
        if (players[t].player.AddLine(line, why, &value)) {
          ++levelsDone;
          // A line with a `shop` key adds nothing to the pickups, though it still counts towards
          // the progress; a line without `pickups` adds 0.
          if (!value.contains("shop")) players[t].pickups += value.value("pickups", 0);
        } else if (players[t].player.error.empty()) {
          players[t].player.error = why;
        }
      },
      [&](size_t t, int status, const std::string& why) {
        ++playersDone;
        BalancePlayer& p = players[t].player;
        // An error already found in the output stays, as it says more than an exit status. A
        // negative status is no exit status at all, so `why` gives the reason then.
        if (status != 0 && p.error.empty())
          p.error = status < 0 ? why : "the autoplay ended with " + Subprocess::DescribeStatus(status);
        std::error_code ignored;
        // Removed as each player ends rather than all at the close, so disk use falls during a
        // long run. A failed removal is ignored because it changes no figure.
        fs::remove_all(scratch.path() / ("player-" + std::to_string(t + 1)), ignored);
      },
      [&] { progress.Update(playersDone, levelsDone); });
  progress.Finish();
  // A stopped run still goes through the summing and writing below; the page is told that it is
  // incomplete.
  sheet.interrupted = !complete;

  for (const Task& t : players) {
    ChunkBotFigures& f = sheet.rows[t.row].bots[t.bot];
    if (!t.player.error.empty()) {
      // The levels this player finished before it failed are still added below, so a failed player
      // can add to the win rate too.
      ++f.failedPlayers;
      // `failures` already holds the failed pictures: after 3 of those, only two players get a
      // message. The rest still show in the row's `failedPlayers`.
      if (++failures <= 5)
        err << "sundae content sheet: " << t.bot << " player (seed " << t.player.seed << ") on "
            << sheet.rows[t.row].path << ": " << t.player.error << '\n';
    }
    for (const BalanceLevelRow& row : t.player.rows) {
      ++f.levels;
      f.wins += row.won;
      // A level won after a revive adds 1 to `levels` and `wins` and 0 here, so `cleanWins` never
      // exceeds `wins`.
      f.cleanWins += row.won && !row.revived;
    }
    f.pickups += t.pickups;
  }

  // Built whole in memory first, so that the file is written in one go.
  std::ostringstream page;
  WriteChunkSheetPage(sheet, page);
  const fs::path pageFile = outDir / "index.html";
  if (!SafeFile::WriteAtomically(pageFile.string(), page.str(), error)) return fail(error, 1);
  err << "sundae content sheet: wrote " << pageFile.string() << " (" << sheet.rows.size() << " chunks)"
      << (sheet.interrupted ? " with what was gathered before the stop" : "") << '\n';
  // A stop takes precedence over failures. 130 is the shell's custom for Ctrl-C: 128 plus 2, the
  // number of SIGINT.
  if (sheet.interrupted) return 130;
  return failures > 0 ? 1 : 0;
}

void AddContentSheetCommand(CLI::App& content, const AppOptions& options) {
  // Shared with the callback, which runs during parsing, after this function has returned. The
  // defaults shown in the help come from the struct itself.
  auto opts = std::make_shared<ContentSheetOptions>();
  CLI::App* cmd = content.add_subcommand(
      "sheet", "Draw every chunk template and let the bots play it: one page to find the chunk out of line");
  cmd->add_option("--out", opts->out, "folder for index.html and its pictures")->required();
  cmd->add_option("--players", opts->players, "players per bot and chunk")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  cmd->add_option("--levels", opts->levels, "levels each player plays (won or lost)")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  cmd->add_option("--level", opts->startLevel, "the level every player starts at, with every item unlocked")
      ->check(CLI::Range(1, 100000))
      ->capture_default_str();
  cmd->add_option("--bot", opts->bots, "bots to play, comma-separated")->delimiter(',')->capture_default_str();
  cmd->add_option("--jobs", opts->jobs, "players played at the same time (default: every core)")
      ->check(CLI::PositiveNumber);
  // `options` is held by reference because main's parsing fills it later; a copy taken here would
  // hold only the defaults.
  cmd->callback([opts, &options]() {
    const int code = RunContentSheet(options, *opts, std::cout, std::cerr);
    std::cout.flush();
    if (code != 0) throw CLI::RuntimeError(code);
  });
}

}  // namespace sundae
