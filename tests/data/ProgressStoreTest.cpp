// The progress file kept from silent loss: a key the game does not know (a later version's, or
// one of its own renamed by a flipped bit) is named, kept aside and written back; a key it
// lacks is named and the file kept aside before a save replaces it; the last file that loaded
// cleanly is the backup a damaged file falls back to.
#include <sys/stat.h>

#include <filesystem>

#include "DataFixture.h"
#include "data/ProgressJson.h"
#include "data/ProgressStore.h"

namespace sundae::test {
namespace {

namespace fs = std::filesystem;

class ProgressStoreTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    Scoop("Vanilla");
    Scoop("Mint");
    Sauce("RedSauce");
  }
  // A record as the game writes it: level 6, 300 coins, two scoops and a sauce.
  static ProgressFields Played() {
    ProgressFields f;
    f.icecreamNames = {"Vanilla", "Mint"};
    f.sauceNames = {"RedSauce"};
    f.level = 6;
    f.coins = 300;
    f.unlockPercent = 40;
    f.firstTimeLoadFile = true;
    return f;
  }
  // A run's first load, with the starting record: level 1, 20 coins, one scoop.
  PlayerData& Load(const std::string& name) {
    PlayerData& p = StartingRecord(name);
    p.SetUnlockedIcecreamsName({"Vanilla"});
    p.SetCoins(20);
    EXPECT_EQ(LoadAndWait(p), 1);
    return p;
  }
  std::string SavedText() const { return ProgressFile::Decode(ReadBytes(FilePath())).text; }
  int LinesWith(const std::vector<std::string>& fragments) const {
    int n = 0;
    for (const std::string& line : Log::Lines()) {
      bool all = true;
      for (const std::string& f : fragments) all = all && line.find(f) != std::string::npos;
      n += all;
    }
    return n;
  }
};

TEST_F(ProgressStoreTest, AKeyRenamedByAFlippedBitIsNamedKeptAsideAndWrittenBack) {
  struct Case {
    const char* key;
    const char* flipped;
    const char* value;  // as the file holds it
    bool backup;        // a backup from the run before, at level 5 with 250 coins
    int level, coins;   // what the record plays with
  };
  const Case cases[] = {
      {"m_level", "m_leveL", "6", false, 1, 300},
      {"m_level", "m_leveL", "6", true, 5, 300},
      {"m_coins", "m_coinq", "300", false, 6, 20},
      {"m_coins", "m_coinq", "300", true, 6, 250},
      {"m_unlockedSaucesName", "m_unlockedSaucesNamd", R"(["RedSauce"])", false, 6, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.flipped) + (c.backup ? " with a backup" : ""));
    TempDir caseDir;
    world.SetDataDir(caseDir.path());
    const std::string path = ProgressFile::PathIn(caseDir.path());
    if (c.backup) {
      ProgressFields before = Played();
      before.level = 5;
      before.coins = 250;
      WriteBytes(path + ProgressStore::kBackupSuffix, ProgressFile::Encode(ProgressJson::Write(before)));
    }
    std::string text = ProgressJson::Write(Played());
    const std::string pair = std::string("\"") + c.key + "\":" + c.value;
    ASSERT_NE(text.find(pair), std::string::npos);
    text.replace(text.find(pair), std::string(c.key).size() + 2, std::string("\"") + c.flipped + "\"");
    const std::string bytes = ProgressFile::Encode(text);
    WriteBytes(path, bytes);
    Log::Clear();

    PlayerData& p = Load(std::string("Start-") + c.key + (c.backup ? "-b" : ""));
    EXPECT_EQ(p.Level(), c.level);
    EXPECT_EQ(p.Coins(), c.coins);
    // Both faults are said, naming the keys, and a copy of the file is kept as it was.
    const std::string copy = "a copy is kept as " + path + ".damaged";
    const std::string used =
        c.backup ? "its value in the backup " + path + ".bak is used" : "its starting value is used";
    EXPECT_EQ(LinesWith({path, std::string("lacks the key \"") + c.key + "\"", used, copy}), 1);
    EXPECT_EQ(LinesWith({path, "holds the key", "which the game does not know", copy}), 1);
    EXPECT_EQ(ReadBytes(path + ".damaged"), bytes);
    EXPECT_EQ(ReadBytes(path), bytes) << "the file waits for the next save";
    // The save writes the unknown key back with its value: nothing the file held is lost.
    p.SaveToFile(false);
    const std::string saved = ProgressFile::Decode(ReadBytes(path)).text;
    const std::string writtenBack = std::string(",\"") + c.flipped + "\":" + c.value + "}";
    EXPECT_EQ(saved.substr(saved.size() - writtenBack.size()), writtenBack) << saved;
    EXPECT_EQ(ReadBytes(path + ".damaged"), bytes);
    EXPECT_EQ(fs::exists(path + ".bak"), c.backup) << "a file that did not load cleanly is no backup";
  }
}

TEST_F(ProgressStoreTest, KeysOfALaterVersionAreKeptAsideOnceNotAtEveryStart) {
  std::string text = ProgressJson::Write(Played());
  text.insert(text.size() - 1, R"(,"m_sparkles":{"count":3},"m_hats":["red"])");
  const std::string bytes = ProgressFile::Encode(text);
  WriteBytes(FilePath(), bytes);
  PlayerData& first = Load("First");
  EXPECT_EQ(first.Level(), 6) << "the keys it knows are read";
  EXPECT_EQ(LinesWith({R"(holds the keys "m_sparkles" and "m_hats")", "a copy is kept as " + FilePath() + ".damaged"}),
            1);
  first.SetCoins(350);
  first.SaveToFile(false);
  EXPECT_NE(SavedText().find(R"("m_coins":350,)"), std::string::npos);
  const std::string tail = R"(,"m_sparkles":{"count":3},"m_hats":["red"]})";
  EXPECT_EQ(SavedText().substr(SavedText().size() - tail.size()), tail) << "written back after the game's own keys";

  // The next start finds them again: the copy that holds them serves, no second one is made.
  Log::Clear();
  PlayerData& second = Load("Second");
  EXPECT_EQ(second.Coins(), 350);
  EXPECT_EQ(LinesWith({"holds the keys", "a copy holding them is kept as " + FilePath() + ".damaged"}), 1);
  EXPECT_FALSE(fs::exists(FilePath() + ".damaged-2"));
  EXPECT_EQ(ReadBytes(FilePath() + ".damaged"), bytes);
}

TEST_F(ProgressStoreTest, TheLastFileThatLoadedCleanlyIsTheBackupThatADamagedOneFallsBackTo) {
  const std::string good = ProgressFile::Encode(ProgressJson::Write(Played()));
  WriteBytes(FilePath(), good);
  EXPECT_EQ(Load("Clean").Level(), 6);
  const std::string backup = FilePath() + ProgressStore::kBackupSuffix;
  EXPECT_EQ(ReadBytes(backup), good);

  struct Damage {
    const char* label;
    void (*make)(const std::string& path);
    const char* says;
  };
  const Damage damages[] = {
      {"cut short", [](const std::string& p) { WriteBytes(p, ReadBytes(p).substr(0, 40)); }, "is damaged at offset"},
      {"a bit flipped in the stream header",
       [](const std::string& p) { WriteBytes(p, "\x01" + ReadBytes(p).substr(1)); },
       "expected the stream header record"},
      {"a NUL and garbage in the text",
       [](const std::string& p) {
         WriteBytes(p, ProgressFile::Encode(std::string("{\"m_level\":2}\0garbage{{{", 24)));
       },
       "a NUL byte"},
      {"a FIFO in its place",
       [](const std::string& p) {
         fs::remove(p);
         ::mkfifo(p.c_str(), 0644);
       },
       "cannot be read (it is a FIFO, not a regular file)"},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.label);
    fs::remove_all(FilePath() + ".damaged");
    WriteBytes(FilePath(), good);
    d.make(FilePath());
    Log::Clear();
    PlayerData& p = Load(std::string("After-") + d.label);
    EXPECT_EQ(p.Level(), 6);
    EXPECT_EQ(p.Coins(), 300);
    EXPECT_EQ(NamesOf(p.IcecreamsData()), (std::vector<std::string>{"Vanilla", "Mint"}));
    EXPECT_EQ(LinesWith({FilePath(), d.says, "kept as " + FilePath() + ".damaged",
                         "the backup " + backup + " is used instead (level 6, 300 coins)"}),
              1);
    EXPECT_TRUE(fs::exists(fs::symlink_status(FilePath() + ".damaged"))) << "the damaged file is kept aside";
    EXPECT_EQ(ReadBytes(backup), good);
    p.SaveToFile(false);
    EXPECT_NE(SavedText().find(R"("m_level":6,"m_coins":300)"), std::string::npos) << "the backup's progress is saved";
  }

  // A file that lacks a key is used, but it does not replace the backup.
  ProgressFields lacking = Played();
  lacking.level = 9;
  std::string text = ProgressJson::Write(lacking);
  text.erase(text.find(R"("m_coins":300,)"), 14);
  WriteBytes(FilePath(), ProgressFile::Encode(text));
  EXPECT_EQ(Load("Lacking").Level(), 9);
  EXPECT_EQ(ReadBytes(backup), good);
}

TEST_F(ProgressStoreTest, WithoutABackupThatReadsADamagedFileStartsAfresh) {
  for (const bool damagedBackup : {false, true}) {
    SCOPED_TRACE(damagedBackup ? "a damaged backup" : "no backup");
    TempDir caseDir;
    world.SetDataDir(caseDir.path());
    const std::string path = ProgressFile::PathIn(caseDir.path());
    WriteBytes(path, "level=30\n");
    if (damagedBackup) WriteBytes(path + ProgressStore::kBackupSuffix, "x");
    Log::Clear();
    PlayerData& p = Load(std::string("Fresh-") + (damagedBackup ? "b" : "n"));
    EXPECT_EQ(p.Level(), 1);
    EXPECT_EQ(p.Coins(), 20);
    EXPECT_EQ(LinesWith({"kept as " + path + ".damaged", "the progress record keeps its starting values"}), 1);
    EXPECT_EQ(LinesWith({"(the backup " + path + ".bak is damaged at offset 0"}), damagedBackup ? 1 : 0);
  }
}

}  // namespace
}  // namespace sundae::test
