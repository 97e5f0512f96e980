#pragma once
// A file written in pieces that appears whole or not at all: the pieces go to a temporary file
// beside it (SafeFile's temporary name), Commit() flushes that to the disk and renames it over
// the file, and a writer dropped before Commit() removes it. For files too big to build in
// memory first; SafeFile::WriteAtomically is one Write and a Commit.
//
//   AtomicFile file;
//   if (!file.Open(path, error)) ...
//   file.stream() << ...;        // or file.Write(bytes)
//   if (!file.Commit(error)) ...
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/FileHandle.h"
#include "platform/SafeFile.h"

namespace sundae {

class AtomicFile {
 public:
  AtomicFile();
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Creates the temporary file for `path`, when `over` lets the file replace what is there.
  // False, with `error` saying why, when it cannot.
  bool Open(const std::string& path, std::string& error, SafeFile::Over over = SafeFile::Over::AnyEntry);
  // Adds bytes (buffered). A failed write is kept and reported by Commit.
  void Write(std::string_view bytes);
  // The same through a stream, for writers that take one.
  std::ostream& stream() { return stream_; }
  // Bytes written so far.
  uint64_t size() const { return size_; }
  // Makes the file whole in its place. False, with `error` saying why, when any step failed:
  // the old file is then untouched and the temporary file removed.
  bool Commit(std::string& error);
  // The system's error number of the step that failed (ENOSPC, EROFS, ...); 0 when none did, or
  // for a refusal of ours.
  int systemError() const { return systemError_; }

 private:
  class Buffer;
  bool Flush();
  void Fail(const char* step);  // `step` failed, for the reason the file gives
  void Discard();

  std::string path_;
  std::string temp_;
  FileHandle file_;
  std::string pending_;  // written, not yet in the file
  std::string failed_;   // the first step that failed, with its reason
  int systemError_ = 0;
  uint64_t size_ = 0;
  std::unique_ptr<Buffer> buffer_;
  std::ostream stream_;
};

}  // namespace sundae
