// The progress file's byte layout: exact bytes, the length prefix, and clean faults for every
// cut and damaged stream.
#include <gtest/gtest.h>

#include <string>

#include "data/ProgressFile.h"

namespace sundae::test {
namespace {

// The layout built by hand, field by field, with a length prefix given as bytes.
std::string HandBuilt(const std::string& lengthBytes, const std::string& text) {
  std::string s;
  // The NUL has to be appended as a char, because "\x00" taken as a C string is empty and would
  // add nothing.
  s += '\x00';                              // stream header
  // The explicit length keeps the zero bytes, which would otherwise end the literal after its
  // first byte. Numbers are stored lowest byte first.
  s += std::string("\x01\x00\x00\x00", 4);  // root object id 1
  s += std::string("\xFF\xFF\xFF\xFF", 4);  // header id -1
  s += std::string("\x01\x00\x00\x00", 4);  // major version 1
  s += std::string("\x00\x00\x00\x00", 4);  // minor version 0
  s += '\x06';                              // text object
  s += std::string("\x01\x00\x00\x00", 4);  // object id 1
  // These bytes start at offset 22 and are taken as given, so a caller can pass a prefix that does
  // not match the text.
  s += lengthBytes;
  s += text;
  s += '\x0B';  // end of stream
  return s;
}

TEST(ProgressFileTest, EncodesTheLayoutByteForByte) {
  // The è takes two bytes in UTF-8, so the text is 43 bytes long and the prefix must count bytes,
  // not letters.
  const std::string text = R"({"m_level":3,"m_toUnlockDataName":"Crème"})";
  const std::string bytes = ProgressFile::Encode(text);
  EXPECT_EQ(bytes, HandBuilt(std::string(1, static_cast<char>(text.size())), text));
  const auto d = ProgressFile::Decode(bytes);
  ASSERT_TRUE(d.ok) << d.fault.Describe();
  EXPECT_EQ(d.text, text);
  EXPECT_EQ(d.textOffset, 23u);
}

// Each prefix byte carries seven bits of the length, lowest first, and its top bit says that
// another byte follows. For 300 the low seven bits are 0x2C, stored as 0xAC, and 300 >> 7 leaves
// 0x02. Most cases sit beside a point where the prefix grows by a byte.
TEST(ProgressFileTest, LengthPrefixTakesSevenBitsPerByte) {
  struct Case {
    size_t length;
    std::string prefix;
  };
  const Case cases[] = {
      {0, std::string(1, '\x00')},
      {127, "\x7F"},
      {128, "\x80\x01"},
      {300, "\xAC\x02"},
      {16383, "\xFF\x7F"},
      {16384, "\x80\x80\x01"},
      {2097152, "\x80\x80\x80\x01"},
      {268435456, "\x80\x80\x80\x80\x01"},
  };
  for (const Case& c : cases) {
    if (c.length > 20'000'000) {
      // Too large to build here: check the decoder on the prefix alone (the text is missing).
      const auto d = ProgressFile::Decode(HandBuilt(c.prefix, ""));
      EXPECT_FALSE(d.ok);
      // The fault is placed where the text should begin, which is 22 + 5 = 27 for the five-byte
      // prefix.
      EXPECT_EQ(d.fault.offset, 22u + c.prefix.size()) << c.length;
      EXPECT_NE(d.fault.what.find("expected " + std::to_string(c.length) + " bytes"), std::string::npos)
          << d.fault.what;
      continue;
    }
    const std::string text(c.length, 'x');
    const std::string bytes = ProgressFile::Encode(text);
    EXPECT_EQ(bytes.substr(22, c.prefix.size()), c.prefix) << c.length;
    EXPECT_EQ(bytes.size(), 22 + c.prefix.size() + c.length + 1) << c.length;
    const auto d = ProgressFile::Decode(bytes);
    ASSERT_TRUE(d.ok) << c.length << ": " << d.fault.Describe();
    EXPECT_EQ(d.text.size(), c.length);
  }
}

TEST(ProgressFileTest, ReadingStopsAtTheEndRecord) {
  const std::string older = R"({"m_level":12,"m_coins":99999})";
  const std::string newer = R"({"m_level":1})";
  // A shorter stream written over a longer one, as an in-place overwrite would leave it.
  std::string bytes = ProgressFile::Encode(older);
  const std::string fresh = ProgressFile::Encode(newer);
  // The overwrite keeps the old size: 37 new bytes replace the first of 54, and 17 stale ones stay
  // behind the new end record. Decoding has to ignore them.
  bytes.replace(0, fresh.size(), fresh);
  const auto d = ProgressFile::Decode(bytes);
  ASSERT_TRUE(d.ok) << d.fault.Describe();
  EXPECT_EQ(d.text, newer);
}

TEST(ProgressFileTest, NamesTheOffsetAndWhatWasExpected) {
  // The stream is 26 bytes long, with the length at 22, the braces at 23 and 24 and the end record
  // at 25.
  const std::string good = ProgressFile::Encode("{}");
  struct Case {
    const char* label;
    std::string bytes;
    size_t offset;
    const char* fragment;
  };
  auto with = [&](size_t at, char b) {
    std::string s = good;
    s[at] = b;
    return s;
  };
  // Offsets give the start of the field at fault, not the byte where reading stopped: a cut after
  // three bytes reports 1, where the root id begins. A length of 5 reports 23, as only three bytes
  // remain from there.
  const Case cases[] = {
      {"empty file", "", 0, "expected the stream header record (0x00)"},
      {"other header", with(0, '\x01'), 0, "found 0x01"},
      {"root id", with(1, '\x02'), 1, "expected root object id 1, found 2"},
      {"header id", with(5, '\x00'), 5, "header id -1"},
      {"major version", with(9, '\x02'), 9, "major version 1"},
      {"minor version", with(13, '\x01'), 13, "minor version 0"},
      {"not a text", with(17, '\x0A'), 17, "expected a text object record (0x06), found 0x0A"},
      {"object id", with(18, '\x05'), 18, "text object id 1"},
      {"text runs past the file", with(22, '\x05'), 23, "expected 5 bytes, found 3"},
      {"no end record", with(25, '\x0C'), 25, "expected the end of stream record (0x0B), found 0x0C"},
      {"cut in an id", good.substr(0, 3), 1, "ends inside the root object id"},
      {"cut before the length", good.substr(0, 22), 22, "ends inside the text length"},
      {"cut before the end", good.substr(0, 25), 25, "the file ends here; expected the end of stream record"},
      {"six length bytes", HandBuilt("\x80\x80\x80\x80\x80\x01", ""), 22, "runs past 5 bytes"},
      {"length beyond 31 bits", HandBuilt("\xFF\xFF\xFF\xFF\x0F", ""), 22, "beyond the largest length"},
  };
  for (const Case& c : cases) {
    const auto d = ProgressFile::Decode(c.bytes);
    EXPECT_FALSE(d.ok) << c.label;
    EXPECT_EQ(d.fault.offset, c.offset) << c.label << ": " << d.fault.what;
    EXPECT_NE(d.fault.what.find(c.fragment), std::string::npos) << c.label << ": " << d.fault.what;
    // A failed decode must hand back no partial text.
    EXPECT_TRUE(d.text.empty()) << c.label;
  }
}

TEST(ProgressFileTest, EveryCutAndEveryFlippedByteGivesACleanAnswer) {
  const std::string text = R"({"m_unlockedIcecreamsName":["Vanilla","Chocolate"],"m_level":4,"m_noAds":false})";
  const std::string good = ProgressFile::Encode(text);
  for (size_t cut = 0; cut < good.size(); ++cut) {
    const auto d = ProgressFile::Decode(good.substr(0, cut));
    EXPECT_FALSE(d.ok) << "cut at " << cut;
    EXPECT_LE(d.fault.offset, cut) << "cut at " << cut;
    EXPECT_FALSE(d.fault.what.empty());
  }
  for (size_t at = 0; at < good.size(); ++at) {
    // The masks flip the lowest bit, the highest bit and the whole byte. On the length byte 0x4F,
    // mask 0x01 gives 78, so the closing brace is found where the end record belongs, while 0x80
    // sets the continuation bit and pulls the first text byte into the length.
    for (int mask : {0x01, 0x80, 0xFF}) {
      std::string bad = good;
      bad[at] = static_cast<char>(bad[at] ^ mask);
      const auto d = ProgressFile::Decode(bad);
      const bool inText = at >= 23 && at < 23 + text.size();
      // A change inside the text still leaves a valid stream (the text reader judges it);
      // anything else is a fault that points into the file.
      if (inText) {
        EXPECT_TRUE(d.ok) << "flip at " << at;
      } else {
        EXPECT_FALSE(d.ok) << "flip at " << at << " outside the text was accepted";
        EXPECT_LE(d.fault.offset, bad.size()) << "flip at " << at;
        EXPECT_FALSE(d.fault.what.empty());
      }
    }
  }
}

}  // namespace
}  // namespace sundae::test
