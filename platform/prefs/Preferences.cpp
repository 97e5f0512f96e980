#include "platform/prefs/Preferences.h"

#include <climits>
#include <exception>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/DataFolderFiles.h"
#include "platform/Log.h"
#include "platform/SafeFile.h"
#include "platform/SafeJson.h"

namespace sundae {

namespace fs = std::filesystem;

namespace {

// Always written whole: a temporary file of its name is a stopped save of ours.
[[maybe_unused]] const bool kDeclared = DataFolderFiles::DeclareWritten(Preferences::kFileName);

}  // namespace

Preferences::~Preferences() {
  // The world is closing: changes of its last frame still reach the file. Nothing may leave a
  // destructor (it would end the program), so a fault is only logged.
  if (!dirty_) return;
  try {
    Save();
  } catch (const std::exception& e) {
    Log::Error(std::string("preferences: could not save on closing: ") + e.what());
  }
}

std::string Preferences::filePath() const { return (fs::path(world_.dataDir()) / kFileName).string(); }

void Preferences::EnsureLoaded() {
  if (loaded_) return;
  loaded_ = true;
  Load();
}

int Preferences::GetInt(const std::string& key, int defaultValue) {
  EnsureLoaded();
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void Preferences::SetInt(const std::string& key, int value) {
  EnsureLoaded();
  auto [it, added] = values_.try_emplace(key, value);
  if (!added && it->second == value) return;
  it->second = value;
  dirty_ = true;
}

bool Preferences::HasKey(const std::string& key) {
  EnsureLoaded();
  return values_.count(key) != 0;
}

void Preferences::DeleteKey(const std::string& key) {
  EnsureLoaded();
  if (values_.erase(key)) dirty_ = true;
}

void Preferences::DeleteAll() {
  EnsureLoaded();
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

void Preferences::OnPhase(FramePhase phase, float) {
  // The Draw phase is the last one of a frame: one write covers every change of the frame.
  if (phase == FramePhase::Draw && dirty_) Save();
}

void Preferences::Load() {
  const std::string path = filePath();
  std::string text, error;
  switch (SafeFile::ReadAll(path, text, error, FileHandle::Links::Refuse)) {
    case SafeFile::ReadResult::Missing:
      return;  // a fresh installation: every key reads its default
    case SafeFile::ReadResult::Failed:
      return KeepAside(path, "cannot be read (" + error + ")");
    case SafeFile::ReadResult::Read:
      break;
  }

  nlohmann::json doc;
  SafeJson::Fault fault;
  if (!SafeJson::Parse(text, doc, fault)) return KeepAside(path, "is damaged (" + fault.Describe() + ")");
  if (!doc.is_object()) return KeepAside(path, "is damaged (it does not hold a JSON object)");

  std::map<std::string, int> read;
  for (auto& [key, value] : doc.items()) {
    if (!value.is_number_integer())
      return KeepAside(path, "is damaged (the value of \"" + key + "\" is not a whole number)");
    // Read unsigned numbers as such: a huge one must not wrap round into the range.
    const bool fits = value.is_number_unsigned()
                          ? value.get<unsigned long long>() <= INT_MAX
                          : value.get<long long>() >= INT_MIN && value.get<long long>() <= INT_MAX;
    if (!fits)
      return KeepAside(path, "is damaged (the value of \"" + key + "\", " + value.dump() +
                                 ", is out of range: a whole number from " + std::to_string(INT_MIN) + " to " +
                                 std::to_string(INT_MAX) + ")");
    read[key] = static_cast<int>(value.get<long long>());
  }
  values_ = std::move(read);
}

void Preferences::KeepAside(const std::string& path, const std::string& problem) {
  std::string why;
  const std::string kept = SafeFile::KeepAside(path, why);
  if (kept.empty()) {
    // What cannot be moved is left as it is: nothing is written over it in this run.
    blocked_ = true;
    Log::Error("preferences: " + path + " " + problem + " and is left where it is (" + why +
               "); defaults are used and no preferences are saved in this run");
  } else {
    Log::Error("preferences: " + path + " " + problem + "; kept as " + kept + ", defaults are used");
  }
}

bool Preferences::Save() {
  EnsureLoaded();
  dirty_ = false;              // a failed write is retried with the next change, not every frame
  if (blocked_) return false;  // said once, when the file was found
  nlohmann::json doc = nlohmann::json::object();
  for (auto& [key, value] : values_) doc[key] = value;
  const std::string text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

  const std::string path = filePath();
  std::error_code ec;
  fs::create_directories(world_.dataDir(), ec);  // an error here shows up when the file is created
  std::string error;
  if (!DataFolderFiles::Write(world_.dataDir(), path, text, error)) {
    Log::Error("preferences: could not save " + path + ": " + error);
    return false;
  }
  return true;
}

}  // namespace sundae
