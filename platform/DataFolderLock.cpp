#include "platform/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sundae {

namespace {

// Takes an exclusive lock without waiting, retrying an interrupted call; errno tells a failure.
bool TryLock(int fd) {
  int locked;
  do {
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  return locked == 0;
}

// The holder's process number as the note says it, or empty.
std::string HolderIn(const std::string& folder) {
  FileHandle file = FileHandle::Open(DataFolderLock::PathIn(folder), FileHandle::Mode::Read, FileHandle::Links::Refuse);
  std::string text;
  if (!file.ok() || file.size() > 64 || !file.ReadAll(text)) return {};
  std::string digits;
  for (const char c : text) {
    if (c < '0' || c > '9') break;
    digits += c;
  }
  return digits.size() > 0 && digits.size() < 11 ? digits : std::string();
}

std::string InUse(const std::string& folder) {
  const std::string holder = HolderIn(folder);
  return "the data folder " + folder + " is in use by another sundae" +
         (holder.empty() ? std::string() : " (process " + holder + ")");
}

}  // namespace

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : folder_(other.folder_), note_(std::move(other.note_)) {
  other.folder_ = -1;
}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
  if (this == &other) return *this;
  Release();
  folder_ = other.folder_;
  note_ = std::move(other.note_);
  other.folder_ = -1;
  return *this;
}

void DataFolderLock::Release() {
  note_ = FileHandle();
  if (folder_ >= 0) ::close(folder_);
  folder_ = -1;
}

DataFolderLock::Result DataFolderLock::Acquire(const std::string& folder, std::string& error, Note note,
                                               std::string* warning) {
  Release();
  if (warning) warning->clear();
  // A folder opens for reading on a read-only disk too, and flock needs no more.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = "cannot lock the data folder " + folder + ": " + std::strerror(errno);
    return Result::Failed;
  }
  if (!TryLock(fd)) {
    const int why = errno;
    ::close(fd);
    if (why == EWOULDBLOCK) {
      error = InUse(folder);
      return Result::HeldElsewhere;
    }
    error = "cannot lock the data folder " + folder + ": " + std::strerror(why);
    return Result::Failed;
  }

  // The note: a regular file of the folder, never followed out of it.
  const std::string path = PathIn(folder);
  FileHandle file = FileHandle::Open(path, note == Note::Write ? FileHandle::Mode::ReadWrite : FileHandle::Mode::Read,
                                     FileHandle::Links::Refuse);
  if (file.ok()) {
    if (!TryLock(file.fd()) && errno == EWOULDBLOCK) {
      // An earlier version of the game, which locks only the note, plays with the folder.
      ::close(fd);
      error = InUse(folder);
      return Result::HeldElsewhere;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (note == Note::Write && (::ftruncate(file.fd(), 0) != 0 || ::pwrite(file.fd(), pid.data(), pid.size(), 0) < 0)) {
      // Only the next one's message goes without the number.
    }
    note_ = std::move(file);
  } else if (note == Note::Write && !file.missing() && file.systemError() != EROFS && file.systemError() != EACCES &&
             warning) {
    // A read-only folder simply has no note; something else in its place is worth a word.
    *warning = "the data folder " + folder + " is locked, but its note of who holds it cannot be written (" + path +
               ": " + file.error() + "); a second game is kept out all the same";
  }
  folder_ = fd;
  return Result::Locked;
}

}  // namespace sundae
