/*
 * Turns a text into the stream's bytes and back. Encode appends the fixed records, the length and
 * the text to one string; Decode runs a Reader over the same sequence, so the two must change
 * together. The Reader accepts only the one value that Encode writes for a fixed field, and the &&
 * chain in Decode ends the walk at the first failure.
 */
#include "data/ProgressFile.h"

#include <cstdint>
#include <cstdio>

namespace sundae {

namespace {

constexpr uint8_t kStreamHeader = 0x00;
constexpr uint8_t kTextObject = 0x06;
constexpr uint8_t kEndOfStream = 0x0B;
constexpr int32_t kRootId = 1;
constexpr int32_t kHeaderId = -1;
constexpr int32_t kMajorVersion = 1;
constexpr int32_t kMinorVersion = 0;
constexpr int32_t kTextObjectId = 1;
constexpr int kMaxLengthBytes = 5;

// The shifts fix the byte order whatever the machine's own is: 1 becomes 01 00 00 00 and -1
// becomes FF FF FF FF.
void PutInt32(std::string& out, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

std::string Hex(uint8_t b) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%02X", b);
  return buf;
}

// Walks the stream front to back; the first thing that does not fit the layout is the fault.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  bool Byte(uint8_t expected, const char* what) {
    if (pos_ >= bytes_.size())
      return Fail("the file ends here; expected " + std::string(what) + " (" + Hex(expected) + ")");
    const auto b = static_cast<uint8_t>(bytes_[pos_]);
    if (b != expected) return Fail("expected " + std::string(what) + " (" + Hex(expected) + "), found " + Hex(b));
    ++pos_;
    return true;
  }

  bool Int32(int32_t expected, const char* what) {
    // pos_ never passes the end of the bytes, so this subtraction cannot wrap below zero.
    if (bytes_.size() - pos_ < 4)
      return Fail("the file ends inside the " + std::string(what) + "; expected 4 bytes holding " +
                  std::to_string(expected));
    uint32_t u = 0;
    // The inner cast to uint8_t matters: a char of 0xFF can be negative, and its sign bits would
    // spill into the higher bytes.
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(static_cast<uint8_t>(bytes_[pos_ + i])) << (8 * i);
    const auto v = static_cast<int32_t>(u);
    if (v != expected)
      return Fail("expected " + std::string(what) + " " + std::to_string(expected) + ", found " + std::to_string(v));
    pos_ += 4;
    return true;
  }

  // The text length: 7 bits per byte, low group first, top bit set on all but the last byte.
  bool Length(size_t& length) {
    // Each failure below puts pos_ back here, so the fault's offset names the first length byte,
    // not the place where reading stopped.
    const size_t start = pos_;
    uint64_t value = 0;
    for (int i = 0; i < kMaxLengthBytes; ++i) {
      if (pos_ >= bytes_.size()) {
        pos_ = start;
        return Fail("the file ends inside the text length; expected 1 to 5 length bytes");
      }
      const auto b = static_cast<uint8_t>(bytes_[pos_++]);
      // Bytes AC 02 give 44 + (2 << 7) = 300. Five groups carry up to 35 bits, hence the 64-bit
      // sum.
      value |= static_cast<uint64_t>(b & 0x7F) << (7 * i);
      if (!(b & 0x80)) {
        if (value > 0x7FFFFFFFu) {
          pos_ = start;
          return Fail("text length " + std::to_string(value) + " is beyond the largest length (2147483647)");
        }
        length = static_cast<size_t>(value);
        return true;
      }
    }
    pos_ = start;
    return Fail("the text length runs past 5 bytes; expected its fifth byte to be the last");
  }

  bool Text(size_t length, std::string& text) {
    const size_t left = bytes_.size() - pos_;
    if (left < length)
      return Fail("the file ends inside the text; expected " + std::to_string(length) + " bytes, found " +
                  std::to_string(left));
    text.assign(bytes_.data() + pos_, length);
    pos_ += length;
    return true;
  }

  size_t pos() const { return pos_; }
  const ProgressFile::Fault& fault() const { return fault_; }

 private:
  bool Fail(std::string what) {
    fault_.offset = pos_;
    fault_.what = std::move(what);
    return false;
  }

  std::string_view bytes_;
  size_t pos_ = 0;
  ProgressFile::Fault fault_;
};

}  // namespace

std::string ProgressFile::Encode(std::string_view text) {
  std::string out;
  // 28 covers all but the text at its largest: 17 bytes of header, 5 of text object record and id,
  // up to 5 of length and 1 end byte.
  out.reserve(text.size() + 28);
  out.push_back(static_cast<char>(kStreamHeader));
  PutInt32(out, kRootId);
  PutInt32(out, kHeaderId);
  PutInt32(out, kMajorVersion);
  PutInt32(out, kMinorVersion);
  out.push_back(static_cast<char>(kTextObject));
  PutInt32(out, kTextObjectId);
  uint64_t n = text.size();
  // The body runs at least once, so an empty text still gets its length byte, 00. A length of 300
  // gives AC (0x2C with the top bit set), then 02.
  do {
    uint8_t b = n & 0x7F;
    n >>= 7;
    if (n) b |= 0x80;
    out.push_back(static_cast<char>(b));
  } while (n);
  out.append(text);
  out.push_back(static_cast<char>(kEndOfStream));
  return out;
}

ProgressFile::Decoded ProgressFile::Decode(std::string_view bytes) {
  Decoded d;
  Reader r(bytes);
  size_t length = 0;
  const bool ok = r.Byte(kStreamHeader, "the stream header record") && r.Int32(kRootId, "root object id") &&
                  r.Int32(kHeaderId, "header id") && r.Int32(kMajorVersion, "major version") &&
                  r.Int32(kMinorVersion, "minor version") && r.Byte(kTextObject, "a text object record") &&
                  r.Int32(kTextObjectId, "text object id") && r.Length(length);
  if (ok) d.textOffset = r.pos();
  if (!ok || !r.Text(length, d.text) || !r.Byte(kEndOfStream, "the end of stream record")) {
    // When only the end record is wrong, Text has already filled d.text; a failed decode must not
    // hand it out.
    d.text.clear();
    d.fault = r.fault();
    return d;
  }
  d.ok = true;
  return d;
}

}  // namespace sundae
