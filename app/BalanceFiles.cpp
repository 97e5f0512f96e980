#include "app/BalanceFiles.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <sstream>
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
#include "platform/SafeFile.h"

namespace sundae {

namespace fs = std::filesystem;

namespace {

// A file whole or not at all, through a new file of its own: no link in the folder is followed.
bool WriteFile(const fs::path& path, const std::string& text, std::string& error) {
  if (SafeFile::WriteAtomically(path.string(), text, error)) return true;
  error = "cannot write " + path.string() + ": " + error;
  return false;
}

}  // namespace

bool WriteBalanceFiles(const BalanceRun& run, const std::string& outDir, const std::string& chartsDir,
                       std::ostream& err, std::string& error) {
  const fs::path out(outDir);
  const BalanceSummary summary = BalanceSummary::Of(run);
  std::ostringstream levelsCsv, summaryCsv;
  BalanceCsv::WriteLevels(run, levelsCsv);
  BalanceCsv::WriteSummary(run, summary, summaryCsv);
  if (!WriteFile(out / "levels.csv", levelsCsv.str(), error) ||
      !WriteFile(out / "summary.csv", summaryCsv.str(), error))
    return false;
  std::vector<BalanceChart> charts;
  if (!BalanceCharts::Draw(run, summary, chartsDir, charts, error)) {
    error = "levels.csv and summary.csv are written, but not the report: " + error;
    return false;
  }
  std::ostringstream page;
  BalanceReport::Write(run, summary, charts, BalanceCompare::Biggest(run, summary, 20), page);
  if (!WriteFile(out / "report.html", page.str(), error)) return false;

  err << "sundae balance: key figures against their targets (\xE2\x9C\x93 met, \xE2\x9C\x97 missed)\n";
  BalanceTargets::WriteText(BalanceSeries::Of(run), BalanceTargets::Of(run, summary), err);
  return true;
}

bool WriteShardFiles(const BalanceRun& run, const ShardNumber& number, const std::string& outDir, std::string& error) {
  const fs::path out(outDir);
  const std::string players = BalanceShard::PlayersText(run);
  return WriteFile(out / BalanceShard::kPlayersName, players, error) &&
         WriteFile(out / BalanceShard::kManifestName, BalanceShard::ManifestText(run, number, players), error);
}

bool RemoveShardSeal(const std::string& outDir, std::string& error) {
  const std::string manifest = (fs::path(outDir) / BalanceShard::kManifestName).string();
  if (::unlink(manifest.c_str()) == 0 || errno == ENOENT) return true;
  error = "cannot remove the old " + manifest + ": " + std::strerror(errno);
  return false;
}

}  // namespace sundae
