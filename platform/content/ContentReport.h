#pragma once
// Faults found in the designers' content, each naming where it sits: the content file, the
// object path inside the file's tree (or the asset name), and the setting.
#include <cstddef>
#include <string>
#include <vector>

namespace sundae {

struct ContentFault {
  std::string file;   // relative to the content folder, e.g. "templates/Pieces/Vanilla.json"
  std::string path;   // object path in the file's tree, or the asset name; may be empty
  std::string field;  // "Holder.m_speed", "m_rows[2].levelNumber", "position"; may be empty
  std::string message;

  // "file: path: field: message", leaving out the empty parts.
  std::string ToString() const;
};

class ContentReport {
 public:
  void Add(ContentFault fault) { faults_.push_back(std::move(fault)); }
  const std::vector<ContentFault>& faults() const { return faults_; }
  bool ok() const { return faults_.empty(); }
  // True when some fault's text contains `fragment` (for tests and tools).
  bool Mentions(const std::string& fragment) const;

  // What was loaded: asset records (templates not included), templates and scenes.
  size_t assetCount = 0;
  size_t templateCount = 0;
  size_t sceneCount = 0;

 private:
  std::vector<ContentFault> faults_;
};

// Where faults of one content file go: collected into a report, written to the log, or both.
// A muted reporter drops them (a nested template's own faults are reported with its own file).
class FaultReporter {
 public:
  FaultReporter(std::string file, ContentReport* report, bool log)
      : file_(std::move(file)), report_(report), log_(log) {}
  static FaultReporter Muted() { return FaultReporter("", nullptr, false); }

  void Report(const std::string& path, const std::string& field, const std::string& message);
  const std::string& file() const { return file_; }
  // A reporter for another file that keeps this one's destination.
  FaultReporter ForFile(std::string file) const { return FaultReporter(std::move(file), report_, log_); }
  size_t count() const { return count_; }
  // True when faults are collected into a report (the content check), not only logged.
  bool collecting() const { return report_ != nullptr; }

 private:
  std::string file_;
  ContentReport* report_;
  bool log_;
  size_t count_ = 0;
};

}  // namespace sundae
