#pragma once
// A file's lines, read in blocks rather than whole: the players.jsonl of a big balance run
// holds gigabytes. Every byte read also goes to `hash`, if one is given, so a file's
// fingerprint comes with the one reading.
//
//   LineReader reader(file, &hash);
//   for (std::string_view line; reader.Next(line, offset);) ...
//   if (!reader.error().empty()) ...
#include <cstdint>
#include <string>
#include <string_view>

namespace sundae {

class FileHandle;
class Sha256;

class LineReader {
 public:
  LineReader(FileHandle& file, Sha256* hash) : file_(file), hash_(hash) {}

  // The next line, without its line break (the last may have none), and the offset in the file
  // where it starts; valid until the next call. False at the end of the file, or when a read
  // failed (error() says why).
  bool Next(std::string_view& line, uint64_t& offset);
  const std::string& error() const { return error_; }
  // Whether the line Next gave last ended with a line break (only the file's last may not).
  bool lineEnded() const { return lineEnded_; }

 private:
  // Reads the next block; false at the end of the file or on a failure.
  bool Fill();

  FileHandle& file_;
  Sha256* hash_;
  std::string buffer_;  // bytes of the file from `bufferOffset_`
  uint64_t bufferOffset_ = 0;
  size_t start_ = 0;    // where the next line starts in `buffer_`
  size_t scanned_ = 0;  // how far the search for its end has come
  bool ended_ = false;
  bool lineEnded_ = true;
  std::string error_;
};

}  // namespace sundae
