#pragma once
// Whole-file reads and writes that never leave a half-written file behind, through FileHandle
// (regular files only, never blocking).
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileHandle.h"

namespace sundae {

class SafeFile {
 public:
  enum class ReadResult { Read, Missing, Failed };

  // Reads the whole file into `bytes`. Missing when there is no file; Failed (with the reason
  // in `error`) when something is there that cannot be read: a file the system refuses, or no
  // regular file at all (a FIFO, a folder, a device; a symbolic link with Links::Refuse).
  static ReadResult ReadAll(const std::string& path, std::string& bytes, std::string& error,
                            FileHandle::Links links = FileHandle::Links::Follow);

  // Writes `bytes` to a temporary file in the same folder ("<path>.tmp-" and six letters or
  // digits), flushes it to the disk and renames it over `path`. On failure the old file is
  // untouched, the temporary file is removed and `error` says why.
  static bool WriteAtomically(const std::string& path, std::string_view bytes, std::string& error);
  // The temporary file's name for `path`, with "XXXXXX" for its unique part (AtomicFile).
  static std::string TemporaryPattern(const std::string& path);

  // Renames `path` to a free name beside it ("<path>.damaged", then "<path>.damaged-2", ...).
  // Returns the new path, or empty (with the reason in `error`) when it could not be moved.
  // A folder is never moved: it is not a file of ours, whatever its name.
  static std::string KeepAside(const std::string& path, std::string& error);

  // Removes the temporary files that WriteAtomically left in `folder` when the program was
  // stopped in the middle of a write: regular files whose names are a file's name followed by
  // the temporary part. Only a caller that knows no write of its own is under way in the
  // folder may call it. Returns the paths removed.
  static std::vector<std::string> RemoveLeftTemporaries(const std::string& folder);

  // Whether `name` (no folder) is a temporary name WriteAtomically makes for some file.
  static bool IsTemporaryName(std::string_view name);
};

}  // namespace sundae
