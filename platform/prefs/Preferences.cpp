#include "platform/prefs/Preferences.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/Log.h"

namespace sundae {

namespace fs = std::filesystem;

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
  std::error_code ec;
  if (!fs::exists(path, ec)) return;  // a fresh installation: every key reads its default

  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("preferences: cannot read " + path + ": " + std::strerror(errno) + "; defaults are used");
    return;
  }
  std::stringstream text;
  text << in.rdbuf();

  nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return KeepDamagedAside(path, "it is not valid JSON");
  if (!doc.is_object()) return KeepDamagedAside(path, "it does not hold a JSON object");

  std::map<std::string, int> read;
  for (auto& [key, value] : doc.items()) {
    const bool whole =
        value.is_number_integer() && value.get<long long>() >= INT_MIN && value.get<long long>() <= INT_MAX;
    if (!whole) return KeepDamagedAside(path, "the value of \"" + key + "\" is not a whole number");
    read[key] = static_cast<int>(value.get<long long>());
  }
  values_ = std::move(read);
}

void Preferences::KeepDamagedAside(const std::string& path, const std::string& why) {
  // Find a name that is free, so an earlier damaged copy is never overwritten.
  std::string aside = path + ".damaged";
  std::error_code ec;
  for (int n = 1; fs::exists(aside, ec) && n < 1000; ++n) aside = path + ".damaged." + std::to_string(n);
  fs::rename(path, aside, ec);
  if (ec)
    Log::Error("preferences: " + path + " is damaged (" + why + ") and could not be moved aside (" + ec.message() +
               "); defaults are used");
  else
    Log::Error("preferences: " + path + " is damaged (" + why + "); kept as " + aside + ", defaults are used");
}

bool Preferences::Save() {
  EnsureLoaded();
  dirty_ = false;  // a failed write is retried with the next change, not every frame
  nlohmann::json doc = nlohmann::json::object();
  for (auto& [key, value] : values_) doc[key] = value;
  const std::string text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

  const fs::path dir = world_.dataDir();
  const std::string path = filePath();
  auto fail = [&](const std::string& what) {
    Log::Error("preferences: could not save " + path + ": " + what);
    return false;
  };
  std::error_code ec;
  fs::create_directories(dir, ec);  // an error here shows up when the file is created

  std::string tmp = (dir / (std::string(kFileName) + ".tmp-XXXXXX")).string();
  const int fd = mkstemp(tmp.data());
  if (fd < 0) return fail(std::strerror(errno));
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const std::string why = std::strerror(errno);
      ::close(fd);
      ::unlink(tmp.c_str());
      return fail(why);
    }
    written += static_cast<size_t>(n);
  }
  // The data must be on disk before the rename makes it the file.
  const bool synced = ::fsync(fd) == 0;
  const std::string syncError = synced ? "" : std::strerror(errno);
  if (::close(fd) != 0 || !synced) {
    const std::string why = synced ? std::strerror(errno) : syncError;
    ::unlink(tmp.c_str());
    return fail(why);
  }
  ::chmod(tmp.c_str(), 0644);  // mkstemp creates the file readable by its owner only
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    const std::string why = std::strerror(errno);
    ::unlink(tmp.c_str());
    return fail(why);
  }
  return true;
}

}  // namespace sundae
