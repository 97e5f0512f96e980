#pragma once
// Reads the level bands of a content folder (content/settings/levels.json, LevelBands.h)
// into a world's LevelBands. The file is optional: without it there are no bands. A fault
// names the file and the band's place in the list ("bands[2].chunkCount"), and a band with a
// fault is left out while the sound ones still apply.
#include <string>

namespace sundae {

class ContentReport;
class World;

class LevelBandsFile {
 public:
  static constexpr const char* kRelativePath = "settings/levels.json";  // inside the content folder

  static void Load(World& world, const std::string& contentDir, ContentReport& report);
  // The same for text already in memory (tests and tools).
  static void Apply(World& world, const std::string& jsonText, ContentReport& report);
};

}  // namespace sundae
