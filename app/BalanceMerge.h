#pragma once
// `sundae balance merge SHARD_DIR... --out OUTDIR`: the shards of one balance run (each written
// by `sundae balance ... --shard K/N --out SHARD_DIR`) made into the files one machine's run of
// the same players writes, byte for byte: levels.csv, summary.csv and report.html. The shards
// must belong to one run (the same program, content and settings), be all there, each once,
// and each played to its end; anything else is an error that names the shard at fault.
#include <iosfwd>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace sundae {

struct BalanceMergeOptions {
  std::vector<std::string> shards;
  std::string out;
};

// Adds `merge` to the balance command; returns it.
CLI::App* AddBalanceMergeCommand(CLI::App& balance);

// Returns the exit status: 0 when every player played every level, 1 when a shard is missing,
// at fault or of another run (nothing is written then), or a player failed (the files say so),
// 2 for wrong arguments.
int RunBalanceMerge(const BalanceMergeOptions& options, std::ostream& err);

}  // namespace sundae
