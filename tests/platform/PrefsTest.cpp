// Preferences: whole numbers by key, kept in a file in the data folder across launches.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "WorldFixture.h"
#include "platform/Log.h"
#include "platform/prefs/Preferences.h"

namespace sundae::test {
namespace {

namespace fs = std::filesystem;

// Checks that integer preferences last from one world to the next through a single file, and that
// bad files and failed writes lose nothing. Each test gets its own temporary folder and starts
// worlds on it one after another, so destroying a world and launching another stands for quitting
// and restarting. The tests look at both sides: the values read through the service, and the files
// and log lines left behind. The log is shared by all worlds, so it is cleared wherever lines are
// counted.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  // An empty or missing file inserts nothing and comes back as an empty string, so callers that
  // must tell the two apart check that the file exists first.
  s << in.rdbuf();
  return s.str();
}

// The temporary stream closes at the end of the statement, so the text is on disk before a world
// is launched.
void WriteFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::Clear();
    // A writable array, because mkdtemp replaces the X's in place with the name it made.
    char pattern[] = "/tmp/sundae-prefs-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    ::chmod(dir.c_str(), 0755);
    fs::remove_all(dir);
  }
  // A launch of the game: a world whose data folder is the test folder.
  std::unique_ptr<World> Launch(const fs::path& dataDir) {
    auto w = std::make_unique<World>();
    w->SetDataDir(dataDir.string());
    return w;
  }
  std::vector<std::string> Entries() {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // Directory iteration has no fixed order.
    std::sort(names.begin(), names.end());
    return names;
  }
  int ErrorLinesMentioning(const std::string& fragment) {
    int n = 0;
    // Adds one per matching line, however often the fragment occurs in it.
    for (const std::string& l : Log::Lines()) n += l.find(fragment) != std::string::npos;
    return n;
  }

  fs::path dir;
  // Follows the fixture's folder only; tests that launch elsewhere build their own path.
  const fs::path file() const { return dir / Preferences::kFileName; }
};

TEST_F(PrefsTest, ValuesSurviveARelaunchThroughTheFile) {
  {
    auto w = Launch(dir);
    auto& prefs = w->Service<Preferences>();
    prefs.SetInt("Music", 0);
    prefs.SetInt("Sound", 7);
    prefs.SetInt("Gone", 1);
    prefs.DeleteKey("Gone");
    EXPECT_FALSE(fs::exists(file()));  // written at the end of the frame
    w->Step(1.0f / 60);
    ASSERT_TRUE(fs::exists(file()));
    EXPECT_EQ(nlohmann::json::parse(ReadFile(file())), nlohmann::json({{"Music", 0}, {"Sound", 7}}));
    EXPECT_EQ(Entries(), std::vector<std::string>{Preferences::kFileName});  // no temporary left behind
    struct stat st {};
    ASSERT_EQ(::stat(file().c_str(), &st), 0);
    // Readable by others, not left with the temporary file's owner-only mode.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    prefs.SetInt("Sound", -3);  // changed in the last frame: still written when the world closes
  }
  auto w = Launch(dir);
  auto& prefs = w->Service<Preferences>();
  EXPECT_EQ(prefs.GetInt("Music", 1), 0);
  // The frame's write left 7 in the file, so -3 can only come from the write at closing.
  EXPECT_EQ(prefs.GetInt("Sound", 1), -3);
  EXPECT_FALSE(prefs.HasKey("Gone"));
  EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(PrefsTest, MissingKeysReadTheirDefaultAndReadingWritesNothing) {
  auto w = Launch(dir);
  auto& prefs = w->Service<Preferences>();
  EXPECT_EQ(prefs.GetInt("Music", 1), 1);
  EXPECT_EQ(prefs.GetInt("Sound"), 0);
  EXPECT_FALSE(prefs.HasKey("Music"));
  w->Step(1.0f / 60);
  // Closing is the other moment at which values are written, so it must leave the folder empty
  // too.
  w.reset();
  EXPECT_TRUE(Entries().empty());
}

TEST_F(PrefsTest, DamagedFileIsKeptAsideLoggedOnceAndReplaced) {
  struct Damaged {
    std::string text;
    const char* says;  // what the log line calls the damage
  };
  // The last row gives its length because a plain literal would end at the NUL: 12 bytes of JSON,
  // the NUL and 10 more make 23.
  const Damaged damaged[] = {
      {"{\"Music\": 0,", "not valid JSON"},  // cut off mid-write
      {"", "not valid JSON"},
      {"[1, 2]", "does not hold a JSON object"},
      {"{\"Music\": \"on\"}", "is not a whole number"},
      {"{\"Music\": 1.5}", "is not a whole number"},
      {"{\"Music\": 99999999999}", "99999999999, is out of range: a whole number from -2147483648 to 2147483647"},
      {"{\"Music\": -2147483649}", "is out of range"},
      // The JSON library would stop reading at the NUL and never see what follows.
      {std::string("{\"Music\": 0}\0garbage{{{", 23), "a NUL byte at byte 12"},
  };
  for (const auto& [text, says] : damaged) {
    SCOPED_TRACE(text);
    Log::Clear();
    // Each row needs an empty folder: with the previous row's ".damaged" still there, this copy
    // would get another name.
    fs::remove_all(dir);
    fs::create_directories(dir);
    WriteFile(file(), text);

    auto w = Launch(dir);
    auto& prefs = w->Service<Preferences>();
    // Some rows hold a readable 0 for Music; getting the default 1 shows that nothing is salvaged
    // from a damaged file.
    EXPECT_EQ(prefs.GetInt("Music", 1), 1);
    EXPECT_FALSE(prefs.HasKey("Music"));
    EXPECT_EQ(ErrorLinesMentioning(file().string() + " is damaged"), 1);
    EXPECT_EQ(ErrorLinesMentioning(says), 1) << (Log::Lines().empty() ? std::string() : Log::Lines().front());
    const fs::path aside = file().string() + ".damaged";
    ASSERT_TRUE(fs::exists(aside));
    EXPECT_EQ(ReadFile(aside), text);

    prefs.SetInt("Music", 0);
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(nlohmann::json::parse(ReadFile(file())), nlohmann::json({{"Music", 0}}));
    // Still one line after two reads, a change and a save.
    EXPECT_EQ(ErrorLinesMentioning("is damaged"), 1);
  }
}

TEST_F(PrefsTest, AnEarlierDamagedCopyIsNeverOverwritten) {
  WriteFile(file().string() + ".damaged", "first");
  WriteFile(file(), "second");
  auto w = Launch(dir);
  EXPECT_EQ(w->Service<Preferences>().GetInt("Music", 1), 1);
  EXPECT_EQ(ReadFile(file().string() + ".damaged"), "first");
  EXPECT_EQ(ReadFile(file().string() + ".damaged-2"), "second");
}

TEST_F(PrefsTest, FailedWriteIsLoggedAndTheValuesStayInMemory) {
  struct Case {
    const char* what;
    fs::path dataDir;
    bool needsNonRoot;
  };
  const fs::path plainFile = dir / "not-a-folder";
  WriteFile(plainFile, "x");
  const fs::path readOnly = dir / "read-only";
  fs::create_directories(readOnly);
  ::chmod(readOnly.c_str(), 0555);
  const Case cases[] = {
      {"data folder is a file", plainFile, false},
      {"read-only data folder", readOnly, true},  // the superuser may write anywhere
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Permission bits do not stop root, so the save would succeed there.
    if (c.needsNonRoot && ::geteuid() == 0) continue;
    Log::Clear();
    auto w = Launch(c.dataDir);
    auto& prefs = w->Service<Preferences>();
    prefs.SetInt("Sound", 0);
    EXPECT_FALSE(prefs.Save());
    EXPECT_TRUE(Log::Contains("could not save " + (c.dataDir / Preferences::kFileName).string()));
    // The default differs from the stored 0, so a lost value would show as 1.
    EXPECT_EQ(prefs.GetInt("Sound", 1), 0);
    w->Step(1.0f / 60);  // nothing new to write: the failure is not repeated every frame
    EXPECT_EQ(ErrorLinesMentioning("could not save"), 1);
  }
  EXPECT_EQ(ReadFile(plainFile), "x");
  ::chmod(readOnly.c_str(), 0755);
  // Both worlds closed while the folder was still read-only, so their closing left nothing in it
  // either.
  EXPECT_TRUE(fs::is_empty(readOnly));
}

}  // namespace
}  // namespace sundae::test
