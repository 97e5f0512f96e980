// The `sundae` program from the outside: exit statuses, output lines and the data folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "SundaeProgram.h"

namespace {

namespace fs = std::filesystem;

using sundae::test::Program;
using sundae::test::RunResult;
using sundae::test::Sundae;

// Each test runs the built program in a process of its own and judges it by exit status, output
// and the files it leaves in tmp.
class CommandLineTest : public ::testing::Test {
 protected:
  fs::path tmp;
  void SetUp() override {
    ASSERT_TRUE(fs::exists(Program())) << "build the sundae program first: " << Program();
    // The process id and the test's name keep tests apart when several processes run them at once.
    tmp = fs::temp_directory_path() / ("sundae-cli-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(tmp);
    fs::create_directories(tmp);
  }
  void TearDown() override { fs::remove_all(tmp); }
  // A content folder with one broken template.
  std::string BrokenContent() {
    const fs::path dir = tmp / "content";
    fs::create_directories(dir / "templates");
    // The JSON itself is well formed and only the component type is unknown, so the fault comes
    // from checking the content, not from parsing it.
    std::ofstream(dir / "templates" / "T.json") << R"({"name": "T", "components": [{"type": "NoSuchType"}]})";
    return dir.string();
  }
};

TEST_F(CommandLineTest, ContentCheckPassesOnTheGameContent) {
  const RunResult r = Sundae("content check");
  EXPECT_EQ(r.status, 0) << r.output;
  // rfind from position 0 can match only at the very start, so this demands a prefix.
  EXPECT_EQ(r.output.rfind("content OK: ", 0), 0u) << r.output;
  EXPECT_NE(r.output.find(" templates, "), std::string::npos);
}

TEST_F(CommandLineTest, ContentCheckPrintsEachFaultAndFails) {
  const std::string dir = BrokenContent();
  // The folder may be named by the command's own argument or by the option before or after the
  // command; all three must report the same fault.
  for (const std::string& args : {"content check '" + dir + "'", "--content-dir '" + dir + "' content check",
                                  "content check --content-dir '" + dir + "'"}) {
    SCOPED_TRACE(args);
    const RunResult r = Sundae(args);
    EXPECT_EQ(r.status, 1);
    // The path in the message is relative to the content folder, and the line break at the end
    // shows that the fault has a line of its own.
    EXPECT_NE(r.output.find("templates/T.json: T: components[0]: unknown component type \"NoSuchType\"\n"),
              std::string::npos)
        << r.output;
  }
}

TEST_F(CommandLineTest, WrongArgumentsExitWithTwo) {
  for (const char* args :
       {"frobnicate", "--seed x", "content", "content check a b", "--no-such-option", "save", "--window-size 540",
        "--window-size 10x10", "--window-size 540x960x2", "--window-size axb"}) {
    SCOPED_TRACE(args);
    const RunResult r = Sundae(args);
    EXPECT_EQ(r.status, 2) << r.output;
    // Status 2 with this hint marks a wrong command line, while faults in the content give status
    // 1.
    EXPECT_NE(r.output.find("Run with --help"), std::string::npos) << r.output;
  }
  // Asking for help is no error, so it must not share the status of the cases above.
  EXPECT_EQ(Sundae("--help").status, 0);
}

TEST_F(CommandLineTest, AnArgumentThatWouldStandForAnotherValueIsRefused) {
  struct Case {
    std::string args;
    const char* says;
  };
  const Case cases[] = {
      // Empty, the folder would be the default one: the player's own progress.
      {"--data-dir '' autoplay --levels 1", "--data-dir: an empty path names no folder"},
      {"autoplay --levels 1 --data-dir ''", "--data-dir: an empty path names no folder"},
      // The conversion would make 2^64 - 1 of -1, and 0 of 2^64.
      {"--seed -1 autoplay --levels 1", R"("-1" is not a whole number from 0 to 18446744073709551615)"},
      {"--seed 18446744073709551616 autoplay --levels 1", R"("18446744073709551616" is not a whole number)"},
      {"--seed ' 7' autoplay --levels 1", R"(" 7" is not a whole number)"},
  };
  // An empty XDG_DATA_HOME makes the program fall back on HOME, here the test's folder. Should an
  // argument be accepted after all, the game would write under tmp/.local, where the check below
  // sees it, and not in the real home.
  const std::string home = "HOME='" + tmp.string() + "' XDG_DATA_HOME=";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const RunResult r = Sundae(c.args, home);
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(tmp / ".local")) << "nothing was played in the default folder";
  }
  // The whole range is there.
  EXPECT_EQ(Sundae("--seed 18446744073709551615 --data-dir '" + (tmp / "d").string() + "' autoplay --levels 1").status,
            0);
}

// Without a display the program says so and the bot plays a few levels headless instead.
constexpr const char* kNoDisplay = "DISPLAY= WAYLAND_DISPLAY=";

TEST_F(CommandLineTest, WithoutADisplayTheBotPlaysAndTheDataFolderIsCreated) {
  // Neither folder of this path exists yet, so the program has to create the parent as well.
  const fs::path data = tmp / "data" / "nested";
  const RunResult r = Sundae("--seed 7 --data-dir '" + data.string() + "'", kNoDisplay);
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("levels headless"), std::string::npos) << r.output;
  size_t lines = 0;
  // Searching on from at + 1 steps past the match just found; without it the loop would find the
  // same one for ever.
  for (size_t at = r.output.find("{\"level\":"); at != std::string::npos; at = r.output.find("{\"level\":", at + 1))
    ++lines;
  EXPECT_EQ(lines, 3u) << "one line per level the bot played: " << r.output;
  EXPECT_TRUE(fs::is_regular_file(data / "MySharedData.dat")) << "the progress is saved";
}

TEST_F(CommandLineTest, TheDefaultDataFolderFollowsXdgDataHome) {
  // No --data-dir is given, so the folder can only come from the environment.
  const RunResult r = Sundae("", std::string(kNoDisplay) + " XDG_DATA_HOME='" + tmp.string() + "'");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(fs::is_directory(tmp / "sundae-run"));
  // A relative XDG_DATA_HOME is ignored in favour of HOME.
  const RunResult rel = Sundae("", std::string(kNoDisplay) + " XDG_DATA_HOME=relative HOME='" + tmp.string() + "'");
  // Both runs share tmp as their base, but the first uses tmp/sundae-run and this one
  // tmp/.local/share/sundae-run, so the first cannot satisfy the second check.
  EXPECT_EQ(rel.status, 0) << rel.output;
  EXPECT_TRUE(fs::is_directory(tmp / ".local" / "share" / "sundae-run"));
}

TEST_F(CommandLineTest, TheGameRefusesToStartOnFaultyContent) {
  // The display settings are left as they are, since the refusal must come with or without one.
  const RunResult r = Sundae("--data-dir '" + (tmp / "data").string() + "' --content-dir '" + BrokenContent() + "'");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("unknown component type \"NoSuchType\""), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("the game does not start"), std::string::npos) << r.output;
  // Not a single level may have been played, not even by the headless bot.
  EXPECT_EQ(r.output.find("{\"level\""), std::string::npos);
}

TEST_F(CommandLineTest, AFaultNoCommandHandlesEndsWithAMessageNotAnAbort) {
  // A number too big for any value: the JSON reader refuses it with an exception.
  const fs::path dir = tmp / "huge";
  // 1e999 lies far beyond the largest double, about 1.8e308, so reading the number throws, unlike
  // the unknown type, which is reported as an ordinary fault.
  fs::create_directories(dir / "templates");
  std::ofstream(dir / "templates" / "T.json")
      << R"({"name": "T", "components": [{"type": "Transform", "m_moveSpeed": 1e999}]})";
  const std::string content = "'" + dir.string() + "'";
  // The same exception is provoked on two routes, the check command and the start of the game.
  for (const std::string& args :
       {"content check " + content, "--data-dir '" + (tmp / "data").string() + "' --content-dir " + content}) {
    SCOPED_TRACE(args);
    const RunResult r = Sundae(args, kNoDisplay);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_FALSE(r.output.empty()) << "it says what went wrong";
    // This is how the GNU C++ runtime begins its message when an exception leaves main uncaught.
    EXPECT_EQ(r.output.find("terminate called"), std::string::npos) << r.output;
  }
}

}  // namespace
