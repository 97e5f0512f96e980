// Feeds arbitrary bytes to the ads settings reader. Besides not crashing: a refused text leaves
// the settings as they were and says why; an accepted one fills every build setting in its
// format and every local provider setting within its range.
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "platform/services/AdsSettingsFile.h"

using sundae::fuzz::Check;

namespace {

bool Same(const sundae::AdsSettings& a, const sundae::AdsSettings& b) {
  const auto& x = a.build;
  const auto& y = b.build;
  return x.serviceKey == y.serviceKey && x.developerKey == y.developerKey && x.bannerAdUnitId == y.bannerAdUnitId &&
         x.interstitialAdUnitId == y.interstitialAdUnitId && x.rewardedAdUnitId == y.rewardedAdUnitId &&
         a.local.fillRate == b.local.fillRate && a.local.loadLatency == b.local.loadLatency &&
         a.local.initLatency == b.local.initLatency && a.local.showDuration == b.local.showDuration &&
         a.local.displayFailRate == b.local.displayFailRate && a.local.seed == b.local.seed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sundae;
  const std::string text(reinterpret_cast<const char*>(data), size);
  AdsSettings before;
  before.build.serviceKey = "untouched";
  before.local.fillRate = 0.25f;
  before.local.seed = 7;
  AdsSettings settings = before;
  const std::string problem = AdsSettingsFile::Problem(text, settings);
  if (!problem.empty()) {
    Check(Same(settings, before));
    return 0;
  }
  const AdsBuildSettings& b = settings.build;
  Check(b.serviceKey.size() == 86 && b.developerKey.size() == 22 && b.bannerAdUnitId.size() == 16 &&
        b.interstitialAdUnitId.size() == 16 && b.rewardedAdUnitId.size() == 16);
  const LocalAdProviderSettings& l = settings.local;
  Check(l.ValidChance(l.fillRate) && l.ValidChance(l.displayFailRate) && l.ValidSeconds(l.loadLatency) &&
        l.ValidSeconds(l.initLatency) && l.ValidSeconds(l.showDuration));
  // Reading the same text again gives the same settings.
  AdsSettings again = before;
  Check(AdsSettingsFile::Problem(text, again).empty() && Same(again, settings));
  return 0;
}
