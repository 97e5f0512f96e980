#pragma once
// The current scene's fog and ambient light. The values are the scene's settings block
// (SceneSettings), so every scene load starts from what its file says, and a change made at
// run time (the level's fog tint) lasts for the rest of that scene. Keys and their defaults:
//
//   "fog"          true/false; when absent, fog is on exactly when "fogColor" is given
//   "fogColor"     "#RRGGBB" or [r, g, b(, a)]               (grey)
//   "fogMode"      "linear", "exponential" or "exponentialSquared"  (exponentialSquared)
//   "fogDensity"   for the exponential modes                 (0.01)
//   "fogStart", "fogEnd"   for the linear mode               (0, 300)
//   "ambientColor" light every surface gets                  (dark grey)
#include <set>
#include <string>

#include "platform/World.h"
#include "platform/render/RenderEnvironment.h"

namespace sundae {

class SceneSettings;

class RenderSettings : public WorldService {
 public:
  explicit RenderSettings(World& world) : world_(world) {}

  // Everything at once, for the renderer.
  RenderEnvironment environment() const;

  bool fog() const;
  void SetFog(bool on);
  Color fogColor() const;
  void SetFogColor(const Color& c);
  float fogDensity() const;
  void SetFogDensity(float d);
  Color ambientColor() const;
  void SetAmbientColor(const Color& c);

 private:
  SceneSettings& Settings() const;
  FogMode Mode(const SceneSettings& s) const;

  World& world_;
  mutable std::set<std::string> reportedModes_;  // unknown fog modes, each logged once
};

}  // namespace sundae
