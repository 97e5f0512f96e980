#pragma once
// Whole-file reads and writes that never leave a half-written file behind.
#include <string>
#include <string_view>

namespace sundae {

class SafeFile {
 public:
  enum class ReadResult { Read, Missing, Failed };

  // Reads the whole file into `bytes`. Missing when there is no file; Failed (with the reason
  // in `error`) when it exists but cannot be read.
  static ReadResult ReadAll(const std::string& path, std::string& bytes, std::string& error);

  // Writes `bytes` to a temporary file in the same folder, flushes it to the disk and renames
  // it over `path`. On failure the old file is untouched, the temporary file is removed and
  // `error` says why.
  static bool WriteAtomically(const std::string& path, std::string_view bytes, std::string& error);

  // Renames `path` to a free name beside it ("<path>.damaged", then "<path>.damaged-2", ...).
  // Returns the new path, or empty (with the reason in `error`) when it could not be moved.
  static std::string KeepAside(const std::string& path, std::string& error);
};

}  // namespace sundae
