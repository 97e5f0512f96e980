// The watch that tells the page when to copy the data folder to the browser's storage: every
// save counts, even one that leaves the file's size and time as they were.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/SafeFile.h"
#include "web/DataFolderWatch.h"

namespace sundae {
namespace {

namespace fs = std::filesystem;

class DataFolderWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("sundae-watch-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  void Save(const fs::path& file, const std::string& text) {
    std::string error;
    ASSERT_TRUE(SafeFile::WriteAtomically(file.string(), text, error)) << error;
  }
  fs::path dir;
};

TEST_F(DataFolderWatchTest, NoticesEverySaveOnceAndNothingElse) {
  Save(dir / "progress.dat", "level 1");
  DataFolderWatch watch(dir.string());
  EXPECT_FALSE(watch.Changed()) << "what was there at the start counts as stored";

  Save(dir / "progress.dat", "level 2");  // same size, likely the same time stamp
  EXPECT_TRUE(watch.Changed());
  EXPECT_FALSE(watch.Changed());

  Save(dir / "progress.dat", "level 2");  // the same bytes again are still a save
  EXPECT_TRUE(watch.Changed());

  fs::create_directories(dir / "screenshots");
  EXPECT_TRUE(watch.Changed());
  { std::ofstream(dir / "screenshots" / "a.png") << "png"; }
  EXPECT_TRUE(watch.Changed());
  { std::ofstream(dir / "analytics.jsonl", std::ios::app) << "{}\n"; }
  EXPECT_TRUE(watch.Changed());

  fs::remove(dir / "progress.dat");
  EXPECT_TRUE(watch.Changed());
  EXPECT_FALSE(watch.Changed());
}

TEST_F(DataFolderWatchTest, AFolderThatIsNotThereYetIsWatchedFromItsStart) {
  DataFolderWatch watch((dir / "later").string());
  EXPECT_FALSE(watch.Changed());
  fs::create_directories(dir / "later");
  Save(dir / "later" / "prefs.json", "{}");
  EXPECT_TRUE(watch.Changed());
}

}  // namespace
}  // namespace sundae
