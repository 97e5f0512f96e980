#pragma once
// Content that game code names in code rather than in content files (resource paths it
// forms, scenes it loads by name, settings files it reads). Code registers what it needs once;
// the content check reports each one the content lacks, and each settings file its reader
// refuses, with the reader's own words.
//
//   // in LevelGenerator.cpp
//   [[maybe_unused]] static const bool kChunks = ContentRequirements::RequireTemplate("HolderChunks/Sauces/1",
//   "LevelGenerator");
//
// A kind of template that chunks place by path, with no setting to say what it must hold, is
// told by its folder: every template under it must carry the components that make it work.
#include <functional>
#include <string>
#include <vector>

#include "platform/content/FieldSink.h"

namespace sundae {

class ContentRequirements {
 public:
  // Reads a settings file at a path: empty when it is sound, else what is wrong (not naming
  // the file, which the check names).
  using SettingsReader = std::function<std::string(const std::string& path)>;

  struct Requirement {
    enum class Kind { Template, Scene, Settings, Carried } kind;
    // Resource path, scene name, the settings file inside the content folder, or the folder of
    // templates (a resource path's start, "Stations/SauceZones/").
    std::string name;
    std::string requiredBy;
    SettingsReader read;         // settings files only
    FieldSink::Carries carries;  // folders of templates only
  };
  static bool RequireTemplate(std::string resourcePath, std::string requiredBy);
  // Every template whose resource path starts with `folder` carries what `carries` names.
  static bool RequireCarried(std::string folder, FieldSink::Carries carries, std::string requiredBy);
  static bool RequireScene(std::string sceneName, std::string requiredBy);
  static bool RequireSettings(std::string relativePath, std::string requiredBy, SettingsReader read);
  static const std::vector<Requirement>& All();
};

}  // namespace sundae
