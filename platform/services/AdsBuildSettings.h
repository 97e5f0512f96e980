#pragma once
// The build's ad settings: service key, attribution developer key and the three ad unit
// identifiers. They are secrets of the build: read from the settings file, handed to the
// services, and never logged or shown.
#include <string>

namespace sundae {

struct AdsBuildSettings {
  std::string serviceKey;            // 86 letters, digits, '-' and '_'
  std::string developerKey;          // 22 letters and digits
  std::string bannerAdUnitId;        // 16 lower-case hexadecimal characters
  std::string interstitialAdUnitId;  // likewise
  std::string rewardedAdUnitId;      // likewise
};

}  // namespace sundae
