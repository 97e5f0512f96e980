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

  // The program as a shell command, run by a user who owns none of the test's files. The
  // superuser reads and writes every file: the program runs as "nobody" then, from copies of
  // itself and the content that "nobody" may read wherever the build is.
  std::string ProgramOfAnotherUser() {
    if (::geteuid() != 0) return Quoted(Program());
    if (!fs::exists(tmp / "bin" / "sundae")) {
      fs::create_directories(tmp / "bin");
      fs::copy_file(Program(), tmp / "bin" / "sundae");
      fs::copy(SUNDAE_SOURCE_DIR "/content", tmp / "content", fs::copy_options::recursive);
    }
    return "setpriv --reuid=65534 --regid=65534 --clear-groups " + Quoted(tmp / "bin" / "sundae") + " --content-dir " +
           Quoted(tmp / "content");
  }

  // `sundae autoplay` over a long run in `folder`, running beside the test.
  std::unique_ptr<RunningSundae> StartLongRun(const fs::path& folder) {
    return std::make_unique<RunningSundae>(
        std::vector<std::string>{"--data-dir", folder.string(), "autoplay", "--levels", "1000", "--seed", "3"},
        (tmp / "first-stderr.txt").string());
  }
};

TEST_F(DataFolderTest, AStopSignalEndsTheRunWithEverythingPlayedSavedAndExitZero) {
  // SIGHUP: the terminal was closed; SIGQUIT: its quit key was pressed.
  const std::pair<int, const char*> signals[] = {
      {SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}, {SIGQUIT, "SIGQUIT"}};
  for (const auto& [signal, name] : signals) {
    SCOPED_TRACE(name);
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
    EXPECT_NE(err.find(std::string("stopped by ") + name), std::string::npos) << err;
    // The saved record holds the last level played: its number, its coins. A level whose end
    // (the win paid and saved) fell between its last frame and the stop, on a machine slow
    // enough, has no line yet: then the record is that one level further on.
    const Json& last = levels.back();
    const Json record = SavedRecord(data());
    ASSERT_TRUE(record.is_object()) << "no progress saved";
    const int level = last["level"].get<int>() + (last["won"] == true ? 1 : 0);
    if (record["m_level"] == level + 1) {
      EXPECT_GE(record["m_coins"].get<int>(), last["coins"].get<int>()) << last.dump() << " " << record.dump();
    } else {
      EXPECT_EQ(record["m_level"], level) << last.dump();
      EXPECT_EQ(record["m_coins"], last["coins"]) << last.dump();
      EXPECT_EQ(record["m_unlockPercent"], last["unlock_percent"]) << last.dump();
    }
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
  // Nor is a player's file that only looks like one, nor a temporary of a file the game does
  // not write whole.
  const std::vector<std::string> kept = {
      "MySharedData.dat.tmp-abc",    "MySharedData.dat.tmp-ab_12c", ".tmp-Ab12Cd",      "notes.txt",
      "MySharedData.dat.tmp-Folder", "MySharedData.dat.tmp-LinkTo", "notes.tmp-backup", "analytics.jsonl.tmp-Ab12Cd"};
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
  const bool root = ::geteuid() == 0;
  const std::string program = ProgramOfAnotherUser();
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

// ---------------------------------------------------------------- the lock

TEST_F(DataFolderTest, NothingInTheLockNotesPlaceNorItsLossDuringARunLetsASecondGameIn) {
  const fs::path note = data() / "sundae.lock";
  struct Case {
    const char* label;
    bool beforeTheStart;  // else while the first game plays
    void (*make)(const fs::path& note, const fs::path& outside);
  };
  const Case cases[] = {
      {"a FIFO", true, [](const fs::path& n, const fs::path&) { ASSERT_EQ(::mkfifo(n.c_str(), 0644), 0); }},
      {"a folder", true, [](const fs::path& n, const fs::path&) { fs::create_directories(n / "inside"); }},
      {"a link to a file outside", true,
       [](const fs::path& n, const fs::path& outside) {
         WriteText(outside / "file.txt", "not ours");
         fs::create_symlink(outside / "file.txt", n);
       }},
      {"deleted", false, [](const fs::path& n, const fs::path&) { fs::remove(n); }},
      {"replaced by a new file", false,
       [](const fs::path& n, const fs::path&) {
         fs::remove(n);
         WriteText(n, "1\n");
       }},
      {"replaced by a FIFO", false,
       [](const fs::path& n, const fs::path&) {
         fs::remove(n);
         ASSERT_EQ(::mkfifo(n.c_str(), 0644), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all(data());
    fs::remove_all(tmp / "outside");
    fs::create_directories(data());
    fs::create_directories(tmp / "outside");
    if (c.beforeTheStart) c.make(note, tmp / "outside");
    auto first = StartLongRun(data());
    std::string line;
    ASSERT_TRUE(first->ReadLine(line)) << ReadText(tmp / "first-stderr.txt");
    if (!c.beforeTheStart) c.make(note, tmp / "outside");

    const RunResult second = Sundae("--data-dir " + Quoted(data()) + " autoplay --levels 1");
    EXPECT_EQ(second.status, 1) << second.output;
    EXPECT_NE(second.output.find("the data folder " + data().string() + " is in use by another sundae"),
              std::string::npos)
        << second.output;
    const RunResult write = Sundae("save write " + Quoted(data() / ProgressFile::kFileName), "echo '{}' |");
    EXPECT_EQ(write.status, 1) << write.output;
    if (c.beforeTheStart) {
      EXPECT_NE(ReadText(tmp / "first-stderr.txt").find("a second game is kept out all the same"), std::string::npos)
          << "the first says its note could not be written";
    }
    if (fs::exists(tmp / "outside" / "file.txt")) {
      EXPECT_EQ(ReadText(tmp / "outside" / "file.txt"), "not ours");
    }
    first.reset();  // killed: the folder is free again
    EXPECT_EQ(Sundae("--data-dir " + Quoted(data()) + " autoplay --levels 1").status, 0);
  }
}

TEST_F(DataFolderTest, AFolderThatCannotBeLockedStopsTheGame) {
  // A folder the player may write in but not read: the game cannot hold it, so it does not play.
  const bool root = ::geteuid() == 0;
  const std::string program = ProgramOfAnotherUser();
  ASSERT_EQ(::chmod(data().c_str(), root ? 0733 : 0300), 0);
  const RunResult r =
      sundae::test::RunShell("timeout 300 " + program + " --data-dir " + Quoted(data()) + " autoplay --levels 1");
  ::chmod(data().c_str(), 0755);
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("cannot lock the data folder " + data().string() + ": Permission denied"), std::string::npos)
      << r.output;
  EXPECT_EQ(r.output.find("{\"level\""), std::string::npos) << "no level is played";
}

// ---------------------------------------------------------------- nothing can be saved

// `text` as one shell word, whatever it holds.
std::string ShellWord(const std::string& text) {
  std::string word = "'";
  for (const char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

// Runs `script` in a mount namespace of its own (so a small disk mounted there is gone with it);
// false when this machine does not allow one (it needs the superuser).
bool InOwnMounts(const std::string& script) {
  return sundae::test::RunShell("unshare -m sh -c " + ShellWord(script)).status == 0;
}

// What a run on a small disk left: its status, its output, the record and the files.
struct DiskRun {
  int status = -1;
  std::string output;
  std::string recordText;  // what `save dump` printed of the progress file
  std::string files;       // the data folder's, one per line
  Json record() const { return Json::parse(recordText, nullptr, false); }
};

class SmallDiskTest : public DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    disk = tmp / "disk";
    fs::create_directories(disk);
    if (!InOwnMounts("mount -t tmpfs -o size=4k tmpfs " + Quoted(disk) + " && umount " + Quoted(disk)))
      GTEST_SKIP() << "cannot mount a small tmpfs here (it needs the superuser and unshare -m); "
                      "the full and read-only disks are not tested on this machine";
  }
  // Mounts a tmpfs of `options` at the disk, runs `before` there (shell commands), then the
  // bot for `levels` levels with the data folder on it.
  DiskRun Run(const std::string& options, const std::string& before, int levels) {
    const fs::path folder = disk / "data";
    const std::string program = Quoted(Program());
    const std::string script = "DISK=" + Quoted(disk) + "; mount -t tmpfs -o " + options + " tmpfs " + Quoted(disk) +
                               " || exit 9; cd " + Quoted(disk) + "; " + before + "; " + program + " --data-dir " +
                               Quoted(folder) + " autoplay --levels " + std::to_string(levels) + " --seed 3 > " +
                               Quoted(tmp / "out.txt") + " 2>&1; echo $? > " + Quoted(tmp / "status.txt") + "; " +
                               program + " save dump " + Quoted(folder / ProgressFile::kFileName) + " > " +
                               Quoted(tmp / "record.json") + " 2>/dev/null; ls -A " + Quoted(folder) + " > " +
                               Quoted(tmp / "files.txt") + " 2>/dev/null; true";
    DiskRun r;
    if (!InOwnMounts(script)) return r;
    r.status = std::stoi(ReadText(tmp / "status.txt"));
    r.output = ReadText(tmp / "out.txt");
    r.recordText = ReadText(tmp / "record.json");
    r.files = ReadText(tmp / "files.txt");
    return r;
  }
  // The last level line the bot printed, and the level the record saved after it must hold.
  static int LevelAfterTheLastLine(const std::string& output) {
    const size_t at = output.rfind("{\"level\":");
    if (at == std::string::npos) return -1;
    const Json last = Json::parse(output.substr(at, output.find('\n', at) - at), nullptr, false);
    return last.is_object() ? last["level"].get<int>() + (last["won"] == true ? 1 : 0) : -1;
  }
  // The level lines the bot printed.
  static int Levels(const std::string& output) {
    int n = 0;
    for (size_t at = output.find("{\"level\":"); at != std::string::npos; at = output.find("{\"level\":", at + 1)) ++n;
    return n;
  }
  fs::path disk;
};

TEST_F(SmallDiskTest, TheAnalyticsNeverTakeTheRoomTheSavesNeed) {
  // 64 KiB with 40,000 bytes taken: once the analytics took the rest within 130 levels, and
  // no save of the 70 after them fitted.
  const DiskRun r = Run("size=64k", "head -c 40000 /dev/zero > filler", 200);
  ASSERT_EQ(r.status, 0) << r.output.substr(r.output.size() > 3000 ? r.output.size() - 3000 : 0);
  EXPECT_EQ(Levels(r.output), 200);
  const Json record = r.record();
  ASSERT_TRUE(record.is_object()) << r.files;
  EXPECT_EQ(record["m_level"], LevelAfterTheLastLine(r.output)) << "every level's progress is saved";
  EXPECT_NE(r.output.find("design events are dropped"), std::string::npos) << "the analytics say they give way";
}

TEST_F(SmallDiskTest, ADiskFullOfEventsGivesThemUpForTheSave) {
  // A record of 3 levels, a large file of old events, and the rest of the disk taken.
  const std::string before = "mkdir data && " + Quoted(Program()) +
                             " --data-dir data autoplay --levels 3 --seed 3 > /dev/null 2>&1 && "
                             "yes '{\"type\":\"design\"}' | head -c 20000 > data/analytics.jsonl.1 && "
                             "(head -c 1000000 /dev/zero > filler 2>/dev/null; true)";
  const DiskRun r = Run("size=64k", before, 2);
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("The disk is full: removed " + (disk / "data" / "analytics.jsonl.1").string()),
            std::string::npos)
      << r.output;
  EXPECT_EQ(r.files.find("analytics.jsonl.1"), std::string::npos) << r.files;
  const Json record = r.record();
  ASSERT_TRUE(record.is_object());
  EXPECT_EQ(record["m_level"], LevelAfterTheLastLine(r.output)) << "the two levels are saved";
}

TEST_F(SmallDiskTest, WhenNothingCanBeSavedTheBotStopsAndSaysHowManyLevelsAreNotSaved) {
  struct Case {
    const char* label;
    std::string options;
    std::string before;
    const char* says;
  };
  const Case cases[] = {
      {"a full disk", "size=64k", "mkdir data && (head -c 1000000 /dev/zero > filler 2>/dev/null; true)",
       "No space left on device"},
      {"a read-only disk", "size=64k", "mkdir data && mount -o remount,ro \"$DISK\"", "Read-only file system"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const DiskRun r = Run(c.options, c.before, 50);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_EQ(Levels(r.output), 1) << "the bot stops at the first save that fails";
    EXPECT_NE(r.output.find("sundae autoplay: the progress could not be saved"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("1 level of this run is not saved; the run stops"), std::string::npos) << r.output;
  }
}

TEST_F(DataFolderTest, AFolderTheGameMayNotWriteOrAPathTooLongStopsTheBotWithExitOne) {
  // A folder of another user's: the game may read it but not write in it.
  const std::string program = ProgramOfAnotherUser();
  if (::geteuid() != 0) {
    ASSERT_EQ(::chmod(data().c_str(), 0555), 0);
  }
  const RunResult locked =
      sundae::test::RunShell("timeout 300 " + program + " --data-dir " + Quoted(data()) + " autoplay --levels 20");
  ::chmod(data().c_str(), 0755);
  EXPECT_EQ(locked.status, 1) << locked.output;
  EXPECT_NE(locked.output.find("(Permission denied)): 1 level of this run is not saved"), std::string::npos)
      << locked.output;

  // A path that fits the system's limit, but the game's files in it would not.
  // 4075 bytes: the folder can be made, a temporary file of a save in it could not.
  fs::path deep = tmp;
  while (deep.string().size() + 201 < 4075) deep /= std::string(200, 'd');
  deep /= std::string(4075 - deep.string().size() - 1, 'e');
  ASSERT_EQ(deep.string().size(), 4075u);
  const RunResult tooLong = Sundae("--data-dir " + Quoted(deep) + " autoplay --levels 1");
  EXPECT_EQ(tooLong.status, 1) << tooLong.output.substr(0, 500);
  EXPECT_NE(tooLong.output.find("bytes long, and the game's files in it would pass the system's limit of 4095 bytes"),
            std::string::npos)
      << tooLong.output.substr(0, 500);
  EXPECT_EQ(tooLong.output.find("{\"level\""), std::string::npos);
}

TEST_F(DataFolderTest, SomethingInTheWayOfTheDataFolderIsNamed) {
  struct Case {
    const char* label;
    fs::path folder;  // the --data-dir
    void (*make)(const fs::path& tmp);
    std::string says;
  };
  const Case cases[] = {
      {"a link that leads nowhere", tmp / "link",
       [](const fs::path& t) { fs::create_symlink(t / "nowhere", t / "link"); },
       (tmp / "link").string() + " is a symbolic link to " + (tmp / "nowhere").string() + ", which leads nowhere"},
      {"a file", tmp / "file", [](const fs::path& t) { WriteText(t / "file", "x"); },
       (tmp / "file").string() + " is a file, not a folder"},
      {"a file on the way", tmp / "file" / "data", [](const fs::path& t) { WriteText(t / "file", "x"); },
       (tmp / "file").string() + " is a file, not a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all(tmp / "link");
    fs::remove_all(tmp / "file");
    c.make(tmp);
    const RunResult r = Sundae("--data-dir " + Quoted(c.folder) + " autoplay --levels 1");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("cannot use the data folder " + c.folder.string() + ": " + c.says), std::string::npos)
        << r.output;
  }
}

}  // namespace
