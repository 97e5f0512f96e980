/*
 * Reads fog and ambient light from the scene's settings block on each call and writes changes
 * straight back to it, so no value is kept here. The single getters and environment use the same
 * keys and defaults.
 */
#include "platform/render/RenderSettings.h"

#include "platform/Log.h"
#include "platform/content/SceneSettings.h"

namespace sundae {

namespace {
const RenderEnvironment kDefaults;
}

SceneSettings& RenderSettings::Settings() const { return world_.Service<SceneSettings>(); }

RenderEnvironment RenderSettings::environment() const {
  const SceneSettings& s = Settings();
  RenderEnvironment env;
  env.fog = fog();
  // The results of these getters are ignored: env already holds the defaults, and an absent key
  // relies on the getter leaving its argument alone.
  s.GetColor("fogColor", env.fogColor);
  env.fogMode = Mode(s);
  s.GetFloat("fogDensity", env.fogDensity);
  s.GetFloat("fogStart", env.fogStart);
  s.GetFloat("fogEnd", env.fogEnd);
  s.GetColor("ambientColor", env.ambientColor);
  return env;
}

FogMode RenderSettings::Mode(const SceneSettings& s) const {
  std::string mode;
  if (!s.GetString("fogMode", mode)) return kDefaults.fogMode;
  if (mode == "linear") return FogMode::Linear;
  if (mode == "exponential") return FogMode::Exponential;
  if (mode == "exponentialSquared") return FogMode::ExponentialSquared;
  // insert reports true only for a new name, which keeps a bad mode from being logged on each
  // read. Nothing clears the set, so the same name in a later scene stays quiet too.
  if (reportedModes_.insert(mode).second)
    Log::Error("scene \"" + s.sceneName() + "\": fogMode \"" + mode +
               "\" is not linear, exponential or exponentialSquared; exponentialSquared is used");
  return kDefaults.fogMode;
}

bool RenderSettings::fog() const {
  bool on = false;
  if (Settings().GetBool("fog", on)) return on;
  // Reached only when GetBool gives no value, so an explicit false wins over a given fogColor.
  return Settings().Has("fogColor");
}

void RenderSettings::SetFog(bool on) { Settings().SetBool("fog", on); }

Color RenderSettings::fogColor() const {
  Color c = kDefaults.fogColor;
  Settings().GetColor("fogColor", c);
  return c;
}

void RenderSettings::SetFogColor(const Color& c) { Settings().SetColor("fogColor", c); }

float RenderSettings::fogDensity() const {
  float d = kDefaults.fogDensity;
  Settings().GetFloat("fogDensity", d);
  return d;
}

void RenderSettings::SetFogDensity(float d) { Settings().SetFloat("fogDensity", d); }

Color RenderSettings::ambientColor() const {
  Color c = kDefaults.ambientColor;
  Settings().GetColor("ambientColor", c);
  return c;
}

void RenderSettings::SetAmbientColor(const Color& c) { Settings().SetColor("ambientColor", c); }

}  // namespace sundae
