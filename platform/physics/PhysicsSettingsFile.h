#pragma once
// Reads the physics settings of a content folder (content/settings/physics.json) into a
// world's physics:
//
//   { "ignoredLayerPairs": [[9, 9], [9, 12]] }
//
// Every pair of layers collides unless the file lists it: each entry is two layer numbers
// (0 to 31) whose colliders pass through each other and never report contacts. The file is
// optional; without it every layer collides with every other. Faults name the file and the
// entry, and the entries that are sound still apply.
#include <string>

namespace sundae {

class ContentReport;
class World;

class PhysicsSettingsFile {
 public:
  static constexpr const char* kRelativePath = "settings/physics.json";  // inside the content folder

  // Reads the file below `contentDir`, if there is one, and applies it to the world's physics.
  static void Load(World& world, const std::string& contentDir, ContentReport& report);
  // The same for text already in memory (tests and tools).
  static void Apply(World& world, const std::string& jsonText, ContentReport& report);
};

}  // namespace sundae
