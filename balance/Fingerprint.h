#pragma once
// SHA-256 fingerprints of what a balance run played, so that runs can tell whether they
// played the same thing: a file (the program itself), and a folder (the content: every
// regular file's path below the folder, its size and its bytes, in the order of the paths;
// links to files and folders are followed, as the game's loader follows them).
#include <string>

namespace sundae {

class Fingerprint {
 public:
  // Empty, with `error` set, when something could not be read.
  static std::string OfFile(const std::string& path, std::string& error);
  static std::string OfFolder(const std::string& folder, std::string& error);
};

}  // namespace sundae
