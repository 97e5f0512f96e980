/*
 * Carries out a balance run, from command-line options to report files and exit status. The
 * arguments are checked before the out folder is touched; then come the scratch folder, the cache,
 * the catalogs, one worker process per player, and the files. One BalanceRun travels through these
 * steps and gathers settings, contents and players. While workers play, the task list and the
 * run's player list must match index by index, so players taken from the cache wait in a separate
 * list and join only afterwards. Each player's lines are spooled to disk and read back when the
 * files are written.
 */
#include "app/BalanceCommand.h"

#include <sched.h>
#include <stdlib.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <thread>

#include "app/BalanceCache.h"
#include "app/BalanceCatalog.h"
#include "app/BalanceFiles.h"
#include "app/BalanceLineFiles.h"
#include "app/BalanceMerge.h"
#include "app/BalanceOutFolder.h"
#include "app/BalanceScratch.h"
#include "balance/BalanceProgress.h"
#include "balance/BalanceRun.h"
#include "balance/BalanceShard.h"
#include "balance/BalanceWorkers.h"
#include "balance/Fingerprint.h"
#include "balance/PolledStopSignals.h"
#include "setup/AppOptions.h"
#include "shop/ShopController.h"

namespace sundae {

namespace fs = std::filesystem;

namespace {

// Accepts 1 to 32 characters starting with a lower-case letter: "novice-2" passes, "2novice" does
// not. The bytes are handled as unsigned char because the cctype functions are undefined for
// negative values.
bool ValidBotName(const std::string& name) {
  if (name.empty() || name.size() > 32 || !std::islower(static_cast<unsigned char>(name[0]))) return false;
  for (unsigned char c : name)
    if (!std::islower(c) && !std::isdigit(c) && c != '_' && c != '-') return false;
  return true;
}

// The last lines of a worker's standard error that say what went wrong.
std::string WorkerComplaint(const fs::path& log) {
  std::ifstream in(log);
  // `said` takes the lines that start with "sundae" or contain "rror", which matches both "Error"
  // and "error". The rest go to `other`, which is used only when `said` stays empty.
  std::vector<std::string> said, other;
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    (line.rfind("sundae", 0) == 0 || line.find("rror") != std::string::npos ? said : other).push_back(line);
  }
  const std::vector<std::string>& lines = said.empty() ? other : said;
  std::string text;
  // Keeps the last three lines, each cut to 300 characters: with five lines the loop starts at
  // index 2. The subtraction is guarded because size_t would wrap below zero.
  for (size_t i = lines.size() > 3 ? lines.size() - 3 : 0; i < lines.size(); ++i)
    text += (text.empty() ? "" : " / ") + lines[i].substr(0, 300);
  return text;
}

// Gives one entry for --content-dir and a second for --compare. An empty result means failure,
// with `error` set.
std::vector<BalanceContent> ContentsOf(const AppOptions& app, const BalanceOptions& options, std::string& error) {
  std::vector<std::string> dirs = {app.contentDir};
  if (!options.compare.empty()) dirs.push_back(options.compare);
  std::vector<BalanceContent> contents;
  for (const std::string& dir : dirs) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
      error = "the content folder " + dir + " does not exist";
      return {};
    }
    BalanceContent c;
    // The canonical path makes two spellings of one folder equal, which the --compare check below
    // depends on.
    c.path = fs::weakly_canonical(fs::absolute(dir)).string();
    c.label = fs::path(c.path).filename().string();
    // A root folder has no file name, so its whole path serves as the label.
    if (c.label.empty()) c.label = c.path;
    contents.push_back(std::move(c));
  }
  // Labels tell the two sides apart in messages. Folders a/content and b/content share the label
  // "content", so the second becomes "content (compared)"; the same path twice is refused.
  if (contents.size() == 2 && contents[0].label == contents[1].label) {
    if (contents[0].path == contents[1].path) {
      error = "--compare names the same content folder as --content-dir: " + contents[0].path;
      return {};
    }
    contents[1].label += " (compared)";
  }
  return contents;
}

// The shortest text that reads back as the same number.
std::string Shortest(double value) {
  char buf[32];
  // Without a precision, to_chars writes the shortest form that converts back exactly: 0.1 gives
  // "0.1", where to_string would give "0.100000".
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::to_string(value);
}

}  // namespace

// Follows the Linux link to the running executable. An empty string means the link could not be
// read, and RunBalance then gives up with status 1.
std::string BalanceProgram() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.string();
}

uint64_t BalancePlayerSeed(uint64_t runSeed, int player) {
  // One step of splitmix64: neighbouring numbers give unrelated seeds. Nine digits, so a
  // designer can copy one from a spreadsheet to replay that player.
  uint64_t z = runSeed + 0x9E3779B97F4A7C15ull * static_cast<uint64_t>(player);
  // Unsigned arithmetic wraps modulo 2^64 by definition, so the same run seed and player number
  // give the same result on each machine, as sharding needs.
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The remainder is at least 0, so adding 1 keeps the seed from ever being 0.
  return z % 1000000000ull + 1;
}

namespace {

// Checks the arguments and fills in what the run is asked to do. 0, or the exit status.
int PrepareRun(const AppOptions& app, const BalanceOptions& options, BalanceRun& run, std::optional<ShardNumber>& shard,
               std::string& error) {
  std::vector<std::string> bots;
  for (const std::string& given : options.bots) {
    // "novice,,skilled" names an empty bot: a slip, refused rather than guessed at.
    std::string::size_type from = 0;
    // Cuts at each comma and keeps empty pieces: "novice," gives "novice" and "", and the empty
    // one is refused below.
    for (;;) {
      const auto comma = given.find(',', from);
      bots.push_back(given.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
      if (comma == std::string::npos) break;
      from = comma + 1;
    }
  }
  std::set<std::string> seen;
  for (const std::string& bot : bots) {
    if (bot.empty()) {
      error = "--bot: an empty bot name (two commas, or a comma at an end)";
      return 2;
    }
    if (!ValidBotName(bot)) {
      error = "--bot: \"" + bot + "\" is not a bot name (lower-case letters, digits, - and _)";
      return 2;
    }
    // A repeated bot would play the same player numbers with the same seeds, giving each row
    // twice.
    if (!seen.insert(bot).second) {
      error = "--bot: \"" + bot + "\" is named twice";
      return 2;
    }
  }
  // Reached only when the option list itself is empty, since even an empty string yields one piece
  // above.
  if (bots.empty()) {
    error = "--bot: name at least one bot";
    return 2;
  }
  run.contents = ContentsOf(app, options, error);
  if (run.contents.empty()) return 2;
  run.settings.players = options.players;
  run.settings.levels = options.levels;
  run.settings.shopEvery = options.shopEvery;
  // Without --seed the run uses 1, so two runs with the same arguments give their players the same
  // seeds.
  run.settings.seed = app.seed.value_or(1);
  run.settings.bots = bots;
  run.settings.casualUnlockPrice = ShopController::kCasualUnlockPrice;
  run.settings.adsFill = options.adsFill;
  if (!options.shard.empty()) {
    ShardNumber number;
    if (!ShardNumber::Parse(options.shard, number, error)) {
      error = "--shard: " + error;
      return 2;
    }
    // More shards than players would leave a shard with nobody to play: 3 players cannot fill 4
    // shards.
    if (number.count > options.players) {
      error = "--shard: " + std::to_string(number.count) + " shards for " + std::to_string(options.players) +
              " players per bot; at most one shard per player";
      return 2;
    }
    shard = number;
  }
  return 0;
}

// What a shard's manifest says of the run: the program's and the content folders' fingerprints.
bool TakeFingerprints(BalanceRun& run, const std::string& program, std::string& error) {
  // An empty digest is the sign of failure here and for the folders below. The caller decides how
  // serious that is: it ends a shard's run, while a whole run merely goes on without the cache.
  run.program = Fingerprint::OfFile(program, error);
  if (run.program.empty()) return false;
  for (BalanceContent& c : run.contents) {
    c.digest = Fingerprint::OfFolder(c.path, error);
    if (c.digest.empty()) return false;
  }
  return true;
}

// The catalog of each content folder, as a new player's game loads it.
bool ReadCatalogs(BalanceRun& run, const fs::path& scratch, std::string& error) {
  for (size_t c = 0; c < run.contents.size(); ++c) {
    // Each content folder gets its own data folder, so the second catalog is not read with the
    // progress the first start-up left behind.
    const fs::path data = scratch / ("catalog-" + std::to_string(c));
    if (!BalanceCatalog::Read(run.contents[c].path, data.string(), run.contents[c].catalog, error)) {
      error = "the content folder " + run.contents[c].path + " does not start: " + error;
      return false;
    }
  }
  return true;
}

// One worker per content folder, bot and player (of the shard's block of player numbers, when
// sharded): a `sundae autoplay` with the player's seed and a data folder of its own. The run's
// players are listed in the same order.
std::vector<WorkerTask> PlanPlayers(BalanceRun& run, const std::optional<ShardNumber>& shard,
                                    const std::vector<bool>& fromCache, const std::string& program,
                                    const fs::path& scratch) {
  const BalanceSettings& st = run.settings;
  // Both ends are included and player numbers start at 1, so an unsharded run of 10 players covers
  // 1 to 10.
  const int first = shard ? shard->FirstPlayer(st.players) : 1;
  const int last = shard ? shard->LastPlayer(st.players) : st.players;
  std::vector<WorkerTask> tasks;
  for (int c = 0; c < static_cast<int>(run.contents.size()); ++c) {
    // Skipping a cached folder makes the task numbers close up, so a task's index says nothing
    // fixed about its content folder.
    if (fromCache[c]) continue;
    for (const std::string& bot : st.bots) {
      for (int p = first; p <= last; ++p) {
        BalancePlayer player;
        player.content = c;
        player.bot = bot;
        player.number = p;
        player.seed = BalancePlayerSeed(st.seed, p);
        // Task index t owns the folder player-(t+1), and PlayAll rebuilds this name to delete it.
        // With 2 folders, 2 bots and 10 players, player 3 of the second bot on the second folder
        // is index 20 + 10 + 2 = 32, named player-33.
        const std::string name = "player-" + std::to_string(tasks.size() + 1);
        WorkerTask task;
        task.spawn.argv = {program,
                           "--seed",
                           std::to_string(player.seed),
                           "--content-dir=" + run.contents[c].path,
                           "--data-dir=" + (scratch / name).string(),
                           "autoplay",
                           "--levels",
                           std::to_string(st.levels)};
        if (st.shopEvery > 0) {
          task.spawn.argv.push_back("--shop-every");
          task.spawn.argv.push_back(std::to_string(st.shopEvery));
        }
        if (st.adsFill) {
          task.spawn.argv.push_back("--ads-fill");
          // The shortest exact text gives the worker the very number that was parsed here, not a
          // rounded one.
          task.spawn.argv.push_back(Shortest(*st.adsFill));
        }
        task.spawn.argv.push_back("--bot");
        task.spawn.argv.push_back(bot);
        // The log lies beside the player's data folder, not in it, so deleting that folder leaves
        // the log alone.
        task.spawn.stderrPath = (scratch / (name + ".log")).string();
        // Both lists grow together: tasks[t] and run.players[t] are the same player, and the
        // callbacks in PlayAll rely on it.
        tasks.push_back(std::move(task));
        run.players.push_back(std::move(player));
      }
    }
  }
  return tasks;
}

// Plays every task, `jobs` at a time, reading each player's lines into its rows as they come,
// with the progress bar on `err`; a player's lines go to `lines` once it has ended (or, for one
// stopped or never started, at the end). False when a stop request ended it early, or (with
// `error` saying why) when the lines could not be kept.
bool PlayAll(BalanceRun& run, const std::vector<WorkerTask>& tasks, int jobs, PolledStopSignals& stop,
             const fs::path& scratch, BalanceLineFiles& lines, std::ostream& err, std::string& error) {
  const int levels = run.settings.levels;
  // The lines of the players playing now, as read; kept once each player ends.
  std::vector<nlohmann::ordered_json> read(tasks.size());
  // Hands one player's lines to the spool and frees the JSON. The first failure sets `error` and
  // asks the workers to stop; later calls then skip the spool, so the first reason is the one
  // reported.
  auto keep = [&](size_t t) {
    run.players[t].Compact();
    if (error.empty() &&
        !lines.Spool(run.players[t], BalanceShard::PlayerLine(run.players[t], std::move(read[t])), error))
      stop.Request();
    read[t] = nullptr;
  };
  BalanceProgress progress(err, ::isatty(STDERR_FILENO) == 1, static_cast<int>(tasks.size()),
                           static_cast<long>(tasks.size()) * levels);
  int playersDone = 0;
  long levelsDone = 0;
  BalanceWorkers workers(tasks, jobs, stop);
  const bool complete = workers.Run(
      [&](size_t t, const std::string& line) {
        BalancePlayer& p = run.players[t];
        std::string why;
        // Progress counts the rows a line added, measured before and after, rather than taking
        // each line for one level.
        const size_t before = p.rows.size();
        nlohmann::ordered_json value;
        if (!p.AddLine(line, why, &value)) {
          // Keeps the first complaint about a player; a refused line is not added to the lines
          // that get spooled.
          if (p.error.empty()) p.error = why;
          return;
        }
        read[t].push_back(std::move(value));
        levelsDone += static_cast<long>(p.rows.size() - before);
      },
      [&](size_t t, int status, const std::string& why) {
        BalancePlayer& p = run.players[t];
        ++playersDone;
        // Credits the levels a player will no longer deliver, so the bar can still fill. With 50
        // levels asked and 30 rows read, 20 are added here; the min keeps extra rows from making
        // this negative.
        levelsDone += levels - static_cast<long>(std::min<size_t>(p.rows.size(), levels));
        // A negative status brings its explanation in `why`; a positive one is described together
        // with the end of the worker's log. An error already found in the lines takes precedence
        // over both.
        if (status != 0) {
          if (p.error.empty())
            p.error = status < 0 ? why
                                 : "the autoplay ended with " + Subprocess::DescribeStatus(status) + ": " +
                                       WorkerComplaint(tasks[t].spawn.stderrPath);
        } else if (static_cast<int>(p.rows.size()) != levels && p.error.empty()) {
          p.error =
              "the autoplay printed " + std::to_string(p.rows.size()) + " of " + std::to_string(levels) + " levels";
        }
        // Settled before keep() runs, because the spooled line is built from the player as it
        // stands at that moment.
        p.finished = p.error.empty();
        keep(t);
        std::error_code ignored;
        // Deleting each data folder as its player ends limits the disk space a long run takes. A
        // failure to delete does not count against the player.
        fs::remove_all(scratch / ("player-" + std::to_string(t + 1)), ignored);
      },
      [&] { progress.Update(playersDone, levelsDone); });
  progress.Finish();
  // A negative line.file marks a player whose line has not been spooled, such as one that was
  // stopped or never started.
  for (size_t t = 0; t < tasks.size(); ++t)
    if (run.players[t].line.file < 0) keep(t);
  // False covers both a stop and a spool failure; the caller tells them apart by whether `error`
  // is empty.
  return complete && error.empty();
}

// Takes each content folder's players from the cache where it holds them.
void TakeFromCache(const BalanceCache& cache, const BalanceRun& run, BalanceLineFiles& lines,
                   std::vector<bool>& fromCache, std::vector<BalancePlayer>& cached, std::ostream& err) {
  for (int c = 0; c < static_cast<int>(run.contents.size()); ++c) {
    std::vector<BalancePlayer> players;
    std::string note;
    // On a hit the folder is marked so that no tasks are planned for it. On a miss, a non-empty
    // note is printed, and an empty one passes silently.
    if (cache.Take(run, c, lines, players, note)) {
      fromCache[c] = true;
      // These players must not go into run.players yet, as that would shift the indexes the tasks
      // are matched by.
      cached.insert(cached.end(), std::make_move_iterator(players.begin()), std::make_move_iterator(players.end()));
      err << "sundae balance: the players of " << run.contents[c].label << " come from the cache in " << cache.folder()
          << ": the same program played them on the same content with the same settings (--no-cache plays them "
             "again)\n";
    } else if (!note.empty()) {
      err << "sundae balance: " << note << "; they play again\n";
    }
  }
}

// Keeps each content folder's players that were played here, where every one finished.
void KeepInCache(const BalanceCache& cache, const BalanceRun& run, BalanceLineFiles& lines,
                 const std::vector<bool>& fromCache, std::ostream& err) {
  for (int c = 0; c < static_cast<int>(run.contents.size()); ++c) {
    // Only complete sides: a player that stopped early is reported already.
    const bool complete = std::all_of(run.players.begin(), run.players.end(), [c](const BalancePlayer& p) {
      // Players of other folders count as fine, so one side can be kept even when the other side
      // had failures.
      return p.content != c || (p.finished && p.error.empty());
    });
    std::string error;
    // Results that came from the cache are not stored again. A failed store is reported but does
    // not alter the exit status.
    if (fromCache[c] || !complete || cache.Keep(run, lines, c, error)) continue;
    err << "sundae balance: the results of " << run.contents[c].label << " are not kept in the cache: " << error
        << '\n';
  }
}

}  // namespace

int ReportBalanceFailures(const BalanceRun& run, std::ostream& err) {
  int failed = 0;
  for (const BalancePlayer& p : run.players) {
    if (p.error.empty()) continue;
    // Names at most five but counts them all: seven failures give five lines and "and 2 more
    // players failed".
    if (++failed <= 5)
      err << "sundae balance: " << p.bot << " player " << p.number << " (seed " << p.seed << ", "
          << run.contents[p.content].label << "): " << p.error << '\n';
  }
  if (failed > 5) err << "sundae balance: and " << failed - 5 << " more players failed (see the report)\n";
  return failed;
}

int RunBalance(const AppOptions& app, const BalanceOptions& options, std::ostream& err) {
  auto fail = [&err](const std::string& why, int code) {
    err << "sundae balance: " << why << '\n';
    return code;
  };
  std::string error;
  BalanceRun run;
  std::optional<ShardNumber> shard;
  // Runs before the out folder is opened, so wrong arguments leave an existing folder untouched.
  if (const int code = PrepareRun(app, options, run, shard, error)) return fail(error, code);

  BalanceOutFolder out;
  if (const int code = OpenBalanceOutFolder(out, options.out, error)) return fail(error, code);
  // A shard's manifest is its seal: gone while the shard plays, so a shard stopped half-way
  // is never taken for a finished one.
  if (shard && !RemoveShardSeal(out.path(), error)) return fail(error, 1);
  const std::string program = BalanceProgram();
  if (program.empty()) return fail("cannot tell where this program is to start its workers", 1);
  if (shard && !TakeFingerprints(run, program, error)) return fail(error, 1);
  // A whole run keeps its results; a comparison takes what it can from them.
  std::optional<BalanceCache> cache;
  // A shard neither reads nor fills the cache, as it holds only part of the players. Trouble with
  // the cache is a note on `err`, and the run goes on.
  if (!shard && !options.noCache) {
    const std::string folder = options.cache.empty() ? BalanceCache::DefaultFolder() : options.cache;
    if (folder.empty()) {
      err << "sundae balance: no cache folder (neither XDG_CACHE_HOME nor HOME is set; --cache DIR names one)\n";
    } else if (!TakeFingerprints(run, program, error)) {
      err << "sundae balance: no cache for this run: " << error << '\n';
    } else {
      cache.emplace(folder);
    }
  }
  PolledStopSignals stop;
  BalanceScratch scratch;
  // The players' lines wait in the scratch folder for the files (BalanceLineFiles).
  BalanceLineFiles lines;
  if (!scratch.Make(error) || !lines.MakeSpool(scratch.path().string(), error)) return fail(error, 1);
  std::vector<bool> fromCache(run.contents.size(), false);
  std::vector<BalancePlayer> cached;
  // A run on a single content folder plays afresh even when the cache holds its results, but it
  // still stores them further down.
  if (cache && run.contents.size() > 1) TakeFromCache(*cache, run, lines, fromCache, cached, err);

  // Catalogs are read for cached folders too, and before any worker starts, so content that cannot
  // start the game fails early.
  if (!ReadCatalogs(run, scratch.path(), error)) return fail(error, 1);
  const std::vector<WorkerTask> tasks = PlanPlayers(run, shard, fromCache, program, scratch.path());
  run.interrupted = !PlayAll(run, tasks, options.jobs.value_or(BalanceWorkers::CoresAvailable()), stop, scratch.path(),
                             lines, err, error);
  // PlayAll also returns false when lines could not be kept. That case ends here with status 1; a
  // plain stop has no `error` and goes on to write what was gathered.
  if (!error.empty()) return fail(error, 1);
  // Counted before the cached players join, so the number covers those played in this run.
  const int failed = ReportBalanceFailures(run, err);
  run.players.insert(run.players.end(), std::make_move_iterator(cached.begin()), std::make_move_iterator(cached.end()));
  // Cached players were appended at the end, so the order must be restored before anything is
  // written. From here on, run.players no longer matches `tasks` by index.
  BalanceShard::InRunOrder(run);
  if (cache && !run.interrupted) KeepInCache(*cache, run, lines, fromCache, err);

  const fs::path outDir = out.path();
  if (shard) {
    if (!WriteShardFiles(run, lines, *shard, out.path(), error)) return fail(error, 1);
    err << "sundae balance: wrote " << shard->Name() << " (players " << shard->FirstPlayer(run.settings.players)
        << " to " << shard->LastPlayer(run.settings.players) << ") to " << out.path()
        << (run.interrupted ? ", marked unfinished: it was stopped before every player was done" : "") << '\n';
  } else {
    if (!WriteBalanceFiles(run, lines, out.path(), (scratch.path() / "charts").string(), err, error))
      return fail(error, 1);
    err << "sundae balance: wrote " << (outDir / "levels.csv").string() << ", summary.csv and report.html"
        << (run.interrupted ? " with what was gathered before the stop" : "") << '\n';
  }
  // 130 is the shell convention for Ctrl-C, 128 plus signal number 2. It is checked first, so an
  // interrupted run returns it even if players failed.
  if (run.interrupted) return 130;
  return failed > 0 ? 1 : 0;
}

int OpenBalanceOutFolder(BalanceOutFolder& out, const std::string& folder, std::string& error) {
  switch (out.Open(folder, "--out", error)) {
    case BalanceOutFolder::Result::Ready:
      return 0;
    case BalanceOutFolder::Result::Refused:
      return 2;
    // A busy or failed folder gives 1, a run-time problem, whereas a refused one gives 2 like
    // other wrong arguments.
    case BalanceOutFolder::Result::Busy:
    case BalanceOutFolder::Result::Failed:
      break;
  }
  return 1;
}

void AddBalanceCommand(CLI::App& app, const AppOptions& options) {
  // Shared ownership keeps the option values alive after this function returns, since the parser
  // writes to them and the callback reads them later.
  auto opts = std::make_shared<BalanceOptions>();
  CLI::App* cmd = app.add_subcommand(
      "balance", "Simulated players play the game; writes levels.csv, summary.csv and a report page with charts");
  // Required unless `balance merge` is given: checked in the callback.
  cmd->add_option("--players", opts->players, "simulated players per bot (required)")->check(CLI::PositiveNumber);
  cmd->add_option("--levels", opts->levels, "finished levels (won or lost) each player plays (required)")
      ->check(CLI::PositiveNumber);
  // Split by the command itself, which refuses an empty name between two commas.
  cmd->add_option("--bot", opts->bots, "bots to play, comma-separated")->capture_default_str();
  cmd->add_option("--jobs", opts->jobs, "players played at the same time (default: every core)")
      ->check(CLI::PositiveNumber);
  cmd->add_option("--shop-every", opts->shopEvery, "a shop visit after every K-th level (0: never)")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  cmd->add_option("--ads-fill", opts->adsFill, "chance that an advert load fills, 0 to 1, for every player")
      ->check(CLI::Range(0.0, 1.0));
  cmd->add_option("--compare", opts->compare, "a second content folder to compare with --content-dir");
  cmd->add_option("--shard", opts->shard,
                  "K/N: play shard K (from 0) of N and write its rows for `sundae balance merge`");
  cmd->add_option("--cache", opts->cache,
                  "folder of the results kept for comparisons (default: $XDG_CACHE_HOME/sundae-run/balance)");
  cmd->add_flag("--no-cache", opts->noCache, "play every player, and keep no results");
  cmd->add_option("--out", opts->out, "folder for levels.csv, summary.csv and report.html (required)");
  CLI::App* merge = AddBalanceMergeCommand(*cmd);
  // `options` is captured by reference, so the caller's AppOptions must outlive the parsing. It is
  // read when the callback runs, not at registration.
  cmd->callback([cmd, merge, opts, &options]() {
    if (cmd->got_subcommand(merge)) return;
    for (const char* option : {"--players", "--levels", "--out"})
      if (cmd->count(option) == 0) throw CLI::RequiredError(option);
    const int code = RunBalance(options, *opts, std::cerr);
    // The callback has no return value, so a non-zero status leaves as a CLI11 exception carrying
    // the code.
    if (code != 0) throw CLI::RuntimeError(code);
  });
}

}  // namespace sundae
