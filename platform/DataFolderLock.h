#pragma once
// The lock that keeps two programs from playing with one data folder at once: each would save
// its own progress over the other's. It is an advisory lock (flock) on kFileName in the folder,
// held for as long as this object lives; the system lets go of it when the process ends in any
// way, a kill included, so a lock is never left behind by a program that is gone. The lock file
// itself stays in the folder and holds the number of the process that took the lock last.
//
// Only programs that honour the lock are kept out: every command that writes into the data
// folder takes it first.
#include <string>

#include "platform/FileHandle.h"

namespace sundae {

class DataFolderLock {
 public:
  static constexpr const char* kFileName = "sundae.lock";

  enum class Result {
    Locked,         // this object holds the folder's lock
    HeldElsewhere,  // another process holds it; `error` says which folder and process
    NoLockFile,     // (AcquireIfPresent) no program has locked this folder yet
    Failed,         // the lock could not be taken for another reason, said in `error`
  };

  // Takes the lock of `folder`, making the lock file when there is none.
  Result Acquire(const std::string& folder, std::string& error);
  // The same for a folder that has a lock file; leaves any other folder as it is.
  Result AcquireIfPresent(const std::string& folder, std::string& error);

  bool held() const { return file_.ok(); }
  void Release() { file_ = FileHandle(); }

  static std::string PathIn(const std::string& folder) { return folder + "/" + kFileName; }

 private:
  FileHandle file_;
};

}  // namespace sundae
