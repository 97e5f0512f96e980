/*
 * Decides whether a full-screen advert may show, by comparing the player's total play time with
 * the saved times of earlier adverts. UseFile restores that history and has to run before the
 * first ask or show, because those save the current state over the file. The Allows methods
 * answer, the Shown methods record, and both work on life seconds: earlier runs plus this one.
 */
#include "platform/services/AdPacing.h"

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

// A time of the file's, or `fallback` where it is absent or not a time.
double TimeOr(const nlohmann::json& root, const char* key, double fallback) {
  double v = 0;
  auto it = root.find(key);
  return it != root.end() && FiniteAtLeastZero(*it, v) ? v : fallback;
}

}  // namespace

// Forgets the old history first, so a missing or damaged file leaves a new player's state. The
// player level is neither reset here nor saved.
void AdPacing::UseFile(const std::string& path) {
  path_ = path;
  lifeBefore_ = 0;
  opportunities_ = 0;
  lastInterstitialLife_ = lastFullScreenLife_ = kNever;
  lastRewardedLife_.clear();
  if (path_.empty()) return;
  std::string text, error;
  if (SafeFile::ReadAll(path_, text, error) != SafeFile::ReadResult::Read) return;  // a new player
  nlohmann::json root;
  SafeJson::Fault fault;
  double life = 0, asks = 0;
  // A damaged file only loses the pacing: the player starts over as a new one, nothing else.
  if (!SafeJson::Parse(text, root, fault) || !root.is_object() || !root.contains("playSeconds") ||
      !FiniteAtLeastZero(root["playSeconds"], life) || !root.contains("opportunities") ||
      !FiniteAtLeastZero(root["opportunities"], asks)) {
    Log::Warning("ads pacing " + path_ + " is damaged; the advert caps start over");
    return;
  }
  lifeBefore_ = life;
  // Clamping before the cast keeps a huge count inside int, with room for later increments.
  opportunities_ = static_cast<int>(std::min(asks, 1e9));
  // Read before the full-screen time, which falls back to this value.
  lastInterstitialLife_ = TimeOr(root, "lastShownAt", kNever);
  // A file from before the rewarded caps knew only the interstitials.
  lastFullScreenLife_ = TimeOr(root, "lastFullScreenAt", lastInterstitialLife_);
  if (auto it = root.find("lastRewardedAt"); it != root.end() && it->is_object())
    for (auto entry = it->begin(); entry != it->end(); ++entry) {
      double at = 0;
      if (FiniteAtLeastZero(*entry, at)) lastRewardedLife_[entry.key()] = at;
    }
}

// Not a pure question: each call adds an opportunity and saves it, even when the answer is no.
// With noneBeforeOpportunities at 3, asks one to three are refused and the fourth goes on to the
// other caps.
bool AdPacing::AllowsInterstitial(double runSeconds) {
  const double life = LifeSeconds(runSeconds);
  ++opportunities_;
  Save(runSeconds);
  if (opportunities_ <= settings_.noneBeforeOpportunities) return false;
  if (life < settings_.noneBeforeSeconds) return false;
  if (playerLevel_ < settings_.fromPlayerLevel) return false;
  return Since(lastInterstitialLife_, life, settings_.minGapSeconds) &&
         Since(lastFullScreenLife_, life, settings_.fullScreenMinGapSeconds);
}

bool AdPacing::AllowsRewarded(const std::string& placement, double runSeconds) const {
  auto gap = settings_.rewardedMinGapSeconds.find(placement);
  if (gap == settings_.rewardedMinGapSeconds.end()) return true;  // not paced
  const double life = LifeSeconds(runSeconds);
  auto last = lastRewardedLife_.find(placement);
  return Since(last == lastRewardedLife_.end() ? kNever : last->second, life, gap->second) &&
         Since(lastFullScreenLife_, life, settings_.fullScreenMinGapSeconds);
}

void AdPacing::InterstitialShown(double runSeconds) {
  lastInterstitialLife_ = lastFullScreenLife_ = LifeSeconds(runSeconds);
  Save(runSeconds);
}

// Unpaced placements are recorded too, so a video that is never held back still delays the next
// interstitial or paced video through the shared gap.
void AdPacing::RewardedShown(const std::string& placement, double runSeconds) {
  lastRewardedLife_[placement] = lastFullScreenLife_ = LifeSeconds(runSeconds);
  Save(runSeconds);
}

void AdPacing::Save(double runSeconds) const {
  if (path_.empty()) return;
  nlohmann::json root = {{"playSeconds", LifeSeconds(runSeconds)}, {"opportunities", opportunities_}};
  // Times still at kNever are left out, and reading an absent time gives kNever again.
  if (lastInterstitialLife_ >= 0) root["lastShownAt"] = lastInterstitialLife_;
  if (lastFullScreenLife_ >= 0) root["lastFullScreenAt"] = lastFullScreenLife_;
  if (!lastRewardedLife_.empty()) root["lastRewardedAt"] = lastRewardedLife_;
  std::string error;
  if (!SafeFile::WriteAtomically(path_, root.dump() + "\n", error))
    Log::Warning("ads pacing could not be saved: " + error);
}

}  // namespace sundae
