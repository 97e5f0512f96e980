// Whole-file writes of the data folder: only a regular file or nothing is replaced, never what
// else stands in its place (elsewhere the entry is replaced, never written through); the start removes only the
// temporary files of the game's own files; a full disk takes room only from the files that may give it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "platform/DataFolderFiles.h"
#include "platform/SafeFile.h"
#include "tests/NotAFile.h"

namespace sundae::test {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SafeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("sundae-safefile-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(folder());
  }
  void TearDown() override { fs::remove_all(root); }
  fs::path folder() const { return root / "data"; }
  fs::path outside() const { return root / "outside"; }
  size_t Entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(folder()), {})); }

  fs::path root;
};

TEST_F(SafeFileTest, WritesOnlyOverARegularFileOrNothing) {
  const fs::path file = folder() / "progress.dat";
  std::string error;
  constexpr SafeFile::Over kOnlyAFile = SafeFile::Over::RegularFileOnly;
  ASSERT_TRUE(SafeFile::WriteAtomically(file.string(), "first", error, kOnlyAFile)) << error;
  ASSERT_TRUE(SafeFile::WriteAtomically(file.string(), "second", error, kOnlyAFile)) << error;
  EXPECT_EQ(Read(file), "second");
  for (const NotAFile& occupant : NotAFiles()) {
    SCOPED_TRACE(occupant.label);
    fs::remove_all(folder());
    fs::remove_all(outside());
    fs::create_directories(folder());
    if (!occupant.make(file, outside())) {
      std::cout << "skipped " << occupant.label << ": this machine does not let the test make one\n";
      continue;
    }
    error.clear();
    int systemError = -1;
    EXPECT_FALSE(
        SafeFile::WriteAtomically(file.string(), "over it", error, SafeFile::Over::RegularFileOnly, &systemError));
    EXPECT_NE(error.find(occupant.says), std::string::npos) << error;
    EXPECT_NE(error.find("only a regular file is written over"), std::string::npos) << error;
    EXPECT_EQ(systemError, 0) << "the refusal is the game's own";
    EXPECT_EQ(fs::symlink_status(file).type(), occupant.type) << "left as it was";
    EXPECT_EQ(Entries(), 1u) << "no temporary file is left beside it";
    if (fs::exists(OutsideFile(outside()))) {
      EXPECT_EQ(Read(OutsideFile(outside())), kOutsideText);
    }
    // Where any entry may be replaced, a link is replaced, and what it led to is not touched.
    if (occupant.type == fs::file_type::symlink) {
      EXPECT_TRUE(SafeFile::WriteAtomically(file.string(), "over it", error)) << error;
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
      EXPECT_EQ(Read(file), "over it");
      if (fs::exists(OutsideFile(outside()))) {
        EXPECT_EQ(Read(OutsideFile(outside())), kOutsideText);
      }
    }
  }
}

TEST_F(SafeFileTest, TheStartRemovesOnlyTheTemporaryFilesOfTheFilesItNames) {
  const std::vector<std::string> removed = {"MySharedData.dat.tmp-Ab12Cd", "Preferences.json.tmp-x9Y8z7"};
  // A player's files, whatever their names, and temporaries of files the game does not write.
  const std::vector<std::string> kept = {
      "notes.tmp-backup",           "MySharedData.dat.tmp-abc",        "MySharedData.dat.tmp-ab_12c",
      "analytics.jsonl.tmp-Ab12Cd", "MySharedData.dat.tmp-Ab12Cd.txt", ".tmp-Ab12Cd"};
  for (const auto& name : removed) std::ofstream(folder() / name) << "half a save";
  for (const auto& name : kept) std::ofstream(folder() / name) << "someone's";
  const auto gone = SafeFile::RemoveLeftTemporaries(folder().string(), {"MySharedData.dat", "Preferences.json"});
  EXPECT_EQ(gone.size(), removed.size());
  for (const auto& name : removed) EXPECT_FALSE(fs::exists(folder() / name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(fs::exists(folder() / name)) << name;
}

TEST_F(SafeFileTest, RoomForASaveComesOnlyFromTheFilesThatMayGiveIt) {
  const std::vector<std::string>& expendable = DataFolderFiles::Expendable();
  ASSERT_FALSE(expendable.empty()) << "the local analytics declare their files";
  for (const auto& name : expendable) std::ofstream(folder() / name) << "events";
  std::ofstream(folder() / "MySharedData.dat") << "progress";
  EXPECT_EQ(DataFolderFiles::FreeRoom(folder().string()).size(), expendable.size());
  EXPECT_EQ(Entries(), 1u) << "only the progress is left";
  // What is not a regular file of those names is not theirs to give.
  for (const NotAFile& occupant : NotAFiles()) {
    SCOPED_TRACE(occupant.label);
    fs::remove_all(outside());
    const fs::path place = folder() / expendable.front();
    fs::remove_all(place);
    if (!occupant.make(place, outside())) continue;
    EXPECT_TRUE(DataFolderFiles::FreeRoom(folder().string()).empty());
    EXPECT_EQ(fs::symlink_status(place).type(), occupant.type);
    if (fs::exists(OutsideFile(outside()))) {
      EXPECT_EQ(Read(OutsideFile(outside())), kOutsideText);
    }
    fs::remove_all(place);
  }
}

}  // namespace
}  // namespace sundae::test
