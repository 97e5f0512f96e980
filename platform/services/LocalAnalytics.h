#pragma once
// Analytics stand-in: appends every design event as one JSON line to "analytics.jsonl" in
// the persistent data folder:
//   {"type":"design","event":"Ads","value":1.0,"time":12.5}
// ("time" is the world's time since start). Events sent before Initialize are kept and
// written when it comes. The file stays small: a line that would take it past kRotateBytes
// first moves it to "analytics.jsonl.1" (replacing the regular file there, and nothing else:
// a FIFO, a link, a device or a folder of that name is refused), so the two hold the latest
// events in at most twice that. Only a regular file in the data folder is written, never
// through a symbolic link.
//
// The events never take the room the game's saves need: an event is dropped while the disk
// has less than kRoomKeptForSaves free, a write the disk refuses for room leaves no part of a
// line behind, and both files are expendable (DataFolderFiles): a save that finds the disk
// full removes them. A file that cannot be written is reported once in the log; the game goes
// on.
#include <string>
#include <vector>

#include "platform/services/AnalyticsService.h"

namespace sundae {

class World;

class LocalAnalytics : public AnalyticsService {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr const char* kOldSuffix = ".1";
  static constexpr long long kRotateBytes = 1 << 20;
  // Far more than the progress file and the preferences take, twice over while a save
  // replaces them.
  static constexpr long long kRoomKeptForSaves = 256 << 10;

  explicit LocalAnalytics(World& world) : world_(world) {}

  void Initialize() override;
  void DesignEvent(const std::string& eventName, float value) override;

  bool initialized() const { return initialized_; }
  // The file in the world's current data folder.
  std::string path() const;

 private:
  void Write(const std::string& line);
  // Appends `text` to the file, moving a full one aside first; false with `error`.
  bool Append(const std::string& text, std::string& error);

  World& world_;
  bool initialized_ = false;
  bool reportedFailure_ = false;
  std::vector<std::string> waiting_;
};

}  // namespace sundae
