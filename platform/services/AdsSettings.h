#pragma once
// Everything the ads settings file holds: the build settings and the local provider's.
#include "platform/services/AdsBuildSettings.h"
#include "platform/services/LocalAdProviderSettings.h"

namespace sundae {

struct AdsSettings {
  AdsBuildSettings build;
  LocalAdProviderSettings local;
};

}  // namespace sundae
