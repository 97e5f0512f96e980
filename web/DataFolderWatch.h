#pragma once
// Notices when the game has written to its data folder. The browser keeps the folder in
// memory and copies it to lasting storage only when asked; the page asks after each frame in
// which something was written, and the game itself is left unaware of where its files live.
//
// A look notes every file and folder below the folder with its identity, size and time of
// change. The game writes a file whole under a temporary name and renames it over the old
// one, so every save brings a new identity even within the same millisecond.
#include <string>

namespace sundae {

class DataFolderWatch {
 public:
  // Takes the first look: what is there now counts as stored.
  explicit DataFolderWatch(std::string folder);

  // True when anything below the folder was added, written, renamed or removed since the
  // last call (or since the watch began).
  bool Changed();

 private:
  std::string Look() const;

  std::string folder_;
  std::string last_;
};

}  // namespace sundae
