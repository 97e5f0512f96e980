#pragma once
// The small key-value store of whole numbers the game keeps between launches (the sound and
// music switches use it), apart from the progress file.
//
// The values live in one JSON object, kFileName in the world's data folder, read on first use.
// Changes are written at the end of the frame that made them (or at once by Save), atomically:
// a temporary file in the same folder, then a rename over the old file, so a crash leaves either
// the old or the new file, never half of one. A damaged file is logged once, moved aside under
// a new name (kept for inspection) and the store starts empty. A write that fails is logged and
// the game carries on with the values in memory.
#include <map>
#include <string>

#include "platform/World.h"

namespace sundae {

class Preferences : public WorldService {
 public:
  static constexpr const char* kFileName = "Preferences.json";

  explicit Preferences(World& world) : world_(world) {}
  ~Preferences() override;

  int GetInt(const std::string& key, int defaultValue = 0);
  void SetInt(const std::string& key, int value);
  bool HasKey(const std::string& key);
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Writes now; false (and a log line) when the file could not be written.
  bool Save();

  std::string filePath() const;

  void OnPhase(FramePhase phase, float dt) override;

 private:
  void EnsureLoaded();
  void Load();
  void KeepDamagedAside(const std::string& path, const std::string& why);

  World& world_;
  std::map<std::string, int> values_;
  bool loaded_ = false;
  bool dirty_ = false;
};

}  // namespace sundae
