#pragma once
// What the ad service tells its callbacks about one advert.
#include <cstdio>
#include <string>

namespace sundae {

struct AdInfo {
  std::string adUnitId;     // a build setting: kept out of the text form
  std::string format;       // "BANNER", "INTER" or "REWARDED"
  std::string networkName;  // the network that filled the advert
  std::string placement;    // the placement given when the advert was shown; empty before
  double revenue = 0;       // what the impression earned, in dollars

  // Text form for the log. It leaves out the unit identifier, which is a build setting.
  std::string ToString() const {
    char money[32];
    std::snprintf(money, sizeof money, "%.6f", revenue);
    return "AdInfo(format: " + format + ", network: " + networkName + ", placement: " + placement +
           ", revenue: " + money + ")";
  }
};

}  // namespace sundae
