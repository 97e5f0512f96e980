#pragma once
// The folder a balance command writes its files into, held for the command's run.
//
// - One run at a time: the folder's own descriptor is locked (flock), so a second run on the
//   same folder is refused however the folder's files are moved or removed meanwhile; the
//   system lets go of the lock when the process ends in any way.
// - Only our own folders: a folder that is there already, is not empty and holds no mark of
//   sundae balance (kMarkName) is refused, so a mistyped --out never writes over someone's
//   files. The mark also names the process that runs there, for the message of a second run.
// - No root, no empty name.
// Files are then written with WriteAtomically (SafeFile): a new file of its own beside the
// target, renamed over it, so no link in the folder can send a write elsewhere.
#include <string>

namespace sundae {

class BalanceOutFolder {
 public:
  static constexpr const char* kMarkName = ".sundae-balance";

  enum class Result {
    Ready,    // made or found, locked and marked
    Refused,  // not a folder the command may write into (a wrong --out: exit 2)
    Busy,     // another run holds it (exit 1)
    Failed,   // could not be made, opened, locked or marked (exit 1)
  };

  BalanceOutFolder() = default;
  ~BalanceOutFolder();
  BalanceOutFolder(const BalanceOutFolder&) = delete;
  BalanceOutFolder& operator=(const BalanceOutFolder&) = delete;

  // `option` names the command line's option in messages ("--out").
  Result Open(const std::string& folder, const std::string& option, std::string& error);
  // The folder's absolute path, once open.
  const std::string& path() const { return path_; }

 private:
  int fd_ = -1;
  std::string path_;
};

}  // namespace sundae
