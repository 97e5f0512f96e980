// The designers' catalog in the content folder: it loads without faults, every record keeps
// the conventions the game's rules rely on, and a first run on it unlocks what it should.
#include <set>

#include "DataFixture.h"
#include "data/DataManager.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/Template.h"

namespace sundae::test {
namespace {

// Loads the real content folder into the test world before each test, so an edit to the catalog
// can fail these tests without any change to the code.
class CatalogContentTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    report = ContentLoader::Load(world, SUNDAE_SOURCE_DIR "/content");
  }
  const std::vector<const Asset*>& Label(const char* label) { return store().WithLabel(label); }
  ContentReport report;
};

TEST_F(CatalogContentTest, TheCatalogFilesLoadWithoutFaults) {
  // The whole folder is loaded, but only faults in the catalog, the pieces and the DataManager
  // template count here. rfind(prefix, 0) == 0 tests whether the path starts with the prefix.
  for (const ContentFault& f : report.faults()) {
    const bool ours = f.file.rfind("assets/catalog/", 0) == 0 || f.file.rfind("templates/Pieces/", 0) == 0 ||
                      f.file == "templates/Managers/DataManager.json";
    EXPECT_FALSE(ours) << f.ToString();
  }
  // An empty label would let the loops of the next test pass without checking a single record.
  for (const char* label : {"Icecreams", "Sauces", "Powders", "Items", "Bad", "Shop"})
    EXPECT_FALSE(Label(label).empty()) << label;
}

// Checks the kind of each record first, then the rules for scoops and fruits, then the rules
// shared by all kinds, and last the totals for the catalog.
TEST_F(CatalogContentTest, EveryRecordKeepsTheRulesOfItsKind) {
  const std::pair<const char*, bool (*)(const Asset*)> kinds[] = {
      {"Icecreams", [](const Asset* a) { return dynamic_cast<const IcecreamData*>(a) != nullptr; }},
      {"Sauces", [](const Asset* a) { return dynamic_cast<const SauceData*>(a) != nullptr; }},
      {"Powders", [](const Asset* a) { return dynamic_cast<const PowderData*>(a) != nullptr; }},
      {"Items", [](const Asset* a) { return dynamic_cast<const ItemData*>(a) != nullptr; }},
  };
  for (const auto& [label, isKind] : kinds)
    for (const Asset* a : Label(label)) EXPECT_TRUE(isKind(a)) << a->assetName() << " in " << label;

  int scoops = 0, fruits = 0, legendary = 0;
  std::set<int> sauceColours, powderTypes, itemTypes;
  for (const char* label : {"Icecreams", "Bad", "Shop"}) {
    for (const Asset* a : Label(label)) {
      const auto* r = dynamic_cast<const IcecreamData*>(a);
      // Records of other kinds under these labels are passed over; the rules in this loop concern
      // IcecreamData only.
      if (!r) continue;
      const bool fruit = r->Category() == IcecreamData::CATEGORY::Fruit;
      // Only the Icecreams label counts towards the minimum numbers below; records under Bad and
      // Shop are checked but not counted.
      if (label == std::string("Icecreams")) (fruit ? fruits : scoops) += 1;
      EXPECT_NE(r->Prefab(), nullptr) << a->assetName();
      EXPECT_GE(static_cast<int>(r->Color()), 0) << a->assetName();
      EXPECT_LE(static_cast<int>(r->Color()), 7) << a->assetName();
      if (fruit) {
        // Exactly one of the two types is set: a fruit has a fruit type and no ice cream type, and
        // a scoop the other way round.
        EXPECT_EQ(r->IcecreamType(), IcecreamData::ICECREAMTYPE::None) << a->assetName();
        EXPECT_NE(r->FruitType(), IcecreamData::FRUITTYPE::None) << a->assetName();
        // Fatal, because the next line uses the slice prefab.
        ASSERT_NE(r->SlicePrefab(), nullptr) << a->assetName();
        // Prefabs are tied to records by name: a fruit called X needs Pieces/X and also
        // Pieces/XSlice, so renaming a record means renaming its templates.
        EXPECT_EQ(r->SlicePrefab()->resourcePath(), "Pieces/" + a->assetName() + "Slice");
      } else {
        EXPECT_EQ(r->FruitType(), IcecreamData::FRUITTYPE::None) << a->assetName();
        EXPECT_NE(r->IcecreamType(), IcecreamData::ICECREAMTYPE::None) << a->assetName();
      }
      EXPECT_EQ(r->Prefab()->resourcePath(), "Pieces/" + a->assetName());
    }
  }
  // Bad is left out here because its records must answer the opposite to IsBadItem, which is
  // checked separately below.
  for (const char* label : {"Icecreams", "Sauces", "Powders", "Items"})
    for (const Asset* a : Label(label)) {
      const auto* d = dynamic_cast<const IData*>(a);
      legendary += d->IsLegendary();
      EXPECT_FALSE(d->IsBadItem()) << a->assetName() << " in " << label;
      if (auto* s = dynamic_cast<const SauceData*>(a)) {
        sauceColours.insert(static_cast<int>(s->Color()));
        EXPECT_NE(s->material(), nullptr) << a->assetName();
      }
      if (auto* p = dynamic_cast<const PowderData*>(a)) powderTypes.insert(static_cast<int>(p->Type()));
      if (auto* i = dynamic_cast<const ItemData*>(a)) itemTypes.insert(static_cast<int>(i->Type()));
    }
  EXPECT_GE(scoops, 10);
  EXPECT_GE(fruits, 3);
  EXPECT_GE(legendary, 2);
  // The sets count distinct values, so two sauces of one colour count once, and all six colours
  // must be present.
  EXPECT_EQ(sauceColours.size(), 6u);
  EXPECT_EQ(powderTypes.size(), 6u);
  EXPECT_EQ(itemTypes.size(), 3u);
  for (const Asset* a : Label("Bad")) EXPECT_TRUE(dynamic_cast<const IData*>(a)->IsBadItem()) << a->assetName();
  // Looked up by name, so renaming these two records breaks the test even if their contents stay
  // the same.
  ASSERT_NE(store().Find<IcecreamData>("Poop"), nullptr);
  EXPECT_EQ(store().Find<IcecreamData>("Pepper")->FruitType(), IcecreamData::FRUITTYPE::Pepper);
}

// Creates the DataManager from its template, checks the starting record before and after loading,
// then goes through the unlock chart row by row.
TEST_F(CatalogContentTest, AFirstRunStartsFromTheStartingRecordAndTheChart) {
  const Template* manager = store().Find<Template>("Managers/DataManager");
  ASSERT_NE(manager, nullptr);
  GameObject& obj = Instantiate(world, *manager);
  DataManager& dm = *obj.GetComponent<DataManager>().Get();
  PlayerData& record = *dm.PlayerData();
  EXPECT_EQ(record.Level(), 1);
  EXPECT_EQ(record.Coins(), 0);
  EXPECT_FALSE(record.m_firstTimeLoadFile);
  bool done = false;
  record.LoadDataFromFile([&done] { done = true; });
  // Loading reports back through the callback, so the world is stepped until it has come, at most
  // 30 times; the check below then fails instead of hanging.
  for (int i = 0; i < 30 && !done; ++i) world.Step(kStep);
  ASSERT_TRUE(done);
  // The loaded records must match the unlocked names in number and order, and the check below
  // rules out two empty lists.
  EXPECT_EQ(NamesOf(record.IcecreamsData()), record.UnlockedIcecreamsName());
  EXPECT_FALSE(record.IcecreamsData().empty());

  ASSERT_GE(dm.UnlockChartData().size(), 3u);
  EXPECT_EQ(dm.IcecreamsData().size(), Label("Icecreams").size());
  for (const UnlockChart& row : dm.UnlockChartData()) {
    EXPECT_GT(row.chunkCount, 0);
    EXPECT_GT(row.orderCount, 0);
    // A row may unlock nothing; then only its chunk and order counts are checked.
    if (!row.dataToUnlock) continue;
    // The level has to be set first, because it selects the chart row. At such a level
    // GetRandomData must return the item of that row and no other.
    record.SetLevel(row.levelNumber);
    EXPECT_EQ(dm.GetRandomData(), row.dataToUnlock) << "level " << row.levelNumber;
  }
}

}  // namespace
}  // namespace sundae::test
