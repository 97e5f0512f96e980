#pragma once
// The look of a scene as a whole, as the renderer draws it: its fog and its ambient light.
#include "platform/Math.h"

namespace sundae {

// Linear fades from fogStart to fogEnd; the exponential modes thicken with fogDensity.
enum class FogMode { Linear = 0, Exponential = 1, ExponentialSquared = 2 };

struct RenderEnvironment {
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  FogMode fogMode = FogMode::ExponentialSquared;
  float fogDensity = 0.01f;
  float fogStart = 0.0f;
  float fogEnd = 300.0f;
  Color ambientColor{0.2f, 0.2f, 0.2f, 1.0f};
};

}  // namespace sundae
