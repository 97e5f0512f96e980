#pragma once
// The full-screen advert the local provider is showing, as the interface draws it: a panel
// with a countdown and a close button. Only the provider changes it.
#include <string>

namespace sundae {

struct FullScreenAd {
  enum class Format { Interstitial, Rewarded };

  Format format = Format::Interstitial;
  std::string unitId;     // a build setting: for the provider's callbacks, never shown
  std::string placement;  // rewarded videos only
  float duration = 0;     // seconds the advert runs
  double shownAt = 0;     // the world's unscaled time of the show
  float secondsLeft = 0;  // the countdown; 0 once the advert has run to its end
  bool rewardGranted = false;
};

}  // namespace sundae
