#pragma once
// One open file, closed when the handle goes. Every file the program reads or writes is opened
// through here, so no file can hold the game up or lead it astray:
// - opening never waits: a FIFO without a writer or a device opens at once (O_NONBLOCK), and
//   whatever opened is then looked at (fstat): only regular files are read or written, anything
//   else (a FIFO, a device, a socket, a folder) is refused with a reason that says what it is;
// - with Links::Refuse (every file of the data folder) a symbolic link in the file's place is
//   never followed (O_NOFOLLOW), so nothing outside the folder is read or written through it.
#include <sys/types.h>

#include <string>
#include <string_view>

namespace sundae {

class FileHandle {
 public:
  enum class Links { Follow, Refuse };
  enum class Mode {
    Read,       // an existing file, read only
    Append,     // writes go to the end; created (mode 0644) when missing
    ReadWrite,  // created (mode 0644) when missing, never truncated
  };

  FileHandle() = default;
  ~FileHandle();
  FileHandle(FileHandle&& other) noexcept;
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  // Opens `path`; check ok(), and missing() or error() when it failed.
  static FileHandle Open(const std::string& path, Mode mode, Links links);
  // Creates a new regular file from `pathTemplate`, whose name ends in "XXXXXX" (replaced by
  // a unique part, as mkstemp does): a file no one else has open.
  static FileHandle CreateUnique(std::string& pathTemplate);

  bool ok() const { return fd_ >= 0; }
  // The open failed because nothing is at the path.
  bool missing() const { return missing_; }
  // Why the last step failed: what is in the file's place ("it is a FIFO, not a regular
  // file"), or the system's reason.
  const std::string& error() const { return error_; }
  // The system's error number of the last failure (ENOSPC, EROFS, ...); 0 when the refusal
  // was the handle's own (no regular file in the file's place).
  int systemError() const { return errno_; }
  int fd() const { return fd_; }
  // The size when it was opened.
  off_t size() const { return size_; }

  // Reads from the current position to the end, retrying interrupted reads.
  bool ReadAll(std::string& bytes);
  // Writes all of `bytes`, retrying interrupted and short writes.
  bool WriteAll(std::string_view bytes);
  // Flushes the file to the disk.
  bool Sync();
  // Closes now, reporting a failure of the close itself (a write the disk refused late).
  bool Close();

  // What kind of thing `st_mode` is, for messages: "a FIFO", "a folder", "a device", ...
  static std::string KindOf(unsigned mode);
  // Why what `st_mode` describes is not a file the game reads or writes, for anything but a
  // regular file: "it is a FIFO, not a regular file", "it is a symbolic link, which the game
  // does not follow in its data folder", ...
  static std::string WhyNotRegular(unsigned mode);

 private:
  explicit FileHandle(int fd) : fd_(fd) {}
  bool Fail(const std::string& why, int systemError);
  bool FailWithSystemError();  // the reason errno gives

  int fd_ = -1;
  off_t size_ = 0;
  bool missing_ = false;
  int errno_ = 0;
  std::string error_;
};

}  // namespace sundae
