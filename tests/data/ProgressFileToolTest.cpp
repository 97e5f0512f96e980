// `save dump` and `save write`: a written file is exactly the layout, dump gives its text back,
// and anything else is refused with a message.
#include <filesystem>
#include <sstream>

#include "DataFixture.h"
#include "data/ProgressFileTool.h"
#include "tests/NotAFile.h"

namespace sundae::test {
namespace {

// GoogleTest builds a new fixture for every test, so each one works in a folder of its own. Path()
// only names a file there; a test that needs one to be replaced or kept has to write it first.
class ProgressFileToolTest : public ::testing::Test {
 protected:
  std::string Path() const { return dir.path() + "/MySharedData.dat"; }
  TempDir dir;
};

TEST_F(ProgressFileToolTest, WriteGivesTheLayoutByteForByteAndDumpGivesTheTextBack) {
  const std::string text =
      R"({"m_unlockedIcecreamsName":["Vanilla","Fraise \"des bois\""],"m_level":3,"m_noAds":false})";
  // The padding must not reach the file: the expected bytes below hold the bare text, which is
  // compact already and has to come through unchanged.
  std::istringstream in("  " + text + "\n");
  std::ostringstream err;
  ASSERT_EQ(ProgressFileTool::Write(Path(), in, err), 0) << err.str();

  // Built by hand from the layout table.
  std::string expected("\x00\x01\x00\x00\x00\xFF\xFF\xFF\xFF\x01\x00\x00\x00\x00\x00\x00\x00\x06\x01\x00\x00\x00", 22);
  // The text is 89 bytes, so its length is the single byte 0x59. A sample of 128 bytes or more
  // would need a longer length prefix, and this cast would build the wrong expectation.
  expected += static_cast<char>(text.size());  // below 128: one length byte
  expected += text;
  expected += '\x0B';
  EXPECT_EQ(ReadBytes(Path()), expected);

  std::ostringstream out;
  ASSERT_EQ(ProgressFileTool::Dump(Path(), out, err), 0) << err.str();
  EXPECT_EQ(out.str(), text + "\n");
}

TEST_F(ProgressFileToolTest, WriteRefusesAnythingButAJsonObjectAndKeepsTheOldFile) {
  WriteBytes(Path(), "old");
  // The last input begins with a complete object, so it is refused only if reading goes on past
  // the first whole value.
  for (const char* input : {"", "[1,2]", "\"text\"", "{\"a\":", "{} []"}) {
    std::istringstream in(input);
    std::ostringstream err;
    EXPECT_EQ(ProgressFileTool::Write(Path(), in, err), 1) << input;
    EXPECT_NE(err.str().find("standard input is not a progress record"), std::string::npos) << err.str();
    EXPECT_EQ(ReadBytes(Path()), "old");
  }
  // The input is valid this time, which leaves the path as the only thing that can fail.
  std::istringstream in("{}");
  std::ostringstream err;
  EXPECT_EQ(ProgressFileTool::Write(dir.path() + "/no/such/folder/f.dat", in, err), 1);
  EXPECT_NE(err.str().find("cannot write"), std::string::npos) << err.str();
}

TEST_F(ProgressFileToolTest, WriteRefusesStoredKeysOfTheWrongTypeNamingEach) {
  WriteBytes(Path(), "old");
  // Both bad keys must be reported in one run, while the well-typed m_coins stays out of the
  // message.
  std::istringstream in(R"({"m_level":"3","m_coins":12,"m_noAds":0,"m_shoeSize":"any"})");
  std::ostringstream err;
  EXPECT_EQ(ProgressFileTool::Write(Path(), in, err), 1);
  EXPECT_NE(err.str().find(R"(key "m_level" holds string)"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find(R"(key "m_noAds" holds number)"), std::string::npos) << err.str();
  EXPECT_EQ(err.str().find("m_coins"), std::string::npos) << err.str();
  EXPECT_EQ(ReadBytes(Path()), "old");

  // Keys the game does not store may hold anything.
  std::istringstream fine(R"({"m_level":3,"m_shoeSize":"any"})");
  EXPECT_EQ(ProgressFileTool::Write(Path(), fine, err), 0);
}

TEST_F(ProgressFileToolTest, WriteReplacesOnlyARegularFileOrNothingAndNeverWritesThroughALink) {
  namespace fs = std::filesystem;
  const fs::path outside = dir.path() + "/outside";
  for (const NotAFile& occupant : NotAFiles()) {
    SCOPED_TRACE(occupant.label);
    // remove_all deletes a link itself and not what it points to, so the target outside needs a
    // call of its own before the next occupant is made.
    fs::remove_all(Path());
    fs::remove_all(outside);
    if (!occupant.make(Path(), outside)) continue;  // a device needs the superuser
    std::istringstream in(R"({"m_level":9})");
    std::ostringstream err;
    EXPECT_EQ(ProgressFileTool::Write(Path(), in, err), 1);
    EXPECT_NE(err.str().find("cannot write " + Path() + ": it is a"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find(occupant.says), std::string::npos) << err.str();
    // symlink_status looks at the link; status would follow it and report the type of the target.
    EXPECT_EQ(fs::symlink_status(Path()).type(), occupant.type) << "left as it was";
    if (fs::exists(OutsideFile(outside))) {
      EXPECT_EQ(ReadBytes(OutsideFile(outside)), kOutsideText);
    }
  }
}

TEST_F(ProgressFileToolTest, WriteStopsReadingPastTheLargestRecordAndSaysSo) {
  // As `save write F < /dev/zero`, but with an end, so the old way of reading it all ends too.
  std::istringstream in(std::string(ProgressFileTool::kMaxInputBytes + 4096, '\0'));
  std::ostringstream err;
  EXPECT_EQ(ProgressFileTool::Write(Path(), in, err), 1);
  EXPECT_EQ(err.str(),
            "standard input holds more than 16 MiB, far more than any progress record; nothing is written to " +
                Path() + "\n");
  EXPECT_FALSE(std::filesystem::exists(Path()));
  // A record just under the limit is read whole.
  std::istringstream large(R"({"m_level":3,"m_notes":")" + std::string(ProgressFileTool::kMaxInputBytes - 64, 'a') +
                           "\"}");
  std::ostringstream err2;
  // The wrapping adds 26 bytes to the kMaxInputBytes - 64 letters, which puts the input 38 bytes
  // under the limit.
  EXPECT_EQ(ProgressFileTool::Write(Path(), large, err2), 0) << err2.str();
}

TEST_F(ProgressFileToolTest, DumpNamesTheOffsetAndTheFault) {
  std::string cut = ProgressFile::Encode("{\"m_level\":2}");
  // Dropping the last byte takes away just the end record. The text before it is whole, yet dump
  // must print none of it, and the offset named is the length of the cut file, where the missing
  // byte belonged.
  cut.pop_back();
  WriteBytes(Path(), cut);
  std::ostringstream out, err;
  EXPECT_EQ(ProgressFileTool::Dump(Path(), out, err), 1);
  EXPECT_TRUE(out.str().empty());
  EXPECT_EQ(err.str(), Path() + " is not a progress file: at offset " + std::to_string(cut.size()) +
                           ": the file ends here; expected the end of stream record (0x0B)\n");
  std::ostringstream err2;
  EXPECT_EQ(ProgressFileTool::Dump(dir.path() + "/none.dat", out, err2), 1);
  EXPECT_NE(err2.str().find("no such file"), std::string::npos);
}

}  // namespace
}  // namespace sundae::test
