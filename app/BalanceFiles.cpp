/*
 * Writes the result files of a run, either the two tables and the report page or a shard's player
 * lines and manifest. Each file goes through one helper that opens an atomic file, lets a callback
 * fill it and commits it, stopping at the first failure. Player lines are fetched from the spool
 * as they are needed. The order matters for a shard: its old manifest is removed before play, and
 * the new one is written last.
 */
#include "app/BalanceFiles.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <vector>

#include "balance/BalanceCharts.h"
#include "balance/BalanceCompare.h"
#include "balance/BalanceCsv.h"
#include "balance/BalanceReport.h"
#include "balance/BalanceRun.h"
#include "balance/BalanceSeries.h"
#include "balance/BalanceShard.h"
#include "balance/BalanceSummary.h"
#include "balance/BalanceTargets.h"
#include "balance/PlayerLines.h"
#include "balance/Sha256.h"
#include "platform/AtomicFile.h"

namespace sundae {

namespace fs = std::filesystem;

namespace {

// A file whole or not at all, through a new file of its own: no link in the folder is followed.
// `write` puts the file's bytes into the stream it is given, or returns false with `error`.
template <class F>
bool WriteFile(const fs::path& path, std::string& error, F write) {
  AtomicFile file;
  // Commit is reached only if opening and writing both worked. Otherwise `error` holds the reason,
  // and the path is put in front of it below.
  if (file.Open(path.string(), error) && write(file, error) && file.Commit(error)) return true;
  error = "cannot write " + path.string() + ": " + error;
  return false;
}

}  // namespace

bool WriteBalanceFiles(const BalanceRun& run, PlayerLines& lines, const std::string& outDir,
                       const std::string& chartsDir, std::ostream& err, std::string& error) {
  const fs::path out(outDir);
  // Worked out once and shared by the table, charts, report and targets, so their figures agree.
  const BalanceSummary summary = BalanceSummary::Of(run);
  // The && stops at the first failure, so summary.csv is not attempted when levels.csv could not
  // be written.
  const bool tables = WriteFile(out / "levels.csv", error,
                                [&](AtomicFile& f, std::string& why) {
                                  return BalanceCsv::WriteLevels(run, lines, f.stream(), why);
                                }) &&
                      WriteFile(out / "summary.csv", error, [&](AtomicFile& f, std::string&) {
                        BalanceCsv::WriteSummary(run, summary, f.stream());
                        return true;
                      });
  if (!tables) return false;
  std::vector<BalanceChart> charts;
  if (!BalanceCharts::Draw(run, summary, chartsDir, charts, error)) {
    error = "levels.csv and summary.csv are written, but not the report: " + error;
    return false;
  }
  if (!WriteFile(out / "report.html", error, [&](AtomicFile& f, std::string&) {
        BalanceReport::Write(run, summary, charts, BalanceCompare::Biggest(run, summary, 20), f.stream());
        return true;
      }))
    return false;

  err << "sundae balance: key figures against their targets (\xE2\x9C\x93 met, \xE2\x9C\x97 missed)\n";
  BalanceTargets::WriteText(BalanceSeries::Of(run), BalanceTargets::Of(run, summary), err);
  return true;
}

bool WriteShardFiles(const BalanceRun& run, PlayerLines& lines, const ShardNumber& number, const std::string& outDir,
                     std::string& error) {
  const fs::path out(outDir);
  Sha256 digest;
  const bool players = WriteFile(out / BalanceShard::kPlayersName, error, [&](AtomicFile& f, std::string& why) {
    std::string text;
    for (const BalancePlayer& p : run.players) {
      if (!lines.Read(p, text, why)) return false;
      text += '\n';
      // The newline is added before hashing, so the digest covers exactly the bytes written to the
      // file, in the same order.
      digest.Add(text);
      f.Write(text);
    }
    return true;
  });
  // The manifest is written only after the players file is committed, since it records that file's
  // digest and player count.
  return players && WriteFile(out / BalanceShard::kManifestName, error, [&](AtomicFile& f, std::string&) {
           f.Write(BalanceShard::ManifestText(run, number, run.players.size(), digest.Hex()));
           return true;
         });
}

bool RemoveShardSeal(const std::string& outDir, std::string& error) {
  const std::string manifest = (fs::path(outDir) / BalanceShard::kManifestName).string();
  // A manifest that does not exist counts as removed, so a new out folder passes.
  if (::unlink(manifest.c_str()) == 0 || errno == ENOENT) return true;
  error = "cannot remove the old " + manifest + ": " + std::strerror(errno);
  return false;
}

}  // namespace sundae
