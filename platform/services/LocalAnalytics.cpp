#include "platform/services/LocalAnalytics.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/DataFolderFiles.h"
#include "platform/FileHandle.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace sundae {

namespace {

// Both files give their room to the game's saves when the disk is full.
[[maybe_unused]] const bool kDeclared =
    DataFolderFiles::DeclareExpendable(std::string(LocalAnalytics::kFileName) + LocalAnalytics::kOldSuffix) &&
    DataFolderFiles::DeclareExpendable(LocalAnalytics::kFileName);

// The bytes free for an unprivileged writer on the disk that holds `fd`; -1 when unknown.
long long FreeBytes(int fd) {
  struct statvfs disk;
  if (::fstatvfs(fd, &disk) != 0) return -1;
  return static_cast<long long>(disk.f_bavail) * static_cast<long long>(disk.f_frsize);
}

}  // namespace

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
  if (out.ok() && out.size() > 0 && out.size() + static_cast<long long>(text.size()) > kRotateBytes) {
    out = FileHandle();
    const std::string old = file + kOldSuffix;
    // The rename replaces whatever is there: only an earlier file of events.
    struct stat st;
    if (::lstat(old.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
      error = "cannot move it to " + old + ": " + FileHandle::WhyNotRegular(st.st_mode) + ", which is never replaced";
      return false;
    }
    if (std::rename(file.c_str(), old.c_str()) != 0) {
      error = "cannot move it to " + old + " (" + std::strerror(errno) + ")";
      return false;
    }
    out = open();
  }
  if (!out.ok()) {
    error = out.error();
    return false;
  }
  const long long free = FreeBytes(out.fd());
  if (free >= 0 && free - static_cast<long long>(text.size()) < kRoomKeptForSaves) {
    error = "the disk has " + std::to_string(free) + " bytes free, which the game's saves may need";
    return false;
  }
  if (!out.WriteAll(text)) {
    error = out.error();
    // Half a line would only take room and break the file: the event goes whole or not at all.
    if (::ftruncate(out.fd(), out.size()) != 0) error += "; part of an event may be left at its end";
    return false;
  }
  return true;
}

}  // namespace sundae
