/*
 * Reads a file whole, replaces one through a temporary file, moves one aside under a free name,
 * and clears temporaries left behind by an interrupted write. No state is kept between calls. The
 * temporary name is the path, kTemporaryPart and kUniqueLength characters; the pattern and the
 * name check both build on these two constants, so cleanup recognises what the pattern describes.
 */
#include "platform/SafeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/AtomicFile.h"

namespace sundae {

namespace {

constexpr std::string_view kTemporaryPart = ".tmp-";
constexpr size_t kUniqueLength = 6;  // the letters and digits mkstemp puts for "XXXXXX"

std::string Reason() { return std::strerror(errno); }

}  // namespace

SafeFile::ReadResult SafeFile::ReadAll(const std::string& path, std::string& bytes, std::string& error,
                                       FileHandle::Links links) {
  // Cleared before opening, so a missing or refused file never leaves the caller with old
  // contents. Missing leaves `error` untouched.
  bytes.clear();
  FileHandle file = FileHandle::Open(path, FileHandle::Mode::Read, links);
  if (!file.ok()) {
    if (file.missing()) return ReadResult::Missing;
    error = file.error();
    return ReadResult::Failed;
  }
  if (!file.ReadAll(bytes)) {
    error = file.error();
    return ReadResult::Failed;
  }
  return ReadResult::Read;
}

bool SafeFile::WriteAtomically(const std::string& path, std::string_view bytes, std::string& error, Over over,
                               int* systemError) {
  AtomicFile file;
  bool written = file.Open(path, error, over);
  if (written) {
    file.Write(bytes);
    written = file.Commit(error);
  }
  // Set to 0 on success too, so no number from an earlier call lingers.
  if (systemError) *systemError = written ? 0 : file.systemError();
  return written;
}

std::string SafeFile::TemporaryPattern(const std::string& path) {
  return path + std::string(kTemporaryPart) + std::string(kUniqueLength, 'X');
}

std::string SafeFile::KeepAside(const std::string& path, std::string& error) {
  struct stat st;
  // lstat looks at the entry itself, so a link to a folder is not taken for a folder. When nothing
  // is at the path, the rename below fails and reports why.
  if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    error = "it is a folder, which the game never moves";
    return {};
  }
  for (int i = 1; i < 1000; ++i) {
    std::string candidate = path + ".damaged" + (i == 1 ? std::string() : "-" + std::to_string(i));
    if (::lstat(candidate.c_str(), &st) == 0) continue;  // taken
    // Only ENOENT proves the name free; any other failure ends the search.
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

bool SafeFile::IsTemporaryNameOf(std::string_view name, std::string_view file) {
  // For "save.json" the length must be 9 + 5 + 6 = 20, which also keeps the substr calls below in
  // range.
  if (file.empty() || name.size() != file.size() + kTemporaryPart.size() + kUniqueLength) return false;
  if (name.substr(0, file.size()) != file || name.substr(file.size(), kTemporaryPart.size()) != kTemporaryPart)
    return false;
  // isalnum is undefined for negative values, which a plain char may hold.
  for (const char c : name.substr(file.size() + kTemporaryPart.size()))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

std::vector<std::string> SafeFile::RemoveLeftTemporaries(const std::string& folder,
                                                         const std::vector<std::string>& files) {
  std::vector<std::string> removed;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
  // A folder that cannot be opened gives the same empty list as one with nothing to remove.
  if (!dir) return removed;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (std::none_of(files.begin(), files.end(), [&](const std::string& f) { return IsTemporaryNameOf(name, f); }))
      continue;
    const std::string path = folder + "/" + entry->d_name;
    struct stat st;
    // Only a regular file of that name is one of ours; a link is not followed, a folder stays.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlink(path.c_str()) == 0) removed.push_back(path);
  }
  return removed;
}

}  // namespace sundae
