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

  // What a write may replace. Nothing is ever written through a link: the rename replaces the
  // entry at the path itself. The data folder's files replace only a regular file (a link, a
  // device, a FIFO in the file's place is refused and left as it is); a folder of files that
  // the program makes all of (the balance report's) replaces whatever entry is there.
  enum class Over { AnyEntry, RegularFileOnly };

  // Writes `bytes` to a temporary file in the same folder ("<path>.tmp-" and six letters or
  // digits), flushes it to the disk and renames it over `path`, when `over` lets it replace what
  // is there. On failure the old file is untouched, the temporary file is removed, `error` says
  // why and `systemError` (when given) holds the system's error number of the step that failed
  // (0 for a refusal of ours).
  static bool WriteAtomically(const std::string& path, std::string_view bytes, std::string& error,
                              Over over = Over::AnyEntry, int* systemError = nullptr);
  // The temporary file's name for `path`, with "XXXXXX" for its unique part (AtomicFile, which
  // writes a file in pieces by the same rules).
  static std::string TemporaryPattern(const std::string& path);

  // Renames `path` to a free name beside it ("<path>.damaged", then "<path>.damaged-2", ...).
  // Returns the new path, or empty (with the reason in `error`) when it could not be moved.
  // A folder is never moved: it is not a file of ours, whatever its name.
  static std::string KeepAside(const std::string& path, std::string& error);

  // Removes the temporary files that WriteAtomically left in `folder` when the program was
  // stopped in the middle of a write: regular files whose names are the name of one of
  // `files` followed by the temporary part. Any other file stays, whatever its name (a
  // player's "notes.tmp-backup" is not ours). Only a caller that knows no write of its own is
  // under way in the folder may call it. Returns the paths removed.
  static std::vector<std::string> RemoveLeftTemporaries(const std::string& folder,
                                                        const std::vector<std::string>& files);

  // Whether `name` (no folder) is a temporary name WriteAtomically makes for the file `file`.
  static bool IsTemporaryNameOf(std::string_view name, std::string_view file);
};

}  // namespace sundae
