#pragma once
// The balance report's files from what a run gathered: levels.csv, summary.csv and
// report.html in the out folder, then the key figures against their targets on standard
// error. One writer for every way a run is gathered (one machine, or shards merged), so that
// the same rows always make the same files. And a shard's own files.
//
// The files are written as they are made, never held whole: levels.csv and a shard's
// players.jsonl go player by player from where the run keeps its players' lines (PlayerLines).
#include <iosfwd>
#include <string>

namespace sundae {

struct BalanceRun;
struct ShardNumber;
class PlayerLines;

// Writes each file whole or not at all; draws the charts in `chartsDir` (a scratch folder).
// False, with `error` saying which file is missing and why, when a file cannot be written.
bool WriteBalanceFiles(const BalanceRun& run, PlayerLines& lines, const std::string& outDir,
                       const std::string& chartsDir, std::ostream& err, std::string& error);

// A shard's files (BalanceShard): its players' lines, then the manifest that seals them.
bool WriteShardFiles(const BalanceRun& run, PlayerLines& lines, const ShardNumber& number, const std::string& outDir,
                     std::string& error);
// Removes a shard folder's manifest, if there is one.
bool RemoveShardSeal(const std::string& outDir, std::string& error);

}  // namespace sundae
