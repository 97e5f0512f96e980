// The content folder's watch, through inotify and through its polling fallback alike: a file
// written, replaced as editors save (a new file renamed over the old), removed, or arriving in
// a new folder is reported once, by its path in the folder; other files are not.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ContentTestTypes.h"
#include "platform/content/ContentFolderWatch.h"

namespace sundae::test {
namespace {

namespace fs = std::filesystem;
using Mode = ContentFolderWatch::Mode;

class ContentFolderWatchTest : public ::testing::TestWithParam<Mode> {
 protected:
  void SetUp() override {
    dir.Write("templates/A.json", R"({"name": "A"})");
    dir.Write("assets/b.json", R"({"assets": []})");
    watch = std::make_unique<ContentFolderWatch>(dir.path(), GetParam(), 0.02);
  }

  // The changes reported until `want` is among them (or a generous while has passed).
  std::set<std::string> ChangesUntil(const std::string& want) {
    std::set<std::string> seen;
    for (int i = 0; i < 1000 && !seen.count(want); ++i) {
      for (const std::string& f : watch->Changes()) seen.insert(f);
      if (!seen.count(want)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return seen;
  }
  // What comes in a little while after the last change was seen (it should be nothing).
  std::set<std::string> Straggling() {
    std::set<std::string> seen;
    for (int i = 0; i < 10; ++i) {
      for (const std::string& f : watch->Changes()) seen.insert(f);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return seen;
  }

  TempContentDir dir;
  std::unique_ptr<ContentFolderWatch> watch;
};

TEST_P(ContentFolderWatchTest, StartsInTheModeAsked) {
  EXPECT_EQ(watch->mode(), GetParam()) << "inotify is there on Linux";
  EXPECT_TRUE(watch->Changes().empty());
}

TEST_P(ContentFolderWatchTest, AWrittenFileIsReportedOnceByItsPathInTheFolder) {
  dir.Write("templates/A.json", R"({"name": "A", "layer": 3})");
  EXPECT_EQ(ChangesUntil("templates/A.json"), std::set<std::string>{"templates/A.json"});
  EXPECT_TRUE(Straggling().empty());
}

TEST_P(ContentFolderWatchTest, AnEditorsSaveByRenamingANewFileOverTheOldIsReported) {
  const fs::path side = fs::path(dir.path()) / "assets" / ".b.json.swp";
  std::ofstream(side) << R"({"assets": [], "x": 1})";
  fs::rename(side, fs::path(dir.path()) / "assets" / "b.json");
  EXPECT_EQ(ChangesUntil("assets/b.json"), std::set<std::string>{"assets/b.json"}) << "the swap file is no content";
}

TEST_P(ContentFolderWatchTest, RemovedFilesAndFilesInANewFolderAreReported) {
  fs::remove(fs::path(dir.path()) / "templates" / "A.json");
  EXPECT_TRUE(ChangesUntil("templates/A.json").count("templates/A.json"));
  dir.Write("templates/New/Deep/C.json", R"({"name": "C"})");
  EXPECT_TRUE(ChangesUntil("templates/New/Deep/C.json").count("templates/New/Deep/C.json"));
  // The new folder is watched from now on.
  dir.Write("templates/New/Deep/C.json", R"({"name": "C", "layer": 1})");
  EXPECT_TRUE(ChangesUntil("templates/New/Deep/C.json").count("templates/New/Deep/C.json"));
}

TEST_P(ContentFolderWatchTest, FilesThatAreNotContentAreNotReported) {
  dir.Write("sounds/pop.wav", "RIFF");
  dir.Write("README.md", "notes");
  dir.Write("templates/A.json", R"({"name": "A", "layer": 4})");  // a marker that comes after them
  EXPECT_EQ(ChangesUntil("templates/A.json"), std::set<std::string>{"templates/A.json"});
}

INSTANTIATE_TEST_SUITE_P(BothWays, ContentFolderWatchTest, ::testing::Values(Mode::Notify, Mode::Poll),
                         [](const auto& info) { return info.param == Mode::Notify ? "Notify" : "Poll"; });

}  // namespace
}  // namespace sundae::test
