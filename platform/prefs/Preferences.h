#pragma once
// The small key-value store of whole numbers the game keeps between launches (the sound and
// music switches use it), apart from the progress file.
//
// The values live in one JSON object, kFileName in the world's data folder, read on first use.
// Changes are written at the end of the frame that made them (or at once by Save), atomically:
// a temporary file in the same folder, then a rename over the old file, so a crash leaves either
// the old or the new file, never half of one. A damaged file is logged once, moved aside under
// a new name (kept for inspection) and the store starts empty; so is a file that is there but
// cannot be read (no regular file, a symbolic link, a refusal of the system). What cannot be
// moved (a folder of that name) is left alone: the store starts empty and writes nothing over it
// in this run. A write that fails is logged and the game carries on with the values in memory.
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
  // Writes now; false when the file could not be written (with a log line) or must not be.
  bool Save();

  std::string filePath() const;

  void OnPhase(FramePhase phase, float dt) override;

 private:
  void EnsureLoaded();
  void Load();
  // Moves the file at `path` out of the way, or leaves it and blocks the writes of this run.
  void KeepAside(const std::string& path, const std::string& problem);

  World& world_;
  std::map<std::string, int> values_;
  bool loaded_ = false;
  bool dirty_ = false;
  bool blocked_ = false;  // the file's place holds what the store must not write over
};

}  // namespace sundae
