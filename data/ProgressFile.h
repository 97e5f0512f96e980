#pragma once
// The byte layout of the progress file: a binary-serialisation stream (MS-NRBF) holding one
// text object, the progress record as JSON.
//
//   offset 0   0x00 stream header, root id 1, header id -1, major version 1, minor version 0
//   offset 17  0x06 text object, object id 1
//   offset 22  text length in bytes, 7 bits per byte, low group first (1 to 5 bytes)
//   then       the UTF-8 text, then 0x0B end of stream
//
// All integers are little-endian. Reading stops at the end record; what follows is ignored.
#include <cstddef>
#include <string>
#include <string_view>

namespace sundae {

class ProgressFile {
 public:
  static constexpr const char* kFileName = "MySharedData.dat";
  // The progress file of a persistent data folder.
  static std::string PathIn(const std::string& folder) { return folder + "/" + kFileName; }

  // Where and why a stream is not of the layout.
  struct Fault {
    size_t offset = 0;
    std::string what;
    std::string Describe() const { return "at offset " + std::to_string(offset) + ": " + what; }
  };

  struct Decoded {
    bool ok = false;
    std::string text;       // the stored text when ok
    size_t textOffset = 0;  // where the text starts in the stream
    Fault fault;            // why not, when !ok
  };

  // The complete stream for `text` (which should be UTF-8).
  static std::string Encode(std::string_view text);
  // Never throws; anything that is not a stream of the layout gives a fault.
  static Decoded Decode(std::string_view bytes);
};

}  // namespace sundae
