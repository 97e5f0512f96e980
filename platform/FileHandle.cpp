#include "platform/FileHandle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace sundae {

namespace {

std::string Reason(int error) { return std::strerror(error); }

// Why opening `path` failed with `error`, said by what is there when that is the reason.
std::string OpenFailure(const std::string& path, int error, FileHandle::Links links) {
  struct stat st;
  if (error == ELOOP && links == FileHandle::Links::Refuse && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
    return FileHandle::WhyNotRegular(st.st_mode);
  // A folder opened for writing, or a FIFO without a reader opened for writing without waiting.
  if ((error == EISDIR || error == ENXIO) && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    return FileHandle::WhyNotRegular(st.st_mode);
  return Reason(error);
}

}  // namespace

FileHandle::~FileHandle() {
  if (fd_ >= 0) ::close(fd_);
}

FileHandle::FileHandle(FileHandle&& other) noexcept
    : fd_(other.fd_),
      size_(other.size_),
      missing_(other.missing_),
      errno_(other.errno_),
      error_(std::move(other.error_)) {
  other.fd_ = -1;
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this == &other) return *this;
  if (fd_ >= 0) ::close(fd_);
  fd_ = other.fd_;
  size_ = other.size_;
  missing_ = other.missing_;
  errno_ = other.errno_;
  error_ = std::move(other.error_);
  other.fd_ = -1;
  return *this;
}

bool FileHandle::FailWithSystemError() {
  const int error = errno;
  return Fail(Reason(error), error);
}

bool FileHandle::Fail(const std::string& why, int systemError) {
  error_ = why;
  errno_ = systemError;
  return false;
}

FileHandle FileHandle::Open(const std::string& path, Mode mode, Links links) {
  // O_NONBLOCK keeps a FIFO or a device from holding up the open; O_NOCTTY keeps a terminal
  // from becoming ours.
  int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  switch (mode) {
    case Mode::Read:
      flags |= O_RDONLY;
      break;
    case Mode::Append:
      flags |= O_WRONLY | O_APPEND | O_CREAT;
      break;
    case Mode::ReadWrite:
      flags |= O_RDWR | O_CREAT;
      break;
  }
  if (links == Links::Refuse) flags |= O_NOFOLLOW;

  FileHandle file;
  int fd;
  do {
    fd = ::open(path.c_str(), flags, 0644);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    const int error = errno;
    // No file is there also when a part of the path is not a folder.
    file.missing_ = (error == ENOENT || error == ENOTDIR) && mode == Mode::Read;
    file.Fail(OpenFailure(path, error, links), error);
    return file;
  }
  file.fd_ = fd;
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    file.FailWithSystemError();
    file.Close();
    return file;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(file.fd_);
    file.fd_ = -1;
    file.Fail(WhyNotRegular(st.st_mode), 0);
    return file;
  }
  file.size_ = st.st_size;
  // A regular file: reads and writes may wait for the disk as usual.
  const int status = ::fcntl(fd, F_GETFL);
  if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  return file;
}

FileHandle FileHandle::CreateUnique(std::string& pathTemplate) {
  FileHandle file;
  const int fd = ::mkostemp(pathTemplate.data(), O_CLOEXEC);
  if (fd < 0) {
    file.FailWithSystemError();
    return file;
  }
  file.fd_ = fd;
  return file;
}

bool FileHandle::ReadAll(std::string& bytes) {
  bytes.clear();
  if (fd_ < 0) return Fail("the file is not open", EBADF);
  if (size_ > 0) bytes.reserve(static_cast<size_t>(size_));
  char buf[16384];
  for (;;) {
    const ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      bytes.clear();
      return FailWithSystemError();
    }
    if (n == 0) return true;
    bytes.append(buf, static_cast<size_t>(n));
  }
}

bool FileHandle::WriteAll(std::string_view bytes) {
  if (fd_ < 0) return Fail("the file is not open", EBADF);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return FailWithSystemError();
    if (n == 0) return Fail(Reason(EIO), EIO);  // no progress and no reason: never spin on it
    done += static_cast<size_t>(n);
  }
  return true;
}

bool FileHandle::Sync() {
  if (fd_ < 0) return Fail("the file is not open", EBADF);
  return ::fsync(fd_) == 0 || FailWithSystemError();
}

bool FileHandle::Close() {
  if (fd_ < 0) return true;
  const int fd = fd_;
  fd_ = -1;
  // Linux frees the descriptor even when close fails: never close it twice.
  return ::close(fd) == 0 || FailWithSystemError();
}

std::string FileHandle::KindOf(unsigned mode) {
  if (S_ISREG(mode)) return "a regular file";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISLNK(mode)) return "a symbolic link";
  return "something other than a file";
}

std::string FileHandle::WhyNotRegular(unsigned mode) {
  if (S_ISLNK(mode)) return "it is a symbolic link, which the game does not follow in its data folder";
  return "it is " + KindOf(mode) + (S_ISDIR(mode) ? ", not a file" : ", not a regular file");
}

}  // namespace sundae
