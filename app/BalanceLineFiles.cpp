/*
 * Keeps players' lines on disk and hands them back by file number, offset and size. Spool appends
 * a line to the file MakeSpool made, while Add registers a file that is read where it is. Both
 * kinds share one list, files_, whose index is the file number. Read takes spooled lines through
 * the handle that wrote them and others through Open, which keeps one such file open at a time.
 */
#include "app/BalanceLineFiles.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "balance/BalancePlayer.h"

namespace sundae {

namespace {

// Size and time of change count beside device and inode, since a file rewritten in place keeps its
// inode.
bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

}  // namespace

bool BalanceLineFiles::MakeSpool(const std::string& folder, std::string& error) {
  std::string path = folder + "/players-XXXXXX";
  spoolHandle_ = FileHandle::CreateUnique(path);
  if (!spoolHandle_.ok()) {
    error = "cannot make a file for the players' lines in " + folder + ": " + spoolHandle_.error();
    return false;
  }
  // Taken before the push, so it is the index the new entry gets.
  spool_ = static_cast<int>(files_.size());
  files_.push_back({path, {}});
  spoolSize_ = 0;
  return true;
}

bool BalanceLineFiles::Spool(BalancePlayer& player, std::string_view text, std::string& error) {
  if (spool_ < 0) {
    error = "there is no file for the players' lines";
    return false;
  }
  // One line a player, so the spool reads as a players.jsonl too.
  std::string line(text);
  line += '\n';
  if (!spoolHandle_.WriteAll(line)) {
    error = "cannot write " + files_[spool_].path + ": " + spoolHandle_.error();
    return false;
  }
  // The kept size leaves out the line break but the running offset counts it: lines of 10 and 20
  // bytes are kept at 0 and 11, and the next starts at 32.
  player.line = {spool_, spoolSize_, text.size()};
  spoolSize_ += line.size();
  return true;
}

int BalanceLineFiles::Add(const std::string& path, const FileHandle& file) {
  File f{path, {}};
  ::fstat(file.fd(), &f.seen);
  files_.push_back(std::move(f));
  return static_cast<int>(files_.size()) - 1;
}

bool BalanceLineFiles::Open(int file, std::string& error) {
  if (open_ == file) return true;
  const File& f = files_[file];
  handle_ = FileHandle::Open(f.path, FileHandle::Mode::Read, FileHandle::Links::Refuse);
  // No file counts as open until the checks pass, so a failed one is never taken for open on the
  // next call.
  open_ = -1;
  if (!handle_.ok()) {
    error = "cannot read " + f.path + " again: " + handle_.error();
    return false;
  }
  struct stat now {};
  if (::fstat(handle_.fd(), &now) != 0 || !SameFile(now, f.seen)) {
    error = f.path + " changed since its players were read (was its shard run again?)";
    return false;
  }
  open_ = file;
  return true;
}

bool BalanceLineFiles::Read(const BalancePlayer& player, std::string& text, std::string& error) {
  const KeptLine& at = player.line;
  if (at.file < 0 || at.file >= static_cast<int>(files_.size())) {
    error = "the lines of " + player.bot + " player " + std::to_string(player.number) + " were not kept";
    return false;
  }
  if (at.file != spool_ && !Open(at.file, error)) return false;
  const int fd = at.file == spool_ ? spoolHandle_.fd() : handle_.fd();
  text.resize(at.size);
  size_t done = 0;
  while (done < at.size) {
    // pread leaves the handle's own position alone, so reading a spooled line does not move where
    // the next is written. It may return fewer bytes than asked, hence the loop; 0 means the file
    // ends before the line does.
    const ssize_t n = ::pread(fd, text.data() + done, at.size - done, static_cast<off_t>(at.offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = "cannot read " + files_[at.file].path + ": " + (n < 0 ? std::strerror(errno) : "it is cut short");
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace sundae
