#pragma once
// Why the ad service could not load or show an advert.
#include <string>

namespace sundae {

struct AdError {
  enum Code { kNoFill = 204, kNotReady = -24, kDisplayFailed = -23, kInternal = -1 };

  int code = kInternal;
  std::string message;

  std::string ToString() const { return "AdError(code: " + std::to_string(code) + ", message: " + message + ")"; }
};

}  // namespace sundae
