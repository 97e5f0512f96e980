// The progress record over whole runs: save, the first load with its re-link chain, later
// loads, failing labels, pauses while loading, and damaged or unwritable files.
#include <sys/stat.h>

#include <filesystem>
#include <limits>

#include "DataFixture.h"
#include "data/ProgressJson.h"

namespace sundae::test {
namespace {

namespace fs = std::filesystem;

// Follows a PlayerData through save and load against real files. Most tests set starting names,
// optionally plant a progress file, call LoadAndWait, then compare the linked records with the
// name lists and the log. Two parallel states matter throughout: the stored names, which survive
// even when no record matches them, and the linked records, which exist only for names found in
// the catalog. Loading takes several frames and happens once per record while m_firstTimeLoadFile
// is set, so tests that imitate a new run reset that flag or build a second World.
class PlayerDataTest : public DataTest {
 protected:
  // A small catalog: three scoops and a fruit, two sauces, a powder, an item, and a shop
  // label holding a scoop of its own, a sauce that is also in "Sauces" and an item.
  void SetUp() override {
    // Has to come first: it sets the data folder and clears the log before the catalog is built.
    DataTest::SetUp();
    vanilla = &Scoop("Vanilla");
    chocolate = &Scoop("Chocolate");
    mint = &Scoop("Mint");
    banana = &Scoop("Banana");
    // Fruits share the "Icecreams" label and the scoop list; the category is what tells them
    // apart.
    banana->SetCategory(IcecreamData::CATEGORY::Fruit);
    redSauce = &Sauce("RedSauce");
    blueSauce = &Sauce("BlueSauce", {"Sauces", "Shop"});
    rainbow = &Powder("Rainbow");
    candy = &Item("Candy");
    golden = &Scoop("Golden", {"Shop"});
    umbrella = &Item("Umbrella", {"Shop"});
  }

  IcecreamData *vanilla, *chocolate, *mint, *banana, *golden;
  SauceData *redSauce, *blueSauce;
  PowderData* rainbow;
  ItemData *candy, *umbrella;
};

TEST_F(PlayerDataTest, FirstRunWithoutAFileLinksTheStartingNames) {
  PlayerData& p = StartingRecord();
  // "Removed" matches no record in the catalog, so it should stay among the names without being
  // linked.
  p.SetUnlockedIcecreamsName({"Vanilla", "Banana", "Removed"});
  p.SetUnlockedSaucesName({"BlueSauce"});
  p.SetUnlockedItemsName({"Umbrella"});
  ASSERT_EQ(LoadAndWait(p), 1);
  EXPECT_TRUE(p.m_firstTimeLoadFile);
  EXPECT_EQ(NamesOf(p.IcecreamsData()), (std::vector<std::string>{"Vanilla", "Banana"}));
  EXPECT_EQ(NamesOf(p.SaucesData()), (std::vector<std::string>{"BlueSauce"}));  // in two labels, linked once
  EXPECT_EQ(NamesOf(p.ItemsData()), (std::vector<std::string>{"Umbrella"}));    // found through "Shop"
  EXPECT_TRUE(p.PowdersData().empty());
  EXPECT_EQ(p.ToUnlockData(), nullptr);
  // A name no record has stays listed and is written back.
  EXPECT_EQ(p.UnlockedIcecreamsName().back(), "Removed");
  EXPECT_TRUE(Log::Contains("Load " + dir.path()));
  EXPECT_FALSE(fs::exists(FilePath()));  // loading writes nothing
}

TEST_F(PlayerDataTest, AnUnlockUnderWayIsRestoredInTheNextRun) {
  {
    PlayerData& p = StartingRecord();
    p.SetUnlockedIcecreamsName({"Vanilla"});
    ASSERT_EQ(LoadAndWait(p), 1);
    p.AddIcecreamData(mint);
    p.AddPowderData(rainbow);
    p.SetToUnlockData(golden);
    p.SetUnlockPercent(60);
    p.SetLevel(5);
    p.SetCoins(120);
    p.SaveToFile(false);
    EXPECT_TRUE(Log::Contains("SAVE"));
  }
  // A second world with its own store stands for the next run. The two share nothing but the data
  // folder, so whatever is restored must have come through the file.
  World next;
  next.SetDataDir(dir.path());
  auto& store2 = next.Service<AssetStore>();
  // This is a different object from the fixture's golden record. Getting &g back below shows that
  // the unlock was stored by name and looked up again.
  auto& g = store2.Create<IcecreamData>("Golden");
  store2.AddLabel("Shop", &g);
  for (const char* n : {"Vanilla", "Mint"}) store2.AddLabel("Icecreams", &store2.Create<IcecreamData>(n));
  store2.AddLabel("Powders", &store2.Create<PowderData>("Rainbow"));
  PlayerData& p2 = store2.Create<PlayerData>("StartingPlayerData");
  p2.Bind(next);
  // LoadAndWait steps the fixture's world, so this load needs its own flag and loop.
  bool done = false;
  p2.LoadDataFromFile([&done] { done = true; });
  for (int i = 0; i < 30 && !done; ++i) next.Step(kStep);
  ASSERT_TRUE(done);
  EXPECT_EQ(p2.ToUnlockData(), &g);
  EXPECT_EQ(p2.UnlockPercent(), 60);
  EXPECT_EQ(p2.Level(), 5);
  EXPECT_EQ(p2.Coins(), 120);
  EXPECT_EQ(NamesOf(p2.IcecreamsData()), (std::vector<std::string>{"Vanilla", "Mint"}));
  EXPECT_EQ(NamesOf(p2.PowdersData()), (std::vector<std::string>{"Rainbow"}));
  // The stored flag says the run that wrote it had loaded; a new run loads all the same
  // because the record it starts from has it false.
  EXPECT_TRUE(p2.m_firstTimeLoadFile);
}

TEST_F(PlayerDataTest, ARunWithoutAnUnlockRestoresNone) {
  PlayerData& p = StartingRecord();
  p.SetToUnlockDataName("Golden");  // the starting record names one ...
  ASSERT_EQ(LoadAndWait(p), 1);
  EXPECT_EQ(p.ToUnlockData(), golden);
  p.SetToUnlockData(nullptr);  // ... and it was unlocked since
  p.SaveToFile(false);
  EXPECT_EQ(p.ToUnlockDataName(), "");

  // With the flag still set, the load would complete at once without reading the file.
  p.m_firstTimeLoadFile = false;  // as at the start of the next run
  // The starting name is put back as a fresh run would have it. The empty name in the file must
  // win over it, or a finished unlock would come back.
  p.SetToUnlockDataName("Golden");
  ASSERT_EQ(LoadAndWait(p), 1);
  EXPECT_EQ(p.ToUnlockData(), nullptr);
  EXPECT_EQ(p.ToUnlockDataName(), "");
}

TEST_F(PlayerDataTest, ASecondLoadInTheSameRunCompletesAtOnceAndChangesNothing) {
  PlayerData& p = StartingRecord();
  p.SetUnlockedIcecreamsName({"Vanilla"});
  ASSERT_EQ(LoadAndWait(p), 1);
  p.AddIcecreamData(chocolate);  // unlocked during play, not saved yet
  p.SetToUnlockData(mint);
  auto order = std::make_shared<DataList>(DataList{vanilla, redSauce});
  p.SetOrder(order);
  // The planted level differs from the record's 1, so reading the file again would show in the
  // level check below.
  WriteBytes(FilePath(), ProgressFile::Encode(R"({"m_level":99})"));  // must not be read

  int calls = 0;
  p.LoadDataFromFile([&calls] { ++calls; });
  EXPECT_EQ(calls, 1);  // inside the call
  Frames(10);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(p.Level(), 1);
  // Chocolate was not saved, so linking again from the stored names would have dropped it.
  EXPECT_EQ(NamesOf(p.IcecreamsData()), (std::vector<std::string>{"Vanilla", "Chocolate"}));
  EXPECT_EQ(p.ToUnlockData(), mint);
  EXPECT_EQ(p.Order(), order);  // the same list, shared
  // Nothing is pending, so the early completion did not leave label loads running behind it.
  EXPECT_EQ(loader().pending(), 0u);
}

TEST_F(PlayerDataTest, AFailingLabelIsSkippedAndTheLoadStillCompletesOnce) {
  PlayerData& p = StartingRecord();
  p.SetUnlockedSaucesName({"RedSauce", "BlueSauce"});
  p.SetUnlockedPowdersName({"Rainbow"});
  loader().SetLabelFails("Sauces", true);
  loader().SetLabelFails("Powders", true);
  ASSERT_EQ(LoadAndWait(p), 1);
  // RedSauce is in "Sauces" alone and stays unlinked, while BlueSauce is still reached through the
  // other label.
  EXPECT_EQ(NamesOf(p.SaucesData()), (std::vector<std::string>{"BlueSauce"}));  // "Shop" holds it too
  EXPECT_TRUE(p.PowdersData().empty());
  p.SaveToFile(false);
  // The names of what could not be linked are written back.
  const auto d = ProgressFile::Decode(ReadBytes(FilePath()));
  ASSERT_TRUE(d.ok);
  // RedSauce keeps its place in the list although it was not linked, so a failed label does not
  // cost the player an unlock on the next save.
  EXPECT_NE(d.text.find(R"("m_unlockedSaucesName":["RedSauce","BlueSauce"])"), std::string::npos) << d.text;
  EXPECT_NE(d.text.find(R"("m_unlockedPowdersName":["Rainbow"])"), std::string::npos);
}

TEST_F(PlayerDataTest, APauseWhileLoadingLosesNothing) {
  PlayerData& p = StartingRecord();
  WriteBytes(FilePath(),
             ProgressFile::Encode(R"({"m_unlockedIcecreamsName":["Vanilla","Mint"],"m_unlockedItemsName":["Candy"],)"
                                  R"("m_unlockPercent":80,"m_toUnlockDataName":"Golden","m_level":8,"m_coins":300})"));
  bool done = false;
  p.LoadDataFromFile([&done] { done = true; });
  Frames(2);  // part of the chain has run, "Shop" (which holds Golden) has not
  ASSERT_FALSE(done);
  p.SaveToFile(true);
  {
    ProgressFields saved;
    ProgressJson::ReadReport report;
    ASSERT_TRUE(ProgressJson::Read(ProgressFile::Decode(ReadBytes(FilePath())).text, saved, report));
    EXPECT_EQ(saved.icecreamNames, (std::vector<std::string>{"Vanilla", "Mint"}));
    EXPECT_EQ(saved.itemNames, (std::vector<std::string>{"Candy"}));
    EXPECT_EQ(saved.toUnlockDataName, "Golden");
    EXPECT_EQ(saved.unlockPercent, 80);
    EXPECT_EQ(saved.level, 8);
  }
  for (int i = 0; i < 30 && !done; ++i) world.Step(kStep);
  ASSERT_TRUE(done);
  EXPECT_EQ(p.ToUnlockData(), golden);
  EXPECT_EQ(NamesOf(p.IcecreamsData()), (std::vector<std::string>{"Vanilla", "Mint"}));
  EXPECT_EQ(NamesOf(p.ItemsData()), (std::vector<std::string>{"Candy"}));
}

TEST_F(PlayerDataTest, SaveNamesEveryUnlockedRecordAndOnlyAddsNames) {
  PlayerData& p = StartingRecord();
  p.SetUnlockedIcecreamsName({"Gone", "Vanilla"});
  ASSERT_EQ(LoadAndWait(p), 1);
  // AddIcecreamData does not look for duplicates, so the linked list holds Vanilla twice, as
  // AllData shows below. The name list is what stays free of repeats.
  p.AddIcecreamData(vanilla);  // a duplicate append: named once
  p.AddIcecreamData(golden);
  p.AddSauceData(redSauce);
  p.AddItemData(umbrella);
  p.SaveToFile(false);
  // Existing names keep their order and new ones go to the end: "Gone" and "Vanilla" were there,
  // and "Golden" is appended.
  EXPECT_EQ(p.UnlockedIcecreamsName(), (std::vector<std::string>{"Gone", "Vanilla", "Golden"}));
  EXPECT_EQ(p.UnlockedSaucesName(), (std::vector<std::string>{"RedSauce"}));
  EXPECT_EQ(p.UnlockedItemsName(), (std::vector<std::string>{"Umbrella"}));
  // Scoops come first, then sauces, then items.
  EXPECT_EQ(NamesOf(std::vector<const IData*>(p.AllData())),
            (std::vector<std::string>{"Vanilla", "Vanilla", "Golden", "RedSauce", "Umbrella"}));
  EXPECT_TRUE(StartingRecord("Empty").AllData().empty());
}

TEST_F(PlayerDataTest, AShorterSaveLeavesNoOldBytesAndOldFilesWithThemStillRead) {
  PlayerData& p = StartingRecord();
  p.SetUnlockedIcecreamsName({"Vanilla", "Chocolate", "Mint", "Banana"});
  p.SaveToFile(false);
  p.SetUnlockedIcecreamsName({});
  p.SaveToFile(false);
  const std::string bytes = ReadBytes(FilePath());
  // A byte-for-byte match shows that nothing of the longer first save is left at the end.
  EXPECT_EQ(bytes, ProgressFile::Encode(ProgressJson::Write(p.StoredFields())));
  // No temporary file is left beside it.
  int files = 0;
  for (auto& e : fs::directory_iterator(dir.path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1);

  // A file an in-place writer left with old bytes after the end record.
  WriteBytes(FilePath(), ProgressFile::Encode(R"({"m_level":4})") + std::string("\"m_level\":12}\x0B", 14));
  ASSERT_EQ(LoadAndWait(p), 1);
  EXPECT_EQ(p.Level(), 4);
}

TEST_F(PlayerDataTest, ADamagedFileIsKeptAsideAndTheLevelStarts) {
  struct Case {
    const char* label;
    std::string bytes;
    const char* fragment;
  };
  const Case cases[] = {
      {"cut short", ProgressFile::Encode(R"({"m_level":30})").substr(0, 20),
       "at offset 18: the file ends inside the text object id"},
      {"not of the layout", "level=30\n", "at offset 0: expected the stream header record (0x00), found 0x6C"},
      {"text not JSON", ProgressFile::Encode(R"({"m_level":30)"), "at offset 36: not valid JSON"},
      // The JSON library would stop at the NUL and read the record before it as whole.
      {"bytes after a NUL in the text", ProgressFile::Encode(std::string("{\"m_level\":30}\0garbage{{{", 25)),
       "at offset 37: not valid JSON: a NUL byte at byte 14"},
  };
  for (const Case& c : cases) {
    TempDir caseDir;
    world.SetDataDir(caseDir.path());
    const std::string path = ProgressFile::PathIn(caseDir.path());
    WriteBytes(path, c.bytes);
    Log::Clear();
    PlayerData& p = StartingRecord(std::string("Start-") + c.label);
    p.SetUnlockedIcecreamsName({"Vanilla"});
    p.SetLevel(2);
    ASSERT_EQ(LoadAndWait(p), 1) << c.label;
    EXPECT_EQ(p.Level(), 2) << c.label;  // nothing of the damaged file applies
    EXPECT_EQ(NamesOf(p.IcecreamsData()), (std::vector<std::string>{"Vanilla"})) << c.label;
    EXPECT_FALSE(fs::exists(path)) << c.label;
    EXPECT_EQ(ReadBytes(path + ".damaged"), c.bytes) << c.label;
    int faultLines = 0;
    for (const auto& line : Log::Lines()) {
      if (line.find("is damaged") == std::string::npos) continue;
      ++faultLines;
      EXPECT_NE(line.find(path), std::string::npos) << line;
      EXPECT_NE(line.find(c.fragment), std::string::npos) << c.label << ": " << line;
      EXPECT_NE(line.find("kept as " + path + ".damaged"), std::string::npos) << line;
    }
    EXPECT_EQ(faultLines, 1) << c.label;
    // The next save writes a fresh file; a second damaged file does not replace the first.
    p.SaveToFile(false);
    EXPECT_TRUE(ProgressFile::Decode(ReadBytes(path)).ok);
    WriteBytes(path, "x");
    p.m_firstTimeLoadFile = false;
    ASSERT_EQ(LoadAndWait(p), 1);
    EXPECT_EQ(ReadBytes(path + ".damaged"), c.bytes);
    EXPECT_EQ(ReadBytes(path + ".damaged-2"), "x");
  }
}

TEST_F(PlayerDataTest, AKeyOfTheWrongTypeCostsOnlyItsValueAndACopyOfTheFileIsKept) {
  PlayerData& p = StartingRecord();
  p.SetUnlockedIcecreamsName({"Vanilla"});
  p.SetLevel(2);
  // Two values have the wrong type: 7.0 is written as a fraction where a whole number is expected,
  // and "yes" is a string where a boolean is expected. The keys around them are valid and must
  // still be applied.
  const std::string bytes = ProgressFile::Encode(
      R"({"m_unlockedIcecreamsName":["Vanilla","Mint"],"m_unlockPercent":40,"m_toUnlockDataName":"Golden",)"
      R"("m_level":7.0,"m_coins":300,"m_noAds":"yes"})");
  WriteBytes(FilePath(), bytes);
  ASSERT_EQ(LoadAndWait(p), 1);
  EXPECT_EQ(NamesOf(p.IcecreamsData()), (std::vector<std::string>{"Vanilla", "Mint"}));
  EXPECT_EQ(p.UnlockPercent(), 40);
  EXPECT_EQ(p.ToUnlockData(), golden);
  EXPECT_EQ(p.Coins(), 300);
  EXPECT_EQ(p.Level(), 2) << "the bad key keeps the starting value";
  EXPECT_FALSE(p.NoAds());
  // The file stays as it was until the next save; a copy beside it keeps the bad values.
  EXPECT_EQ(ReadBytes(FilePath()), bytes);
  // Here the original stays in place and a copy is made, unlike a file that cannot be read as a
  // whole, which is moved away.
  EXPECT_EQ(ReadBytes(FilePath() + ".damaged"), bytes);
  for (const char* key : {"m_level", "m_noAds"}) {
    int lines = 0;
    for (const auto& line : Log::Lines())
      if (line.find(std::string("key \"") + key + "\"") != std::string::npos) {
        ++lines;
        EXPECT_NE(line.find(FilePath()), std::string::npos) << line;
        EXPECT_NE(line.find("a copy is kept as " + FilePath() + ".damaged"), std::string::npos) << line;
      }
    EXPECT_EQ(lines, 1) << key;
  }
  // That wording belongs to files rejected as a whole, so it must not appear for single bad
  // values.
  EXPECT_FALSE(Log::Contains("is damaged"));
}

TEST_F(PlayerDataTest, ValuesOutOfRangeComeIntoRangeOnLoadAndTheFileWaitsForTheNextSave) {
  struct Case {
    const char* pair;
    int percent, level, coins;
  };
  const Case cases[] = {
      {R"("m_coins":-5)", 20, 3, 0},
      {R"("m_level":0)", 20, 1, 50},
      {R"("m_level":-5)", 20, 1, 50},
      {R"("m_unlockPercent":-50)", 0, 3, 50},
      {R"("m_unlockPercent":1000)", 99, 3, 50},
      {R"("m_coins":-2147483648)", 20, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pair);
    TempDir caseDir;
    world.SetDataDir(caseDir.path());
    const std::string path = ProgressFile::PathIn(caseDir.path());
    // Every key the game writes, one of them out of range: nothing else is wrong with the file.
    ProgressFields stored;
    stored.icecreamNames = {"Vanilla"};
    stored.unlockPercent = 20;
    stored.level = 3;
    stored.coins = 50;
    std::string text = ProgressJson::Write(stored);
    const std::string pairKey = std::string(c.pair).substr(0, std::string(c.pair).find(':') + 1);
    const size_t at = text.find(pairKey);
    text.replace(at, text.find_first_of(",}", at) - at, c.pair);
    const std::string bytes = ProgressFile::Encode(text);
    WriteBytes(path, bytes);
    Log::Clear();
    PlayerData& p = StartingRecord(std::string("Start") + c.pair);
    p.SetUnlockedIcecreamsName({"Vanilla"});
    ASSERT_EQ(LoadAndWait(p), 1);
    EXPECT_EQ(p.UnlockPercent(), c.percent);
    EXPECT_EQ(p.Level(), c.level);
    EXPECT_EQ(p.Coins(), c.coins);
    const std::string key = std::string(c.pair).substr(1, std::string(c.pair).find('"', 1) - 1);
    int lines = 0;
    for (const auto& line : Log::Lines()) lines += line.find(key + " ") != std::string::npos;
    EXPECT_EQ(lines, 1) << "one line names the key";
    EXPECT_TRUE(Log::Contains("out of range"));
    EXPECT_EQ(ReadBytes(path), bytes);
    EXPECT_FALSE(fs::exists(path + ".damaged"));
  }
}

TEST_F(PlayerDataTest, ARecordWithoutAKnownScoopPlaysWithTheStartingScoopsAndKeepsItsNames) {
  struct Case {
    const char* label;
    std::vector<std::string> starting;  // the starting record's scoops and fruits
    std::string saved;                  // the file's list of them
    std::vector<std::string> given;
  };
  // The fallback goes in steps: names from the file, then the starting names, then the first scoop
  // in the catalog. In the second case the names do exist, but as a sauce and an item, so they do
  // not count as scoops. In the last case the starting name is unknown as well, which leaves
  // Vanilla.
  const Case cases[] = {
      {"renamed", {"Vanilla", "Banana"}, R"(["OldVanilla","OldMint"])", {"Vanilla", "Banana"}},
      {"of another kind", {"Vanilla"}, R"(["RedSauce","Candy"])", {"Vanilla"}},
      {"empty", {"Chocolate"}, "[]", {"Chocolate"}},
      {"starting names unknown too", {"Gone"}, R"(["OldMint"])", {"Vanilla"}},  // the catalog's first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir caseDir;
    world.SetDataDir(caseDir.path());
    WriteBytes(ProgressFile::PathIn(caseDir.path()),
               ProgressFile::Encode(R"({"m_unlockedIcecreamsName":)" + c.saved + R"(,"m_level":12})"));
    Log::Clear();
    PlayerData& p = StartingRecord(std::string("Start-") + c.label);
    p.SetUnlockedIcecreamsName(c.starting);
    ASSERT_EQ(LoadAndWait(p), 1);
    EXPECT_EQ(NamesOf(p.IcecreamsData()), c.given);
    EXPECT_EQ(p.Level(), 12);
    int lines = 0;
    for (const auto& line : Log::Lines()) lines += line.find("names no scoop or fruit") != std::string::npos;
    EXPECT_EQ(lines, 1);
    // The saved names stay for a content version that knows them.
    p.SaveToFile(false);
    const auto d = ProgressFile::Decode(ReadBytes(ProgressFile::PathIn(caseDir.path())));
    // Rebuilds the expected list by dropping the closing bracket and appending the given names.
    // ["OldMint"] becomes ["OldMint","Vanilla"], while [] is cut to a single "[" and so takes its
    // first name without a comma.
    std::string saved = c.saved.substr(0, c.saved.size() - 1);
    for (const auto& name : c.given) saved += (saved.size() > 1 ? ",\"" : "\"") + name + "\"";
    EXPECT_NE(d.text.find(R"("m_unlockedIcecreamsName":)" + saved + "]"), std::string::npos) << d.text;
  }
  // A record with a scoop of its own keeps to it.
  PlayerData& p = StartingRecord("Own");
  // One known name is enough to prevent the fallback, even with an unknown one beside it. The last
  // case's folder went away with its TempDir, so this load finds no file and uses the starting
  // names.
  p.SetUnlockedIcecreamsName({"Mint", "Renamed"});
  Log::Clear();
  ASSERT_EQ(LoadAndWait(p), 1);
  EXPECT_EQ(NamesOf(p.IcecreamsData()), (std::vector<std::string>{"Mint"}));
  EXPECT_FALSE(Log::Contains("names no scoop or fruit"));
}

TEST_F(PlayerDataTest, UnlockListsARecordOnceAndEndsTheUnlockUnderWayForIt) {
  PlayerData& p = StartingRecord();
  p.SetUnlockedIcecreamsName({"Vanilla"});
  ASSERT_EQ(LoadAndWait(p), 1);
  p.SetToUnlockData(umbrella);
  p.SetUnlockPercent(60);

  EXPECT_TRUE(p.Unlock(*mint));
  // Unlock reports whether the record was new; a repeat returns false and leaves the list alone,
  // unlike the plain Add calls.
  EXPECT_FALSE(p.Unlock(*vanilla)) << "already owned";
  EXPECT_EQ(NamesOf(p.IcecreamsData()), (std::vector<std::string>{"Vanilla", "Mint"}));
  EXPECT_EQ(p.ToUnlockData(), umbrella) << "another record's unlock goes on";
  EXPECT_EQ(p.UnlockPercent(), 60);

  EXPECT_TRUE(p.Unlock(*umbrella));
  EXPECT_FALSE(p.Unlock(*umbrella));
  EXPECT_EQ(NamesOf(p.ItemsData()), (std::vector<std::string>{"Umbrella"}));
  EXPECT_EQ(p.ToUnlockData(), nullptr);
  // Unlocking the very record in progress clears both the record and its percentage, so the next
  // unlock starts from 0.
  EXPECT_EQ(p.UnlockPercent(), 0);
  EXPECT_TRUE(p.Owns(*umbrella));
  EXPECT_FALSE(p.Owns(*candy));
}

TEST_F(PlayerDataTest, CoinsStayBetweenNothingAndTheLimit) {
  constexpr int32_t kTop = std::numeric_limits<int32_t>::max();
  struct Case {
    int32_t coins;
    // Wider than the balance, so that an amount such as three times the 32-bit maximum can be
    // passed in at all.
    int64_t added;
    int32_t result;
  };
  // The second case would pass the maximum by 30 and stops there instead of wrapping round. The
  // fourth would reach -50 and stops at 0, while the fifth lands on 0 exactly.
  for (const Case& c : {Case{120, 35, 155}, Case{kTop - 5, 35, kTop}, Case{kTop, int64_t{kTop} * 3, kTop},
                        Case{150, -200, 0}, Case{200, -200, 0}}) {
    PlayerData& p = StartingRecord("Coins" + std::to_string(c.coins) + "+" + std::to_string(c.added));
    p.SetCoins(c.coins);
    p.AddCoins(c.added);
    EXPECT_EQ(p.Coins(), c.result) << c.coins << " + " << c.added;
  }
}

TEST_F(PlayerDataTest, AnEmptyTextChangesNothingAndIsNotDamage) {
  PlayerData& p = StartingRecord();
  p.SetCoins(7);
  // The file is well formed but its text is empty. That would not parse as JSON, so it has to be
  // treated as holding no values before it can be reported as damage.
  WriteBytes(FilePath(), ProgressFile::Encode(""));
  ASSERT_EQ(LoadAndWait(p), 1);
  EXPECT_EQ(p.Coins(), 7);
  EXPECT_TRUE(fs::exists(FilePath()));
  EXPECT_FALSE(Log::Contains("damaged"));
}

TEST_F(PlayerDataTest, AFailedSaveLogsOnceKeepsThePreviousFileAndGoesOn) {
  PlayerData& p = StartingRecord();
  p.SetCoins(10);
  p.SaveToFile(false);
  // The reference for the check below that a failed save leaves the earlier file as it was.
  const std::string before = ReadBytes(FilePath());

  // A folder that cannot be written (not for root, who writes anyway).
  ::chmod(dir.path().c_str(), 0555);
  p.SetCoins(20);
  Log::Clear();
  p.SaveToFile(false);
  ::chmod(dir.path().c_str(), 0755);
  if (ReadBytes(FilePath()) == before) {  // root writes anyway; then there is nothing to see
    EXPECT_EQ(Log::Lines().size(), 2u);   // "SAVE" and the failure
    EXPECT_TRUE(Log::Contains("Could not save the progress file " + FilePath()));
  }

  // The file's name is taken by a folder: the rename fails whatever the rights.
  fs::remove(FilePath());
  // The inner folder keeps the blocking folder from being empty, so a rename cannot replace it.
  fs::create_directories(FilePath() + "/inside");
  Log::Clear();
  p.SaveToFile(false);
  // A fatal check, because the next line reads the second log line by index.
  ASSERT_EQ(Log::Lines().size(), 2u);
  EXPECT_NE(Log::Lines()[1].find("the previous file is kept"), std::string::npos) << Log::Lines()[1];
  EXPECT_TRUE(fs::is_directory(FilePath() + "/inside"));
  // The one remaining entry is the blocking folder itself.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);  // no temporary file left

  // A data folder that does not exist.
  world.SetDataDir(dir.path() + "/missing");
  Log::Clear();
  p.SaveToFile(false);
  EXPECT_TRUE(Log::Contains("cannot create a temporary file"));
}

}  // namespace
}  // namespace sundae::test
