/*
 * Gathers small writes in pending_ and passes them on in larger blocks to a temporary file, which
 * Commit renames over the target. A non-empty temp_ means a write is under way: Open sets it, and
 * Commit and Discard clear it. The first failure stays in failed_ and turns later writes into mere
 * counting, so a caller can write on unchecked and ask Commit once.
 */
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <streambuf>
#include <vector>

#include "platform/SafeFile.h"

namespace sundae {

namespace {

constexpr size_t kBufferSize = size_t{1} << 20;

// "a.txt" gives ".", "/a.txt" gives "/" and "/x/a.txt" gives "/x".
std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes a finished rename survive a power cut; a failure here does not undo the write.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

// The stream's buffer: what is put into it goes to the file in blocks.
class AtomicFile::Buffer : public std::streambuf {
 public:
  explicit Buffer(AtomicFile& file) : file_(file) {}

 protected:
  // The buffer sets up no put area, so single characters arrive here one at a time and nothing
  // waits inside the stream. Stream output and direct Write calls therefore keep their order when
  // mixed.
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    file_.Write(std::string_view(&ch, 1));
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    file_.Write(std::string_view(s, static_cast<size_t>(n)));
    return n;
  }

 private:
  AtomicFile& file_;
};

AtomicFile::AtomicFile() : buffer_(std::make_unique<Buffer>(*this)), stream_(buffer_.get()) {}

AtomicFile::~AtomicFile() { Discard(); }

bool AtomicFile::Open(const std::string& path, std::string& error, SafeFile::Over over) {
  // Reopening abandons an uncommitted file first; otherwise its temporary would stay on the disk
  // once temp_ is overwritten.
  Discard();
  failed_.clear();
  systemError_ = 0;
  size_ = 0;
  // The rename would replace whatever is there, a link or a device node too.
  struct stat st;
  // lstat looks at a link itself, where stat would report the file behind it. When nothing exists
  // at the path, lstat fails and the write may go ahead.
  if (over == SafeFile::Over::RegularFileOnly && ::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    error = FileHandle::WhyNotRegular(st.st_mode) + "; only a regular file is written over";
    return false;
  }
  path_ = path;
  temp_ = SafeFile::TemporaryPattern(path);
  file_ = FileHandle::CreateUnique(temp_);
  if (!file_.ok()) {
    error = "cannot create a temporary file in " + FolderOf(path) + " (" + file_.error() + ")";
    systemError_ = file_.systemError();
    // With temp_ empty, a later Commit answers that no file is open and Discard has nothing to
    // unlink.
    temp_.clear();
    return false;
  }
  ::fchmod(file_.fd(), 0644);
  pending_.clear();
  pending_.reserve(kBufferSize);
  return true;
}

void AtomicFile::Write(std::string_view bytes) {
  size_ += bytes.size();
  if (!failed_.empty() || !file_.ok()) return;
  // Earlier bytes must reach the file before a large block bypasses the buffer. With 700 KiB
  // pending, a 400 KiB write exceeds 1 MiB, so the 700 go out and the 400 wait.
  if (pending_.size() + bytes.size() > kBufferSize && !Flush()) return;
  if (bytes.size() >= kBufferSize) {
    if (!file_.WriteAll(bytes)) Fail("cannot write");
    return;
  }
  pending_.append(bytes);
}

bool AtomicFile::Flush() {
  if (pending_.empty()) return true;
  const bool written = file_.WriteAll(pending_);
  pending_.clear();
  if (!written) Fail("cannot write");
  return written;
}

void AtomicFile::Fail(const char* step) {
  failed_ = std::string(step) + " " + temp_ + " (" + file_.error() + ")";
  systemError_ = file_.systemError();
}

bool AtomicFile::Commit(std::string& error) {
  if (temp_.empty()) {
    error = "no file is open";
    return false;
  }
  // Data is synced and the file closed before the rename, so the final name never points at
  // contents still on their way to the disk.
  if (failed_.empty() && Flush()) {
    if (!file_.Sync())
      Fail("cannot flush");
    else if (!file_.Close())
      Fail("cannot close");
  }
  if (!failed_.empty()) {
    error = failed_;
    Discard();
    return false;
  }
  if (::rename(temp_.c_str(), path_.c_str()) != 0) {
    // errno is saved at once, because the calls inside Discard can change it.
    systemError_ = errno;
    error = "cannot replace " + path_ + " (" + std::strerror(systemError_) + ")";
    Discard();
    return false;
  }
  // The temporary name is now the finished file's former name; clearing it keeps the destructor
  // from unlinking anything.
  temp_.clear();
  SyncFolder(FolderOf(path_));
  return true;
}

void AtomicFile::Discard() {
  pending_.clear();
  if (temp_.empty()) return;
  file_.Close();
  ::unlink(temp_.c_str());
  temp_.clear();
}

}  // namespace sundae
