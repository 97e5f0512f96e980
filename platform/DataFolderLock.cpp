/*
 * Takes the folder's lock on a local file handle and moves that handle into the object only once
 * the lock is won, so held() stays false after a failure. Every other return drops the local
 * handle, which closes the file.
 */
#include "platform/DataFolderLock.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sundae {

namespace {

// The holder's process number as the lock file says it, or empty.
std::string HolderOf(FileHandle& file) {
  std::string text;
  if (::lseek(file.fd(), 0, SEEK_SET) != 0 || !file.ReadAll(text)) return {};
  std::string digits;
  for (const char c : text) {
    if (c < '0' || c > '9') break;
    digits += c;
  }
  // "4711" and a newline give "4711"; an empty file or eleven digits give no number.
  return digits.size() > 0 && digits.size() < 11 ? digits : std::string();
}

}  // namespace

DataFolderLock::Result DataFolderLock::Acquire(const std::string& folder, std::string& error) {
  // A flock belongs to the open file, so a lock this object still held would block the new handle
  // on the same file.
  Release();
  const std::string path = PathIn(folder);
  FileHandle file = FileHandle::Open(path, FileHandle::Mode::ReadWrite, FileHandle::Links::Refuse);
  if (!file.ok()) {
    error = "cannot lock the data folder " + folder + ": " + path + ": " + file.error();
    return Result::Failed;
  }
  int locked;
  do {
    locked = ::flock(file.fd(), LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    if (errno != EWOULDBLOCK) {
      error = "cannot lock the data folder " + folder + ": " + std::strerror(errno);
      return Result::Failed;
    }
    const std::string holder = HolderOf(file);
    error = "the data folder " + folder + " is in use by another sundae" +
            (holder.empty() ? std::string() : " (process " + holder + ")");
    return Result::HeldElsewhere;
  }
  // Who holds it, for the message of the next one that tries.
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(file.fd(), 0) != 0 || ::pwrite(file.fd(), pid.data(), pid.size(), 0) < 0) {
    // Only the next one's message goes without the number.
  }
  file_ = std::move(file);
  return Result::Locked;
}

DataFolderLock::Result DataFolderLock::AcquireIfPresent(const std::string& folder, std::string& error) {
  struct stat st;
  // lstat looks at the entry itself, so a dangling symbolic link counts as present and is then
  // refused by Acquire.
  if (::lstat(PathIn(folder).c_str(), &st) != 0 && errno == ENOENT) {
    Release();
    return Result::NoLockFile;
  }
  return Acquire(folder, error);
}

}  // namespace sundae
