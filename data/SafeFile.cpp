/*
 * Reads whole files, replaces them in one step and renames damaged ones out of the way.
 * WriteAtomically fills a temporary file beside the target, flushes it and renames it over the
 * target, so a reader finds either the old content or the new, and a failure before the rename
 * leaves the old file as it was.
 */
#include "data/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace sundae {

namespace {

std::string Reason() { return std::strerror(errno); }

// "a.dat" gives ".", "/a.dat" gives "/" and "/x/a.dat" gives "/x".
std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes a finished rename survive a power cut; a failure here does not undo the save.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool WriteFully(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // write may take fewer bytes than asked, so the next round goes on from where it stopped.
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

SafeFile::ReadResult SafeFile::ReadAll(const std::string& path, std::string& bytes, std::string& error) {
  bytes.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // A missing file is a result of its own and leaves error untouched.
    if (errno == ENOENT) return ReadResult::Missing;
    error = Reason();
    return ReadResult::Failed;
  }
  char buf[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = Reason();
      ::close(fd);
      // Drops what was read before the failure, so no partial content gets out.
      bytes.clear();
      return ReadResult::Failed;
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return ReadResult::Read;
}

bool SafeFile::WriteAtomically(const std::string& path, std::string_view bytes, std::string& error) {
  // Kept in the target's folder because rename cannot cross file systems. mkstemp replaces the X's
  // in place, so temp then holds the real name.
  std::string temp = path + ".tmp-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    error = "cannot create a temporary file in " + FolderOf(path) + " (" + Reason() + ")";
    return false;
  }
  ::fchmod(fd, 0644);
  const char* step = nullptr;
  if (!WriteFully(fd, bytes))
    step = "cannot write";
  else if (::fsync(fd) != 0)
    step = "cannot flush";
  if (step) {
    // The message is built before close and unlink, since either may overwrite errno.
    error = std::string(step) + " " + temp + " (" + Reason() + ")";
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  }
  if (::close(fd) != 0) {
    error = "cannot close " + temp + " (" + Reason() + ")";
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    error = "cannot replace " + path + " (" + Reason() + ")";
    ::unlink(temp.c_str());
    return false;
  }
  SyncFolder(FolderOf(path));
  return true;
}

std::string SafeFile::KeepAside(const std::string& path, std::string& error) {
  for (int i = 1; i < 1000; ++i) {
    std::string candidate = path + ".damaged" + (i == 1 ? std::string() : "-" + std::to_string(i));
    struct stat st;
    // lstat does not follow links, so a symbolic link that points nowhere also counts as taken and
    // the next name, such as .damaged-2, is tried.
    if (::lstat(candidate.c_str(), &st) == 0) continue;  // taken
    if (errno != ENOENT) {
      error = "cannot check " + candidate + " (" + Reason() + ")";
      return {};
    }
    if (::rename(path.c_str(), candidate.c_str()) != 0) {
      error = "cannot rename it to " + candidate + " (" + Reason() + ")";
      return {};
    }
    return candidate;
  }
  error = "every name from " + path + ".damaged to " + path + ".damaged-999 is taken";
  return {};
}

}  // namespace sundae
