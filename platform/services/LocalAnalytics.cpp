/*
 * Turns each design event into a JSON line as it is sent, so an event that waits in memory for
 * Initialize keeps its own time. Initialize writes the waiting lines in the order they came; later
 * events go straight to Write, which hands them to Append.
 */
#include "platform/services/LocalAnalytics.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/FileHandle.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace sundae {

std::string LocalAnalytics::path() const { return (std::filesystem::path(world_.dataDir()) / kFileName).string(); }

void LocalAnalytics::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (const auto& line : waiting) Write(line);
}

void LocalAnalytics::DesignEvent(const std::string& eventName, float value) {
  nlohmann::ordered_json line = {{"type", "design"}, {"event", eventName}, {"value", value}, {"time", world_.time()}};
  if (initialized_)
    Write(line.dump());
  else
    waiting_.push_back(line.dump());
}

void LocalAnalytics::Write(const std::string& line) {
  std::error_code ec;
  // The result is left unchecked: without the folder the open in Append fails, and that error is
  // the one logged.
  std::filesystem::create_directories(world_.dataDir(), ec);
  std::string error;
  if (Append(line + '\n', error)) return;
  if (!reportedFailure_) Log::Error("analytics: cannot write " + path() + ": " + error + "; design events are dropped");
  reportedFailure_ = true;
}

bool LocalAnalytics::Append(const std::string& text, std::string& error) {
  const std::string file = path();
  auto open = [&file] { return FileHandle::Open(file, FileHandle::Mode::Append, FileHandle::Links::Refuse); };
  FileHandle out = open();
  // An empty file is never moved aside. With 1,048,570 bytes in it, 6 more still fit and 7 rotate
  // it.
  if (out.ok() && out.size() > 0 && out.size() + static_cast<long long>(text.size()) > kRotateBytes) {
    // Lets go of the file before the rename, since Windows can refuse to move an open one.
    out = FileHandle();
    const std::string old = file + kOldSuffix;
    if (std::rename(file.c_str(), old.c_str()) != 0) {
      error = "cannot move it to " + old + " (" + std::strerror(errno) + ")";
      return false;
    }
    out = open();
  }
  if (!out.ok() || !out.WriteAll(text)) {
    error = out.error();
    return false;
  }
  return true;
}

}  // namespace sundae
