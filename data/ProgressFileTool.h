#pragma once
// What `sundae save dump` and `sundae save write` do, apart from the command line itself.
#include <cstddef>
#include <iosfwd>
#include <string>

namespace sundae {

class ProgressFileTool {
 public:
  // Prints the text stored in the progress file at `path` (and a line break) to `out`.
  // Returns 0, or 1 with a message naming the file, the offset and the fault on `err`.
  static int Dump(const std::string& path, std::ostream& out, std::ostream& err);
  // Standard input larger than this is refused before it is read to its end.
  static constexpr size_t kMaxInputBytes = size_t{16} << 20;

  // Reads one JSON object from `in` and writes it compactly, as a complete progress file, to
  // `path` (atomically; only over a regular file or nothing, never through a link). Returns
  // 0, or 1 with a message on `err` for anything else, also for an object whose stored keys
  // hold values of the wrong type (each such key is named) and for input past kMaxInputBytes.
  // In a data folder that a game is playing with (it holds the folder's lock), nothing is
  // written: the game would save its own progress over the file, or lose it to the file.
  static int Write(const std::string& path, std::istream& in, std::ostream& err);
};

}  // namespace sundae
