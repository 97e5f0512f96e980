#pragma once
// The files the game keeps in its data folder, by name, each declared once by the code that
// owns it:
// - written files are always written whole (SafeFile::WriteAtomically), so a temporary file
//   of one of their names, left by a save that was stopped halfway, is the game's own and is
//   removed at the next start; no other file of the folder is touched, whatever its name;
// - expendable files (the local analytics' events) give their room to the game's saves: a
//   save that finds the disk full removes them and tries once more.
//
//   // in Preferences.cpp
//   [[maybe_unused]] const bool kDeclared = DataFolderFiles::DeclareWritten(Preferences::kFileName);
#include <string>
#include <string_view>
#include <vector>

namespace sundae {

class DataFolderFiles {
 public:
  static bool DeclareWritten(std::string name);
  static bool DeclareExpendable(std::string name);
  static const std::vector<std::string>& Written();
  static const std::vector<std::string>& Expendable();

  // A failure for want of room on the disk (ENOSPC, or EDQUOT: the user's quota is used up).
  static bool IsNoRoom(int systemError);

  // Writes `bytes` as the whole file `path` in the data folder `folder`, as
  // SafeFile::WriteAtomically does, over a regular file or nothing. When the disk has no room for it, the folder's
  // expendable files are removed (with a log line) and the write is tried once more. On failure `error` says why and
  // `systemError` (when given) holds the system's error number (0: a refusal).
  static bool Write(const std::string& folder, const std::string& path, std::string_view bytes, std::string& error,
                    int* systemError = nullptr);

  // Removes the expendable files of `folder` (regular files only, never through a link);
  // returns the paths removed.
  static std::vector<std::string> FreeRoom(const std::string& folder);
};

}  // namespace sundae
