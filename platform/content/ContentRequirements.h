#pragma once
// Content that game code names in code rather than in content files (resource paths it
// forms, scenes it loads by name, settings files it reads). Code registers what it needs once;
// the content check reports each one the content lacks, and each settings file its reader
// refuses, with the reader's own words.
//
//   // in LevelGenerator.cpp
//   [[maybe_unused]] static const bool kChunks = ContentRequirements::RequireTemplate("HolderChunks/Sauces/1",
//   "LevelGenerator");
#include <functional>
#include <string>
#include <vector>

namespace sundae {

class ContentRequirements {
 public:
  // Reads a settings file at a path: empty when it is sound, else what is wrong (not naming
  // the file, which the check names).
  using SettingsReader = std::function<std::string(const std::string& path)>;

  struct Requirement {
    enum class Kind { Template, Scene, Settings } kind;
    std::string name;  // resource path, scene name, or the settings file inside the content folder
    std::string requiredBy;
    SettingsReader read;  // settings files only
  };
  static bool RequireTemplate(std::string resourcePath, std::string requiredBy);
  static bool RequireScene(std::string sceneName, std::string requiredBy);
  static bool RequireSettings(std::string relativePath, std::string requiredBy, SettingsReader read);
  static const std::vector<Requirement>& All();
};

}  // namespace sundae
