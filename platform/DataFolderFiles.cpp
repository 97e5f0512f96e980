/*
 * Keeps two lists of file names and writes files whole, giving up the expendable ones when room
 * runs out. The Declare functions fill the lists. Write tries once, and after a failure for lack
 * of room it calls FreeRoom and tries a second time if that removed anything.
 */
#include "platform/DataFolderFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Log.h"
#include "platform/SafeFile.h"

namespace sundae {

namespace {

// Filled while the program starts (declarations run before main), read only afterwards.
std::vector<std::string>& WrittenNames() {
  // Built on the first call, so declarations in other source files can run in whatever order
  // static initialisation takes.
  static std::vector<std::string> names;
  return names;
}

std::vector<std::string>& ExpendableNames() {
  static std::vector<std::string> names;
  return names;
}

}  // namespace

bool DataFolderFiles::DeclareWritten(std::string name) {
  WrittenNames().push_back(std::move(name));
  // The constant result lets a declaration initialise a namespace-scope variable, which is what
  // makes the call run before main.
  return true;
}

bool DataFolderFiles::DeclareExpendable(std::string name) {
  ExpendableNames().push_back(std::move(name));
  return true;
}

const std::vector<std::string>& DataFolderFiles::Written() { return WrittenNames(); }

const std::vector<std::string>& DataFolderFiles::Expendable() { return ExpendableNames(); }

// A used-up quota counts like a full disk, since removing files can help with either.
bool DataFolderFiles::IsNoRoom(int systemError) { return systemError == ENOSPC || systemError == EDQUOT; }

bool DataFolderFiles::Write(const std::string& folder, const std::string& path, std::string_view bytes,
                            std::string& error, int* systemError) {
  int failure = 0;
  constexpr SafeFile::Over kOver = SafeFile::Over::RegularFileOnly;
  bool written = SafeFile::WriteAtomically(path, bytes, error, kOver, &failure);
  // Other failures, such as a read-only disk, delete nothing.
  if (!written && IsNoRoom(failure)) {
    const std::vector<std::string> freed = FreeRoom(folder);
    if (!freed.empty()) {
      std::string names;
      for (const std::string& f : freed) names += (names.empty() ? "" : ", ") + f;
      Log::Warning("The disk is full: removed " + names + " to make room for " + path);
      written = SafeFile::WriteAtomically(path, bytes, error, kOver, &failure);
    }
  }
  // After a successful retry, failure can still hold the first attempt's number, so success is
  // reported as 0 explicitly.
  if (systemError) *systemError = written ? 0 : failure;
  return written;
}

std::vector<std::string> DataFolderFiles::FreeRoom(const std::string& folder) {
  std::vector<std::string> removed;
  // Goes through the whole list rather than stopping once enough is free; empty files are passed
  // over, as their removal would gain next to nothing.
  for (const std::string& name : Expendable()) {
    const std::string path = folder + "/" + name;
    struct stat st;
    // Only a regular file of that name is ours; a link is removed from nowhere, nor followed.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) continue;
    if (::unlink(path.c_str()) == 0) removed.push_back(path);
  }
  return removed;
}

}  // namespace sundae
