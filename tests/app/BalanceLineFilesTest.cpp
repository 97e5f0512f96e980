// Where a balance command keeps its players' lines: a file read line by line gives every line
// with its place, whatever the block it lies across, and the file's fingerprint on the way; the
// lines spooled or found in another file read back as they were; and a file that changed since
// its lines were read (a shard run again in the middle of a merge) is refused, never mixed in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/BalanceLineFiles.h"
#include "app/LineReader.h"
#include "balance/BalancePlayer.h"
#include "balance/Sha256.h"
#include "platform/FileHandle.h"
#include "tests/TempDir.h"

namespace sundae {
namespace {

namespace fs = std::filesystem;

class BalanceLineFilesTest : public ::testing::Test {
 protected:
  void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  test::TempDir folder{"sundae-line-files"};
  fs::path dir = folder.path();
};

TEST_F(BalanceLineFilesTest, EveryLineComesWithItsPlaceAndTheFileItsFingerprint) {
  // Lines short and long (one of three blocks), empty ones, lines that end right at a block's
  // end, and a last line without its line break.
  const std::vector<std::string> lines = {"first", "",  std::string(3 << 20, 'a'), std::string((1 << 20) - 1, 'b'),
                                          "",      "x", std::string(12345, 'c'),   "last, unended"};
  std::string text;
  std::vector<uint64_t> offsets;
  for (size_t i = 0; i < lines.size(); ++i) {
    offsets.push_back(text.size());
    text += lines[i] + (i + 1 < lines.size() ? "\n" : "");
  }
  for (const bool ended : {false, true}) {
    SCOPED_TRACE(ended ? "the last line ended" : "the last line without its break");
    const std::string whole = text + (ended ? "\n" : "");
    Write(dir / "lines", whole);
    FileHandle file = FileHandle::Open((dir / "lines").string(), FileHandle::Mode::Read, FileHandle::Links::Refuse);
    ASSERT_TRUE(file.ok()) << file.error();
    Sha256 hash;
    LineReader reader(file, &hash);
    std::string_view line;
    uint64_t offset = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      SCOPED_TRACE(i);
      ASSERT_TRUE(reader.Next(line, offset));
      EXPECT_TRUE(line == lines[i]) << line.size() << " bytes";
      EXPECT_EQ(offset, offsets[i]);
      EXPECT_EQ(reader.lineEnded(), ended || i + 1 < lines.size());
    }
    EXPECT_FALSE(reader.Next(line, offset)) << "no line after the last";
    EXPECT_TRUE(reader.error().empty()) << reader.error();
    EXPECT_EQ(hash.Hex(), Sha256::Of(whole));
  }
}

TEST_F(BalanceLineFilesTest, LinesReadBackFromTheSpoolAndFromAFileUntilThatFileChanges) {
  BalanceLineFiles files;
  std::string error;
  ASSERT_TRUE(files.MakeSpool(dir.string(), error)) << error;
  BalancePlayer spooled[2];
  ASSERT_TRUE(files.Spool(spooled[0], R"({"number":1})", error)) << error;
  ASSERT_TRUE(files.Spool(spooled[1], R"({"number":2,"lines":[]})", error)) << error;

  // A shard's file, read where it is.
  const fs::path shard = dir / "players.jsonl";
  Write(shard, "one\ntwo, the second\n");
  FileHandle file = FileHandle::Open(shard.string(), FileHandle::Mode::Read, FileHandle::Links::Refuse);
  ASSERT_TRUE(file.ok()) << file.error();
  BalancePlayer second;
  second.line = {files.Add(shard.string(), file), 4, 15};

  std::string text;
  ASSERT_TRUE(files.Read(spooled[1], text, error)) << error;
  EXPECT_EQ(text, R"({"number":2,"lines":[]})");
  ASSERT_TRUE(files.Read(second, text, error)) << error;
  EXPECT_EQ(text, "two, the second");
  ASSERT_TRUE(files.Read(spooled[0], text, error)) << error;
  EXPECT_EQ(text, R"({"number":1})");

  // The shard run again: its new file takes the old one's place.
  Write(dir / "new", "one\ntwo, the other!\n");
  fs::rename(dir / "new", shard);
  BalancePlayer other = second;
  other.line.file = files.Add(shard.string(), file);  // opened before: the old file still
  EXPECT_FALSE(files.Read(other, text, error));
  EXPECT_NE(error.find(shard.string() + " changed since its players were read"), std::string::npos) << error;
  fs::remove(shard);
  EXPECT_FALSE(files.Read(second, text, error));
  EXPECT_NE(error.find(shard.string()), std::string::npos) << error;

  BalancePlayer none;
  EXPECT_FALSE(files.Read(none, text, error));
  EXPECT_NE(error.find("not kept"), std::string::npos) << error;
}

}  // namespace
}  // namespace sundae
