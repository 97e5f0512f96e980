/*
 * Limits how often interstitials show, using counts and play time that carry over from run to run.
 * UseFile loads the history, Allows counts an ask and tests the caps, and Shown marks the start of
 * a new gap. The last two save straight away, so UseFile has to come first or the stored history
 * is overwritten.
 */
#include "platform/services/InterstitialPacing.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/SafeFile.h"
#include "platform/SafeJson.h"

namespace sundae {

namespace {

bool FiniteAtLeastZero(const nlohmann::json& j, double& out) {
  if (!j.is_number()) return false;
  const double v = j.get<double>();
  if (!std::isfinite(v) || v < 0) return false;
  out = v;
  return true;
}

}  // namespace

void InterstitialPacing::UseFile(const std::string& path) {
  path_ = path;
  lifeBefore_ = 0;
  opportunities_ = 0;
  // Negative means no interstitial yet, and then the minimum gap does not apply.
  lastShownLife_ = -1;
  if (path_.empty()) return;
  std::string text, error;
  if (SafeFile::ReadAll(path_, text, error) != SafeFile::ReadResult::Read) return;  // a new player
  nlohmann::json root;
  SafeJson::Fault fault;
  double life = 0, asks = 0, last = 0;
  // A damaged file only loses the pacing: the player starts over as a new one, nothing else.
  if (!SafeJson::Parse(text, root, fault) || !root.is_object() || !root.contains("playSeconds") ||
      !FiniteAtLeastZero(root["playSeconds"], life) || !root.contains("opportunities") ||
      !FiniteAtLeastZero(root["opportunities"], asks)) {
    Log::Warning("ads pacing " + path_ + " is damaged; the interstitial caps start over");
    return;
  }
  lifeBefore_ = life;
  // The clamp keeps the cast within int and leaves room for the next increment.
  opportunities_ = static_cast<int>(std::min(asks, 1e9));
  if (root.contains("lastShownAt") && FiniteAtLeastZero(root["lastShownAt"], last)) lastShownLife_ = last;
}

// Counts and saves before testing, so refused asks also bring the player closer to the first
// interstitial. With noneBeforeSeconds at 180, 100 seconds from earlier runs and 80 from this one
// are enough.
bool InterstitialPacing::Allows(double runSeconds) {
  const double life = LifeSeconds(runSeconds);
  ++opportunities_;
  Save(runSeconds);
  if (opportunities_ <= settings_.noneBeforeOpportunities) return false;
  if (life < settings_.noneBeforeSeconds) return false;
  return lastShownLife_ < 0 || life - lastShownLife_ >= settings_.minGapSeconds;
}

void InterstitialPacing::Shown(double runSeconds) {
  lastShownLife_ = LifeSeconds(runSeconds);
  Save(runSeconds);
}

// Writes total life rather than this run's time, so the next run can take it as its starting
// point. A failed write is only logged, and the values in memory stay in use.
void InterstitialPacing::Save(double runSeconds) const {
  if (path_.empty()) return;
  nlohmann::json root = {{"playSeconds", LifeSeconds(runSeconds)}, {"opportunities", opportunities_}};
  if (lastShownLife_ >= 0) root["lastShownAt"] = lastShownLife_;
  std::string error;
  if (!SafeFile::WriteAtomically(path_, root.dump() + "\n", error))
    Log::Warning("ads pacing could not be saved: " + error);
}

}  // namespace sundae
