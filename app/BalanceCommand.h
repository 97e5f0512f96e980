#pragma once
// `sundae balance --players P --levels L [--bot novice,skilled] [--seed S] [--jobs J]
//  [--shop-every K] [--ads-fill F] [--content-dir DIR] [--compare DIR2] [--shard K/N]
//  [--cache DIR | --no-cache] --out OUTDIR`:
// P simulated players per bot (and per content folder with --compare), each with a new
// progress record and a seed of its own derived from S and its number, play L levels through
// the real game: each is a `sundae autoplay` process, J at a time. Writes levels.csv,
// summary.csv and report.html into OUTDIR. A progress bar goes to standard error, and the
// key figures against their targets at the end; Ctrl-C stops the workers, removes the
// scratch folders and still writes what was gathered. With --shard K/N only that shard's
// players play, and OUTDIR gets their rows and a manifest (BalanceShard) for
// `sundae balance merge` (BalanceMerge.h). A whole run keeps each content folder's results in
// a cache (BalanceCache), and a comparison takes a folder's results from there when the
// program, the folder and the settings are those of an earlier run.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace sundae {

struct AppOptions;
struct BalanceRun;
class BalanceOutFolder;

struct BalanceOptions {
  int players = 0;
  int levels = 0;
  // A new player and a practised one, side by side (the autoplay also knows "idle").
  std::vector<std::string> bots = {"novice", "skilled"};  // each may list several, comma-separated
  std::optional<int> jobs;                                // none: every core
  int shopEvery = 3;                                      // a shop visit after every K-th level; 0: none
  std::string compare;                                    // a second content folder, or empty
  std::optional<double> adsFill;  // passed on to every player's autoplay; none: the content's fill rate
  std::string shard;              // "K/N": play shard K of N and write its rows; empty: the whole run
  std::string cache;              // the folder of kept results (BalanceCache); empty: the default one
  bool noCache = false;           // neither take results from the cache nor keep any
  std::string out;
};

void AddBalanceCommand(CLI::App& app, const AppOptions& options);

// The program to start for each player: this one.
std::string BalanceProgram();
// A player's seed, from the run's seed and the player's number (the same for every bot and
// content folder, so their players meet the same luck).
uint64_t BalancePlayerSeed(uint64_t runSeed, int player);

// Returns the exit status: 0 when every player played every level, 1 when something failed
// (the files hold what was gathered), 2 for wrong arguments, 130 after Ctrl-C.
int RunBalance(const AppOptions& app, const BalanceOptions& options, std::ostream& err);

// The steps the merge shares. Opens (makes, locks, marks) the out folder named by --out: 0,
// or the exit status with `error` saying why.
int OpenBalanceOutFolder(BalanceOutFolder& out, const std::string& folder, std::string& error);
// Names the first players that failed on `err`; returns how many failed.
int ReportBalanceFailures(const BalanceRun& run, std::ostream& err);

}  // namespace sundae
