#pragma once
// Reads the ads settings file (content/settings/ads.json):
//
//   { "serviceKey": "...", "developerKey": "...",
//     "bannerAdUnitId": "...", "interstitialAdUnitId": "...", "rewardedAdUnitId": "...",
//     "localProvider": { "fillRate": 1, "loadLatency": 1, "initLatency": 0.5,
//                        "showDuration": 5, "displayFailRate": 0, "seed": 1,
//                        "interstitialMinGap": 90, "interstitialNoneBefore": 180,
//                        "interstitialNoneBeforeLevels": 3,
//                        "rewardedMinGap": { "x2_coin_endlevel": 240 },
//                        "fullScreenMinGap": 60 } }
//
// The five build settings are required and checked against their formats; the local
// provider's block and each of its entries are optional. An error names the file and the
// setting, never the setting's value: the values are secrets.
#include <string>

#include "platform/services/AdsSettings.h"

namespace sundae {

class AdsSettingsFile {
 public:
  static constexpr const char* kRelativePath = "settings/ads.json";  // inside the content folder

  // Empty on success (and `out` is filled); otherwise the error, and `out` is left as it was.
  static std::string Read(const std::string& path, AdsSettings& out);
  // The same for text already in memory; `source` names it in errors.
  static std::string Parse(const std::string& text, const std::string& source, AdsSettings& out);
  // The same without naming the file, for callers that name it themselves (the content check).
  static std::string FileProblem(const std::string& path, AdsSettings& out);
  static std::string Problem(const std::string& text, AdsSettings& out);
};

}  // namespace sundae
