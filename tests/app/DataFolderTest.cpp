// The data folder while the program runs, from the outside: a stop signal ends headless play
// with everything played saved, a second program on the same folder is kept out (and no longer
// once the first is gone, however it ended), a save cut short leaves nothing behind for long,
// and a progress file the program may not read is never replaced by a fresh game.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "SundaeProgram.h"
#include "TextFiles.h"
#include "data/ProgressFile.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using sundae::ProgressFile;
using sundae::test::Program;
using sundae::test::Quoted;
using sundae::test::ReadText;
using sundae::test::RunningSundae;
using sundae::test::RunResult;
using sundae::test::Sundae;
using sundae::test::WriteText;

// The record saved in `folder`, or null when there is none that reads.
Json SavedRecord(const fs::path& folder) {
  const ProgressFile::Decoded d = ProgressFile::Decode(ReadText(ProgressFile::PathIn(folder.string())));
  return d.ok ? Json::parse(d.text, nullptr, false) : Json();
}

class DataFolderTest : public ::testing::Test {
 protected:
  fs::path tmp;
  void SetUp() override {
    ASSERT_TRUE(fs::exists(Program())) << "build the sundae program first: " << Program();
    tmp = fs::temp_directory_path() / ("sundae-datafolder-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(tmp);
    fs::create_directories(tmp / "data");
  }
  void TearDown() override { fs::remove_all(tmp); }

  fs::path data() const { return tmp / "data"; }

  // `sundae autoplay` over a long run in `folder`, running beside the test.
  std::unique_ptr<RunningSundae> StartLongRun(const fs::path& folder) {
    return std::make_unique<RunningSundae>(
        std::vector<std::string>{"--data-dir", folder.string(), "autoplay", "--levels", "1000", "--seed", "3"},
        (tmp / "first-stderr.txt").string());
  }
};

TEST_F(DataFolderTest, AStopSignalEndsTheRunWithEverythingPlayedSavedAndExitZero) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
    fs::remove_all(data());
    auto run = StartLongRun(data());
    ASSERT_TRUE(run->started());
    std::vector<Json> levels;
    std::string line;
    while (levels.size() < 3 && run->ReadLine(line)) levels.push_back(Json::parse(line));
    ASSERT_EQ(levels.size(), 3u) << ReadText(tmp / "first-stderr.txt");
    run->Signal(signal);
    // Whatever it printed after the signal was played too.
    while (run->ReadLine(line, 60)) levels.push_back(Json::parse(line));
    int endedBy = 0;
    EXPECT_EQ(run->Wait(60, &endedBy), 0) << "ended by signal " << endedBy;
    const std::string err = ReadText(tmp / "first-stderr.txt");
    EXPECT_NE(err.find(std::string("stopped by ") + (signal == SIGTERM ? "SIGTERM" : "SIGINT")), std::string::npos)
        << err;
    // The saved record holds the last level played: its number, its coins.
    const Json& last = levels.back();
    const Json record = SavedRecord(data());
    ASSERT_TRUE(record.is_object()) << "no progress saved";
    EXPECT_EQ(record["m_level"], last["level"].get<int>() + (last["won"] == true ? 1 : 0)) << last.dump();
    EXPECT_EQ(record["m_coins"], last["coins"]) << last.dump();
    EXPECT_EQ(record["m_unlockPercent"], last["unlock_percent"]) << last.dump();
  }
}

TEST_F(DataFolderTest, ASecondProgramOnTheFolderIsKeptOutUntilTheFirstIsGoneHoweverItEnded) {
  auto first = StartLongRun(data());
  std::string line;
  ASSERT_TRUE(first->ReadLine(line)) << ReadText(tmp / "first-stderr.txt");
  // A save cut short by a kill left this behind; the first program might also be saving now.
  const fs::path left = data() / "MySharedData.dat.tmp-Ab12Cd";
  WriteText(left, "half a save");

  const std::string inUse = "the data folder " + data().string() + " is in use by another sundae (process " +
                            std::to_string(first->pid()) + ")";
  const RunResult second = Sundae("--data-dir " + Quoted(data()) + " autoplay --levels 1");
  EXPECT_EQ(second.status, 1) << second.output;
  EXPECT_NE(second.output.find(inUse), std::string::npos) << second.output;
  EXPECT_TRUE(fs::exists(left)) << "only the holder of the lock tidies the folder";
  // `save write` would save over the progress that the game is about to save again.
  const RunResult write = Sundae("save write " + Quoted(data() / ProgressFile::kFileName), "echo '{\"m_level\":9}' |");
  EXPECT_EQ(write.status, 1) << write.output;
  EXPECT_NE(write.output.find(inUse), std::string::npos) << write.output;
  // Other folders are not held up: simulated players each with a folder run side by side.
  const RunResult elsewhere = Sundae("--data-dir " + Quoted(tmp / "other") + " autoplay --levels 1");
  EXPECT_EQ(elsewhere.status, 0) << elsewhere.output;

  // Killed outright, the first lets go of the folder with its process.
  first->Signal(SIGKILL);
  int endedBy = 0;
  EXPECT_EQ(first->Wait(30, &endedBy), -1);
  EXPECT_EQ(endedBy, SIGKILL);
  const RunResult next = Sundae("--data-dir " + Quoted(data()) + " autoplay --levels 1");
  EXPECT_EQ(next.status, 0) << next.output;
  EXPECT_FALSE(fs::exists(left));
  const RunResult writeNow =
      Sundae("save write " + Quoted(data() / ProgressFile::kFileName), "echo '{\"m_level\":9}' |");
  EXPECT_EQ(writeNow.status, 0) << writeNow.output;
  EXPECT_EQ(SavedRecord(data())["m_level"], 9);
}

TEST_F(DataFolderTest, TheStartRemovesOnlyTheTemporaryFilesThatAStoppedSaveLeft) {
  const fs::path outside = tmp / "outside.txt";
  WriteText(outside, "not ours");
  // Left by saves of the progress and the preferences that a kill cut short.
  const std::vector<std::string> left = {"MySharedData.dat.tmp-Ab12Cd", "Preferences.json.tmp-x9Y8z7"};
  for (const std::string& name : left) WriteText(data() / name, "half a save");
  // Not of that pattern, or not regular files: none of them is touched.
  const std::vector<std::string> kept = {
      "MySharedData.dat.tmp-abc",    "MySharedData.dat.tmp-ab_12c", ".tmp-Ab12Cd", "notes.txt",
      "MySharedData.dat.tmp-Folder", "MySharedData.dat.tmp-LinkTo"};
  for (const std::string& name : kept) {
    if (name.find("Folder") != std::string::npos)
      fs::create_directories(data() / name / "inside");
    else if (name.find("LinkTo") != std::string::npos)
      fs::create_symlink(outside, data() / name);
    else
      WriteText(data() / name, "someone's");
  }
  const RunResult r = Sundae("--data-dir " + Quoted(data()) + " autoplay --levels 1");
  ASSERT_EQ(r.status, 0) << r.output;
  for (const std::string& name : left) {
    EXPECT_FALSE(fs::exists(fs::symlink_status(data() / name))) << name;
    EXPECT_NE(r.output.find("Removed " + (data() / name).string()), std::string::npos) << r.output;
  }
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(fs::symlink_status(data() / name))) << name;
  EXPECT_TRUE(fs::exists(data() / "MySharedData.dat.tmp-Folder" / "inside"));
  EXPECT_EQ(ReadText(outside), "not ours");
}

// The player's progress (level 10, 500 coins) in a file that the program may not read: it
// runs as another user than the file's owner (as the superuser, the test runs it as "nobody").
TEST_F(DataFolderTest, AProgressFileThatCannotBeReadIsNeverReplacedByAFreshGame) {
  const std::string progress = ProgressFile::Encode(
      R"({"m_unlockedIcecreamsName":["VanillaScoop"],"m_level":10,"m_coins":500,"m_firstTimeLoadFile":false})");
  // The superuser reads every file: the program runs as "nobody" then, from copies of itself
  // and the content that "nobody" may read wherever the build is.
  const bool root = ::geteuid() == 0;
  std::string program = "'" + Program() + "'";
  if (root) {
    fs::create_directories(tmp / "bin");
    fs::copy_file(Program(), tmp / "bin" / "sundae");
    fs::copy(SUNDAE_SOURCE_DIR "/content", tmp / "content", fs::copy_options::recursive);
    program = "setpriv --reuid=65534 --regid=65534 --clear-groups " + Quoted(tmp / "bin" / "sundae") +
              " --content-dir " + Quoted(tmp / "content");
  }
  struct Case {
    const char* label;
    bool folderWritable;  // so the file can be moved aside
  };
  for (const Case& c : {Case{"moved aside", true}, Case{"left alone", false}}) {
    SCOPED_TRACE(c.label);
    const fs::path folder = tmp / c.label;
    fs::create_directories(folder);
    const fs::path file = ProgressFile::PathIn(folder.string());
    WriteText(file, progress);
    ASSERT_EQ(::chmod(file.c_str(), 0), 0);
    // A folder the program may write in is the other user's; else it is only readable.
    if (root && c.folderWritable) {
      ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    }
    if (!root && !c.folderWritable) {
      ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    }

    const RunResult r = sundae::test::RunShell("timeout 300 " + program + " --data-dir " + Quoted(folder) +
                                               " autoplay --levels 3 --seed 3");
    ::chmod(folder.c_str(), 0755);
    ::chmod(file.c_str(), 0644);
    // Where nothing can be saved, the bot stops at the first level's save and says so.
    EXPECT_EQ(r.status, c.folderWritable ? 0 : 1) << r.output;
    const std::string unreadable = "Progress file " + file.string() + " cannot be read (Permission denied)";
    EXPECT_NE(r.output.find(unreadable), std::string::npos) << r.output;
    if (c.folderWritable) {
      EXPECT_NE(r.output.find("kept as " + file.string() + ".damaged"), std::string::npos) << r.output;
      EXPECT_EQ(ReadText(file.string() + ".damaged"), progress) << "the player's progress is kept as it was";
      EXPECT_TRUE(SavedRecord(folder).is_object()) << "the run's own progress is saved beside it";
    } else {
      EXPECT_NE(r.output.find("so this run saves no progress over it"), std::string::npos) << r.output;
      EXPECT_NE(r.output.find("1 level of this run is not saved"), std::string::npos) << r.output;
      EXPECT_EQ(ReadText(file), progress) << "nothing was saved over the player's progress";
    }
    fs::remove_all(folder);
  }
}

}  // namespace
