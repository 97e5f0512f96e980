// Catalog records: enumeration numbers, starting values, the designer keys, identity by asset
// name and kind by class.
#include <gtest/gtest.h>

#include "data/IcecreamData.h"
#include "data/ItemData.h"
#include "data/PlayerData.h"
#include "data/PowderData.h"
#include "data/SauceData.h"
#include "platform/content/AssetStore.h"
#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"

namespace sundae::test {
namespace {

// Pins down what the rest of the program and its stored content rely on in the catalog record
// classes. Enum values are compared as plain integers, a fresh record is read back field by field,
// and a recording sink is passed to Reflect to see which designer keys a record offers. The last
// test puts records of different classes into one AssetStore to show that lookup goes by asset
// name while the C++ class gives the kind. No frames are stepped, so the checks depend on
// construction, reflection and the store alone.
TEST(CatalogRecordTest, EnumerationsHaveTheirStoredNumbers) {
  using I = IcecreamData;
  const std::pair<int, int> pairs[] = {
      {int(I::CATEGORY::Icecream), 0},
      {int(I::CATEGORY::Fruit), 1},
      {int(I::ICECREAMTYPE::None), -1},
      {int(I::ICECREAMTYPE::IcecreamRegular), 0},
      {int(I::ICECREAMTYPE::IcecreamOreo), 9},
      {int(I::ICECREAMTYPE::Poop), 10},
      {int(I::FRUITTYPE::None), -1},
      {int(I::FRUITTYPE::Pepper), 3},
      {int(I::FRUITTYPE::KitkatBiscuit), 6},
      {int(I::TYPESLICED::PepperSliced), 3},
      {int(I::TYPESLICED::KitkatBiscuitSliced), 6},
      {int(I::COLOR::None), -1},
      {int(I::COLOR::Red), 2},
      {int(I::COLOR::Orange), 7},
      {int(SauceData::COLOR::Red), 0},
      {int(SauceData::COLOR::Yellow), 5},
      {int(PowderData::TYPE::RainbowPastel), 0},
      {int(PowderData::TYPE::RedPowder), 5},
      {int(ItemData::TYPE::Candy), 0},
      {int(ItemData::TYPE::Shoko), 2},
  };
  // The casts to int drop the enumerator names, so the zero-based index is what leads a failure
  // back to its row: "entry 5" is Poop, expected to be 10.
  for (size_t i = 0; i < std::size(pairs); ++i) EXPECT_EQ(pairs[i].first, pairs[i].second) << "entry " << i;
  // This fails at compile time if the underlying type changes. It has to be signed because None is
  // -1.
  static_assert(sizeof(I::COLOR) == 4 && std::is_signed_v<std::underlying_type_t<I::COLOR>>);
}

// A zeroed record already describes a regular scoop, since zero is a real value in these enums.
// The slice and the colour have to be set to None explicitly, because None is -1 and zeroed memory
// would not give it.
TEST(CatalogRecordTest, ANewScoopRecordStartsAtZeroButSliceAndColourAtNone) {
  IcecreamData r;
  EXPECT_EQ(r.Category(), IcecreamData::CATEGORY::Icecream);
  EXPECT_EQ(r.IcecreamType(), IcecreamData::ICECREAMTYPE::IcecreamRegular);
  EXPECT_EQ(r.FruitType(), IcecreamData::FRUITTYPE::Strawberry);
  EXPECT_EQ(r.TypeSliced(), IcecreamData::TYPESLICED::None);
  EXPECT_EQ(r.Color(), IcecreamData::COLOR::None);
  EXPECT_EQ(r.Prefab(), nullptr);
  EXPECT_EQ(r.SlicePrefab(), nullptr);
  EXPECT_FALSE(r.IsLegendary() || r.IsBadItem());
}

// Records the keys a record hands to the content loader, in order.
class KeyRecorder : public FieldSink {
 public:
  // The order is the order of the Reflect calls, because each override appends its key and does
  // nothing else.
  std::vector<std::string> keys;

 protected:
  // The value reference is ignored here and in the overrides below, so recording leaves the record
  // as it was.
  void Bool(const char* n, bool&) override { keys.push_back(n); }
  void Int(const char* n, int&) override { keys.push_back(n); }
  void Float(const char* n, float&) override { keys.push_back(n); }
  void String(const char* n, std::string&) override { keys.push_back(n); }
  void Floats(const char* n, float*, int) override { keys.push_back(n); }
  void Rotation(const char* n, Quat&) override { keys.push_back(n); }
  void ColorValue(const char* n, sundae::Color&) override { keys.push_back(n); }
  void ObjectRef(const char* n, Ref<GameObject>&) override { keys.push_back(n); }
  void ComponentRef(const char* n, const char*, const std::function<bool(GameObject&)>&) override { keys.push_back(n); }
  void AssetRef(const char* n, const char*, const std::function<bool(const Asset*)>&) override { keys.push_back(n); }
  // The callback is not run, here or in List, so a nested record or list adds its own key and none
  // of its inner ones.
  void Record(const char* n, const std::function<void(FieldSink&)>&) override { keys.push_back(n); }
  void List(const char* n, const std::function<size_t()>&, const std::function<void(size_t)>&,
            const std::function<void(FieldSink&, size_t)>&) override {
    keys.push_back(n);
  }
};

TEST(CatalogRecordTest, EveryKindIsRegisteredWithItsDesignerKeys) {
  using Keys = std::vector<std::string>;
  // The shared keys come first because the comparison below is ordered; a kind's own keys follow
  // them.
  const Keys base{"m_name", "m_prefab", "m_icon", "m_isLegendary", "m_isBadItem"};
  auto with = [&](Keys more) {
    Keys k = base;
    k.insert(k.end(), more.begin(), more.end());
    return k;
  };
  const std::pair<const char*, Keys> kinds[] = {
      {"IcecreamData",
       with({"m_category", "m_slicePrefab", "m_icecreamType", "m_fruitType", "m_typeSliced", "m_color"})},
      {"SauceData", with({"m_color", "m_material"})},
      {"PowderData", with({"m_type"})},
      {"ItemData", with({"m_type"})},
  };
  for (const auto& [name, keys] : kinds) {
    const AssetKindInfo* info = Registry::FindAsset(name);
    // A fatal check, because info is dereferenced on the next line.
    ASSERT_NE(info, nullptr) << name;
    auto asset = info->create();
    EXPECT_NE(dynamic_cast<IData*>(asset.get()), nullptr) << name;
    KeyRecorder rec;
    asset->Reflect(rec);
    // Comparing whole vectors catches a missing, extra, renamed or reordered key.
    EXPECT_EQ(rec.keys, keys) << name;
  }
  EXPECT_NE(Registry::FindAsset("PlayerData"), nullptr);
  EXPECT_EQ(Registry::FindAsset("IData"), nullptr);  // every record is of one of the four kinds
}

TEST(CatalogRecordTest, AssetNameIdentifiesAndClassTellsTheKind) {
  World world;
  auto& store = world.Service<AssetStore>();
  auto& scoop = store.Create<IcecreamData>("StrawberryScoop");
  auto& fruit = store.Create<IcecreamData>("StrawberryFruit");
  fruit.SetCategory(IcecreamData::CATEGORY::Fruit);
  scoop.SetColor(IcecreamData::COLOR::Red);
  fruit.SetColor(IcecreamData::COLOR::Red);
  scoop.SetName("Strawberry");
  fruit.SetName("Strawberry");  // equal display names, different items
  auto& sauce = store.Create<SauceData>("StrawberrySauce");
  sauce.SetColor(SauceData::COLOR::Red);
  // The same colour word has different numbers in the two enums, 0 for a sauce and 2 for a scoop,
  // so the raw numbers must not be compared across kinds.
  EXPECT_EQ(static_cast<int>(sauce.Color()), 0);
  EXPECT_EQ(static_cast<int>(scoop.Color()), 2);

  // Looking up by the base class finds a record whatever its kind.
  const IData* a = store.Find<IData>("StrawberryScoop");
  const IData* b = store.Find<IData>("StrawberryFruit");
  EXPECT_NE(a, b);
  EXPECT_NE(a->assetName(), b->assetName());
  EXPECT_EQ(a->Name(), b->Name());
  // The static casts are valid because both names were created as IcecreamData above.
  EXPECT_NE(static_cast<const IcecreamData*>(a)->Category(), static_cast<const IcecreamData*>(b)->Category());
  EXPECT_NE(dynamic_cast<const IcecreamData*>(a), nullptr);
  EXPECT_EQ(dynamic_cast<const SauceData*>(a), nullptr);
  EXPECT_NE(dynamic_cast<const SauceData*>(store.Find<IData>("StrawberrySauce")), nullptr);
  EXPECT_EQ(store.Find<IData>("Missing"), nullptr);
  EXPECT_FALSE(store.Add("StrawberryScoop", std::make_unique<ItemData>()));  // names are unique across kinds
}

}  // namespace
}  // namespace sundae::test
