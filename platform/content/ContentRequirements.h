#pragma once
// Content that game code names in code rather than in content files (resource paths it
// forms, scenes it loads by name). Code registers what it needs once; the content check
// reports each one the content lacks.
//
//   // in LevelGenerator.cpp
//   [[maybe_unused]] static const bool kChunks = ContentRequirements::RequireTemplate("HolderChunks/Sauces/1",
//   "LevelGenerator");
#include <string>
#include <vector>

namespace sundae {

class ContentRequirements {
 public:
  struct Requirement {
    enum class Kind { Template, Scene } kind;
    std::string name;
    std::string requiredBy;
  };
  static bool RequireTemplate(std::string resourcePath, std::string requiredBy);
  static bool RequireScene(std::string sceneName, std::string requiredBy);
  static const std::vector<Requirement>& All();
};

}  // namespace sundae
