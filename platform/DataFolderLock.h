#pragma once
// The lock that keeps two programs from playing with one data folder at once: each would save
// its own progress over the other's. It is an advisory lock (flock) on the data folder itself,
// through a descriptor of the folder held for as long as this object lives: nothing in the
// folder can take its place, so deleting or replacing a file in it lets no second program in.
// The system lets go of the lock when the process ends in any way, a kill included, so a lock
// is never left behind by a program that is gone.
//
// Beside it, kFileName in the folder notes the number of the process that holds the lock, for
// the message of the next one that tries, and is locked too, as earlier versions of the game
// locked only that file. The note is only a note: when it cannot be made (a read-only folder)
// or something else stands in its place (a FIFO, a folder, a link), the folder is locked all
// the same.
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
    Failed,         // the lock could not be taken for another reason, said in `error`
  };
  // Whether the holder writes its process number into the note, making it when there is none
  // (the game), or leaves the folder as it is (a tool that writes one file there).
  enum class Note { Write, Leave };

  DataFolderLock() = default;
  ~DataFolderLock() { Release(); }
  // A lock moves to its new holder (a world that takes over the folder) and is held throughout.
  DataFolderLock(DataFolderLock&& other) noexcept;
  DataFolderLock& operator=(DataFolderLock&& other) noexcept;
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // Takes the lock of `folder`. A note that cannot be written is said in `warning` (empty
  // when there is nothing to say); the lock holds all the same.
  Result Acquire(const std::string& folder, std::string& error, Note note = Note::Write,
                 std::string* warning = nullptr);

  bool held() const { return folder_ >= 0; }
  void Release();

  static std::string PathIn(const std::string& folder) { return folder + "/" + kFileName; }

 private:
  int folder_ = -1;  // the folder's own descriptor, which carries the lock
  FileHandle note_;
};

}  // namespace sundae
