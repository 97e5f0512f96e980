/*
 * Claims an output folder for one process and checks that it may be used. Open judges the name,
 * makes the folder if needed, locks its descriptor, looks at what it holds and writes the mark, in
 * that order. The lock belongs to fd_, which therefore stays open for the object's life; the
 * destructor's close gives the lock up.
 */
#include "app/BalanceOutFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/SafeFile.h"

namespace sundae {

namespace fs = std::filesystem;

namespace {

// Call it straight after the call that failed, before anything else can change errno.
std::string Reason() { return std::strerror(errno); }

// The process the mark names, or empty.
std::string HolderIn(const std::string& folder) {
  std::string text, error;
  // A mark that cannot be read gives an empty holder, and the message in Open then leaves the
  // process out.
  if (SafeFile::ReadAll(folder + "/" + BalanceOutFolder::kMarkName, text, error, FileHandle::Links::Refuse) !=
      SafeFile::ReadResult::Read)
    return {};
  const std::string key = "process ";
  const size_t at = text.find(key);
  if (at == std::string::npos) return {};
  // From "process 4321 writes here now" this takes "4321". The first character that is not a digit
  // ends the number, and ten digits are the limit, so a damaged mark cannot flood the message.
  std::string digits;
  for (size_t i = at + key.size(); i < text.size() && text[i] >= '0' && text[i] <= '9' && digits.size() < 10; ++i)
    digits += text[i];
  return digits;
}

// Whether the folder holds anything, and whether the mark is among it (a regular file).
struct Contents {
  bool empty = true;
  bool marked = false;
};

bool Look(int fd, Contents& contents) {
  // closedir closes the descriptor it works on, so the listing gets a copy: closing the copy
  // leaves the folder's lock in place, as fd is still open.
  const int copy = ::dup(fd);
  if (copy < 0) return false;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(copy), ::closedir);
  // fdopendir takes over the copy only when it succeeds; otherwise it has to be closed here.
  if (!dir) {
    ::close(copy);
    return false;
  }
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    contents.empty = false;
    struct stat st;
    // Links are not followed: a link or a folder with the mark's name makes the folder non-empty
    // but not marked.
    if (name == BalanceOutFolder::kMarkName && ::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(st.st_mode))
      contents.marked = true;
  }
  return true;
}

}  // namespace

BalanceOutFolder::~BalanceOutFolder() {
  if (fd_ >= 0) ::close(fd_);
}

BalanceOutFolder::Result BalanceOutFolder::Open(const std::string& folder, const std::string& option,
                                                std::string& error) {
  if (folder.empty()) {
    error = option + ": the folder's name is empty; name a folder for the files";
    return Result::Refused;
  }
  std::error_code ec;
  const fs::path absolute = fs::absolute(folder, ec);
  if (ec) {
    error = option + ": cannot tell where " + folder + " is: " + ec.message();
    return Result::Refused;
  }
  // Links are resolved for this test, so a link to the root folder is refused as well. path_ below
  // is made absolute without resolving them.
  const fs::path resolved = fs::weakly_canonical(absolute, ec);
  if (!ec && resolved == resolved.root_path()) {
    error = option + ": " + folder + " is the root folder; name a folder of its own for the files";
    return Result::Refused;
  }
  path_ = absolute.lexically_normal().string();
  // A folder given as "out/" keeps its slash through lexically_normal; without it, the names
  // joined on later have a single slash.
  if (path_.size() > 1 && path_.back() == '/') path_.pop_back();

  struct stat st;
  if (::stat(path_.c_str(), &st) == 0) {
    if (!S_ISDIR(st.st_mode)) {
      error = option + ": " + path_ + " is not a folder";
      return Result::Refused;
    }
  } else if (!fs::create_directories(path_, ec) && ec) {
    // create_directories also returns false when the folder is already there, as when another
    // process has just made it, so `ec` must be set too.
    error = "cannot make the output folder " + path_ + ": " + ec.message();
    return Result::Failed;
  }
  fd_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) {
    error = "cannot open the output folder " + path_ + ": " + Reason();
    return Result::Failed;
  }
  int locked;
  do {
    // LOCK_NB turns a lock held elsewhere into an immediate EWOULDBLOCK instead of a wait; a
    // signal only causes another try.
    locked = ::flock(fd_, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    if (errno != EWOULDBLOCK) {
      error = "cannot lock the output folder " + path_ + ": " + Reason();
      return Result::Failed;
    }
    const std::string holder = HolderIn(path_);
    error = "the output folder " + path_ + " is in use by another sundae balance" +
            (holder.empty() ? std::string() : " (process " + holder + ")") + "; wait for it, or choose another folder";
    return Result::Busy;
  }
  // Looked at under the lock, so no other balance run is filling the folder meanwhile.
  Contents contents;
  if (!Look(fd_, contents)) {
    error = "cannot read the output folder " + path_ + ": " + Reason();
    return Result::Failed;
  }
  if (!contents.empty && !contents.marked) {
    error = option + ": " + path_ + " is not empty and was not written by sundae balance (it has no " + kMarkName +
            "); choose a new or empty folder";
    return Result::Refused;
  }
  // Written once the folder is known to be empty or marked already, so that a later run accepts it
  // with files in it. HolderIn searches for the word before the number, so the two must change
  // together.
  const std::string mark = "sundae balance writes its files into this folder.\nprocess " + std::to_string(::getpid()) +
                           " writes here now, or did last.\n";
  if (!SafeFile::WriteAtomically(path_ + "/" + kMarkName, mark, error)) {
    error = "cannot mark the output folder " + path_ + ": " + error;
    return Result::Failed;
  }
  return Result::Ready;
}

}  // namespace sundae
