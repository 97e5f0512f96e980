// The data manager: one per run across scene loads, the catalog load, the unlock draw, and
// saving on pause and quit.
#include "DataFixture.h"
#include "data/DataManager.h"

namespace sundae::test {
namespace {

class DataManagerTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    vanilla = &Scoop("Vanilla");
    chocolate = &Scoop("Chocolate");
    mint = &Scoop("Mint");
    redSauce = &Sauce("RedSauce");
    blueSauce = &Sauce("BlueSauce");
    rainbow = &Powder("Rainbow");
    candy = &Item("Candy");
    poop = &Scoop("Poop", {"Bad"});
    poop->SetIsBadItem(true);
    golden = &Scoop("Golden", {"Shop"});
    store().AddLabel("Shop", redSauce);
    store().AddLabel("Shop", candy);
    record = &StartingRecord();
    record->SetUnlockedIcecreamsName({"Vanilla"});
    world.RegisterScene("GeneratorChristmas", [this](World& w) {
      auto& dm = w.CreateObject("DataManager").AddComponent<DataManager>();
      dm.SetPlayerData(record);
      dm.SetUnlockChart(chart);
    });
  }

  DataManager& StartRun() {
    world.LoadSceneImmediately("GeneratorChristmas");
    Frames(3);  // first frame starts the loads; they complete on the next
    auto dm = world.FindObjectOfType<DataManager>();
    EXPECT_TRUE(dm);
    return *dm.Get();
  }

  // The kind number the draw will make first after seeding with `seed`.
  int FirstKind(uint64_t seed) {
    world.random().Seed(seed);
    return world.random().Range(0, 4);
  }
  uint64_t SeedDrawingKind(int kind) {
    for (uint64_t s = 1;; ++s)
      if (FirstKind(s) == kind) return s;
  }

  IcecreamData *vanilla, *chocolate, *mint, *poop, *golden;
  SauceData *redSauce, *blueSauce;
  PowderData* rainbow;
  ItemData* candy;
  PlayerData* record;
  std::vector<UnlockChart> chart;
};

TEST_F(DataManagerTest, OneManagerServesTheWholeRunAcrossSceneLoads) {
  DataManager& dm = StartRun();
  ASSERT_EQ(NamesOf(dm.IcecreamsData()), (std::vector<std::string>{"Vanilla", "Chocolate", "Mint"}));
  dm.SetLevelChunksIndexes({"HolderChunks/Icecreams/3", "HolderChunks/Sauces/1"});
  dm.SetLevelFinishedCount(2);
  dm.SetReloadLevel(true);
  Scoop("Late");  // a catalog load after this point would pick it up

  for (int level = 0; level < 3; ++level) {
    world.LoadScene("GeneratorChristmas");
    Frames(1);
    // The new copy removed itself before its first frame; only the first one is found.
    EXPECT_EQ(world.FindObjectOfType<DataManager>().Get(), &dm);
    Frames(3);
    EXPECT_EQ(world.FindObjectsOfType<DataManager>(true).size(), 1u);
  }
  EXPECT_EQ(dm.IcecreamsData().size(), 3u);  // loaded once per run
  EXPECT_EQ(dm.LevelChunksIndexes().size(), 2u);
  EXPECT_EQ(dm.LevelFinishedCount(), 2);
  EXPECT_TRUE(dm.ReloadLevel());
  EXPECT_EQ(loader().pending(), 0u);
}

TEST_F(DataManagerTest, CatalogsLoadByLabelAndAFailedLabelStaysEmpty) {
  loader().SetLabelFails("Powders", true);
  DataManager& dm = StartRun();
  EXPECT_EQ(NamesOf(dm.SaucesCatalog()), (std::vector<std::string>{"RedSauce", "BlueSauce"}));
  EXPECT_TRUE(dm.PowdersCatalog().empty());
  EXPECT_EQ(NamesOf(dm.BadDatas()), (std::vector<std::string>{"Poop"}));
  EXPECT_EQ(NamesOf(dm.ShopDatas()), (std::vector<std::string>{"Golden", "RedSauce", "Candy"}));
  EXPECT_EQ(NamesOf(dm.AllData()),
            (std::vector<std::string>{"Vanilla", "Chocolate", "Mint", "Candy", "RedSauce", "BlueSauce"}));
  // Without full content the unlocked lists are the progress record's business alone.
  EXPECT_TRUE(record->IcecreamsData().empty());
  // Drawing the powder kind, with no powder catalog, yields none.
  world.random().Seed(SeedDrawingKind(2));
  EXPECT_EQ(dm.GetRandomData(), nullptr);
}

TEST_F(DataManagerTest, FullContentUnlocksEveryCatalogRecordOnce) {
  record->SetHaveFullContent(true);
  record->AddSauceData(blueSauce);  // emptied first
  DataManager& dm = StartRun();
  (void)dm;
  EXPECT_EQ(NamesOf(record->IcecreamsData()), (std::vector<std::string>{"Vanilla", "Chocolate", "Mint", "Golden"}));
  EXPECT_EQ(NamesOf(record->SaucesData()), (std::vector<std::string>{"RedSauce", "BlueSauce"}));
  EXPECT_EQ(NamesOf(record->PowdersData()), (std::vector<std::string>{"Rainbow"}));
  EXPECT_EQ(NamesOf(record->ItemsData()), (std::vector<std::string>{"Candy"}));
}

TEST_F(DataManagerTest, AChartRowForTheLevelDecidesTheDraw) {
  chart = {{nullptr, 2, 4, 1}, {mint, 3, 5, 2}, {chocolate, 3, 6, 2}, {redSauce, 4, 5, 2}, {candy, 5, 5, 2}};
  DataManager& dm = StartRun();
  record->AddIcecreamData(vanilla);
  record->AddItemData(candy);
  struct Case {
    int level;
    const IData* expected;
  };
  const Case cases[] = {
      {2, nullptr},   // a row without a record
      {3, mint},      // the first of two rows for the level
      {4, redSauce},  // whatever kind is drawn
      {5, nullptr},   // already unlocked, though a random draw could find something
  };
  for (const Case& c : cases) {
    record->SetLevel(c.level);
    for (int kind = 0; kind < 4; ++kind) {
      const uint64_t seed = SeedDrawingKind(kind);
      world.random().Seed(seed);
      world.random().Range(0, 4);
      const int afterKind = world.random().Range(0, 1000);
      world.random().Seed(seed);
      EXPECT_EQ(dm.GetRandomData(), c.expected) << "level " << c.level << ", kind " << kind;
      // Exactly one draw was made: the kind number.
      EXPECT_EQ(world.random().Range(0, 1000), afterKind);
    }
  }
}

TEST_F(DataManagerTest, WithoutARowTheDrawnKindGivesAUniformLockedRecordOrNone) {
  DataManager& dm = StartRun();
  record->SetLevel(9);
  record->AddIcecreamData(chocolate);
  // Kind 0: the locked scoops, in catalog order, the index drawn after the kind.
  const std::vector<const IData*> lockedScoops{vanilla, mint};
  for (uint64_t seed = 1; seed < 40; ++seed) {
    if (FirstKind(seed) != 0) continue;
    const int index = world.random().Range(0, 2);
    world.random().Seed(seed);
    EXPECT_EQ(dm.GetRandomData(), lockedScoops[static_cast<size_t>(index)]) << seed;
  }
  // Every scoop unlocked: kind 0 yields none even though sauces are still locked.
  record->AddIcecreamData(vanilla);
  record->AddIcecreamData(mint);
  world.random().Seed(SeedDrawingKind(0));
  EXPECT_EQ(dm.GetRandomData(), nullptr);
  world.random().Seed(SeedDrawingKind(1));
  const IData* sauce = dm.GetRandomData();
  EXPECT_TRUE(sauce == redSauce || sauce == blueSauce);
  world.random().Seed(SeedDrawingKind(3));
  EXPECT_EQ(dm.GetRandomData(), candy);
  // Over many draws each kind comes up about a quarter of the time.
  world.random().Seed(77);
  int sauces = 0;
  for (int i = 0; i < 4000; ++i) sauces += dynamic_cast<const SauceData*>(dm.GetRandomData()) != nullptr;
  EXPECT_NEAR(sauces, 1000, 120);
}

TEST_F(DataManagerTest, SavesWhenPausedAndOnQuitButNotOnResume) {
  DataManager& dm = StartRun();
  world.LoadScene("GeneratorChristmas");
  Frames(1);
  (void)dm;
  auto saves = [] {
    int n = 0;
    for (const auto& l : Log::Lines()) n += l == "SAVE";
    return n;
  };
  Log::Clear();
  world.SendApplicationPause(false);
  EXPECT_EQ(saves(), 0);
  world.SendApplicationPause(true);
  EXPECT_EQ(saves(), 1);
  EXPECT_TRUE(ProgressFile::Decode(ReadBytes(FilePath())).ok);
  world.SendApplicationQuit();
  EXPECT_EQ(saves(), 2);
}

TEST_F(DataManagerTest, APauseDuringTheFirstLoadSavesEveryName) {
  WriteBytes(FilePath(), ProgressFile::Encode(
                             R"({"m_unlockedIcecreamsName":["Vanilla","Mint"],"m_unlockedSaucesName":["BlueSauce"]})"));
  // The level controller asks for the load at creation, before the manager's first frame.
  world.RegisterScene("GeneratorChristmas", [this](World& w) {
    auto& dm = w.CreateObject("DataManager").AddComponent<DataManager>();
    dm.SetPlayerData(record);
    dm.PlayerData()->LoadDataFromFile([] {});
  });
  world.LoadSceneImmediately("GeneratorChristmas");
  Frames(2);
  world.SendApplicationPause(true);
  const std::string text = ProgressFile::Decode(ReadBytes(FilePath())).text;
  EXPECT_NE(text.find(R"("m_unlockedIcecreamsName":["Vanilla","Mint"])"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("m_unlockedSaucesName":["BlueSauce"])"), std::string::npos) << text;
}

}  // namespace
}  // namespace sundae::test
