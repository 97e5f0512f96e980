// Holders: the spawn report and the delayed setup, order and other lists, per-kind draws,
// OrderList, ForceOrder, bad items, empty sources and the contact box by slot facing.
#include <map>
#include <set>

#include "LevelFixture.h"
#include "level/Holder.h"
#include "platform/content/CatalogLoader.h"
#include "platform/physics/BoxCollider.h"

namespace sundae {

// Reaches the holder's private replacement of its order pieces.
class HolderTestAccess {
 public:
  static void ForceLoadOrder(Holder& h, const IData& order) { h.ForceLoadOrder(order); }
};

namespace test {
namespace {

class HolderTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    vanilla = &Scoop("Vanilla");
    chocolate = &Scoop("Chocolate");
    mint = &Scoop("Mint");
    poop = &Scoop("Poop", {"Bad"});
    red = &Kind<SauceData>("RedSauce");
    brown = &Kind<SauceData>("BrownSauce");
    blue = &Kind<SauceData>("BlueSauce");
    rainbow = &Kind<PowderData>("Rainbow");
    pink = &Kind<PowderData>("PinkPowder");
    candy = &Kind<ItemData>("Candy");
    umbrella = &Kind<ItemData>("Umbrella");
    Holder::OnSpawn.In(world).Add(this, [this](Holder& h) {
      reported.push_back(&h);
      if (answer) h.InitData(Manager(), order);
    });
    Manager();
    Frames(2);  // the manager loads its catalogs (the "Bad" label among them)
  }

  // A record with a piece template of its own; the piece's root is named after the record.
  template <class T>
  T& Kind(const std::string& name, std::initializer_list<const char*> labels = {}) {
    T& r = Record<T>(name, labels);
    r.SetPrefab(
        &AddTemplate("Pieces/" + name, R"({"name": ")" + name + R"(", "components": [{"type": "BoxCollider"}]})"));
    return r;
  }
  IcecreamData& Scoop(const std::string& name, std::initializer_list<const char*> labels = {}) {
    IcecreamData& r = Kind<IcecreamData>(name, labels);
    r.SetFruitType(IcecreamData::FRUITTYPE::None);
    return r;
  }
  void Unlock(std::initializer_list<const IData*> items) {
    for (const IData* i : items) {
      if (auto* s = dynamic_cast<const IcecreamData*>(i)) Progress().AddIcecreamData(s);
      if (auto* s = dynamic_cast<const SauceData*>(i)) Progress().AddSauceData(s);
      if (auto* s = dynamic_cast<const PowderData*>(i)) Progress().AddPowderData(s);
      if (auto* s = dynamic_cast<const ItemData*>(i)) Progress().AddItemData(s);
    }
  }

  // A holder of `type` with `orderSlots` slots facing +x and `otherSlots` turned 180°.
  Holder& MakeHolder(Holder::TYPE type, int orderSlots = 3, int otherSlots = 3) {
    GameObject& root = world.CreateObject("Holder");
    root.transform().SetPosition(Vec3(0, 0.5f, 4));
    Ref<GameObject> orderParent, otherParent;
    if (orderSlots >= 0) {
      GameObject& p = world.CreateObject("OrderSlots", &root.transform());
      for (int i = 0; i < orderSlots; ++i)
        world.CreateObject("Slot", &p.transform()).transform().SetLocalPosition(Vec3(-0.6f, 0, 0.6f * i));
      orderParent = p.Self();
    }
    if (otherSlots >= 0) {
      GameObject& p = world.CreateObject("OtherSlots", &root.transform());
      for (int i = 0; i < otherSlots; ++i) {
        Transform& slot = world.CreateObject("Slot", &p.transform()).transform();
        slot.SetLocalPosition(Vec3(0.6f, 0, 0.6f * i));
        slot.SetLocalEulerAngles(Vec3(0, 180, 0));
      }
      otherParent = p.Self();
    }
    Holder& h = root.AddComponent<Holder>();
    h.SetHolderType(type);
    h.SetSlotParents(orderParent, otherParent);
    return h;
  }
  // Creates a fresh holder, lets it report and fill, and returns it.
  Holder& Filled(Holder::TYPE type, const DataList& theOrder, int orderSlots = 3, int otherSlots = 3) {
    *order = theOrder;
    Holder& h = MakeHolder(type, orderSlots, otherSlots);
    Frames(8);  // first frame, then 0.1 s
    return h;
  }
  // The record names shown by a row of slots, slot by slot ("" for an empty slot).
  std::vector<std::string> Shown(const Holder& h, const char* row) const {
    std::vector<std::string> out;
    Transform* parent = h.transform().Find(row);
    for (Transform* slot : parent->children()) {
      std::string name;
      for (Transform* c : slot->children())
        if (!c->gameObject()->destroyed()) name = c->gameObject()->name();
      out.push_back(name);
    }
    return out;
  }
  static std::set<std::string> Distinct(const std::vector<std::string>& v) { return {v.begin(), v.end()}; }
  static std::vector<std::string> Names(const DataList& list) {
    std::vector<std::string> out;
    for (const IData* d : list) out.push_back(d->assetName());
    return out;
  }

  std::shared_ptr<DataList> order = std::make_shared<DataList>();
  bool answer = true;
  std::vector<Holder*> reported;
  const IcecreamData *vanilla, *chocolate, *mint, *poop;
  const SauceData *red, *brown, *blue;
  const PowderData *rainbow, *pink;
  const ItemData *candy, *umbrella;
};

// A holder reports on its first frame, and fills 0.1 s after InitData, not before.
TEST_F(HolderTest, ReportsOnItsFirstFrameAndFillsATenthLater) {
  *order = {vanilla};
  Holder& h = MakeHolder(Holder::TYPE::Icecream);
  EXPECT_TRUE(reported.empty());
  Frames(1);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0], &h);
  Frames(5);  // 5/60 s after the report
  EXPECT_EQ(Shown(h, "OrderSlots"), (std::vector<std::string>{"", "", ""}));
  Frames(1);
  EXPECT_EQ(Shown(h, "OrderSlots"), (std::vector<std::string>{"Vanilla", "Vanilla", "Vanilla"}));
  EXPECT_EQ(h.OrderList, (DataList{vanilla}));
}

TEST_F(HolderTest, HolderNobodyAnswersShowsNothing) {
  answer = false;
  *order = {vanilla, red};
  Holder& h = MakeHolder(Holder::TYPE::Icecream);
  Seconds(1);
  EXPECT_EQ(reported.size(), 1u);
  EXPECT_EQ(Distinct(Shown(h, "OrderSlots")), (std::set<std::string>{""}));
  EXPECT_TRUE(h.OrderList.empty());
}

// A scoop holder draws one order scoop for all its slots; both scoops come up.
TEST_F(HolderTest, ScoopHolderShowsOneOrderScoopInEverySlot) {
  std::map<std::string, int> counts;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    world.random().Seed(seed);
    Holder& h = Filled(Holder::TYPE::Icecream, {vanilla, red, chocolate});
    const std::set<std::string> shown = Distinct(Shown(h, "OrderSlots"));
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(h.OrderList.size(), 1u);
    EXPECT_EQ(h.OrderList[0]->assetName(), *shown.begin());
    ++counts[*shown.begin()];
  }
  EXPECT_EQ(counts.size(), 2u);
  EXPECT_GT(counts["Vanilla"], 8);
  EXPECT_GT(counts["Chocolate"], 8);
}

// Sauce, powder and item holders draw every slot on its own; OrderList lists each shown
// item once, in the order first shown.
TEST_F(HolderTest, OtherKindsDrawEverySlotAndListEachShownItemOnce) {
  // One ordered item of the kind: every slot shows it.
  Holder& single = Filled(Holder::TYPE::Powder, {vanilla, rainbow, red});
  EXPECT_EQ(Shown(single, "OrderSlots"), (std::vector<std::string>{"Rainbow", "Rainbow", "Rainbow"}));
  EXPECT_EQ(single.OrderList, (DataList{rainbow}));

  bool mixed = false, uniform = false;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    world.random().Seed(seed);
    Holder& h = Filled(Holder::TYPE::Sauce, {red, vanilla, brown});
    const std::vector<std::string> shown = Shown(h, "OrderSlots");
    std::vector<std::string> firstShown;
    for (const std::string& s : shown)
      if (std::find(firstShown.begin(), firstShown.end(), s) == firstShown.end()) firstShown.push_back(s);
    EXPECT_EQ(Names(h.OrderList), firstShown);
    (Distinct(shown).size() == 2 ? mixed : uniform) = true;
  }
  EXPECT_TRUE(mixed);
  EXPECT_TRUE(uniform);
}

TEST_F(HolderTest, ForceOrderFillsEveryOrderSlotWhateverTheDraws) {
  *order = {pink, rainbow};
  Holder& h = MakeHolder(Holder::TYPE::Powder);
  h.ForceOrder = pink;
  Frames(8);
  EXPECT_EQ(Shown(h, "OrderSlots"), (std::vector<std::string>{"PinkPowder", "PinkPowder", "PinkPowder"}));
  EXPECT_EQ(h.OrderList, (DataList{pink}));

  // Also an item the order does not hold of this kind, and the draws are still made.
  world.random().Seed(5);
  *order = {vanilla, chocolate};
  Holder& scoops = MakeHolder(Holder::TYPE::Icecream, 2, -1);
  scoops.ForceOrder = mint;
  Frames(8);
  EXPECT_EQ(Shown(scoops, "OrderSlots"), (std::vector<std::string>{"Mint", "Mint"}));
  EXPECT_EQ(scoops.OrderList, (DataList{mint}));
}

// Other list: unlocked items of the kind outside the order, each once, in unlocked order.
TEST_F(HolderTest, OtherSlotsShowUnlockedItemsTheOrderDoesNotHold) {
  Unlock({umbrella, red, candy, umbrella, vanilla});
  Holder& h = Filled(Holder::TYPE::Item, {candy});
  EXPECT_EQ(h.OtherList(), (DataList{umbrella}));
  EXPECT_EQ(Shown(h, "OtherSlots"), (std::vector<std::string>{"Umbrella", "Umbrella", "Umbrella"}));
  EXPECT_TRUE(h.BadList().empty()) << "bad items are for scoop holders only";
  EXPECT_EQ(h.OrderList, (DataList{candy})) << "other slots are not recorded";
}

TEST_F(HolderTest, KindWithNothingElseUnlockedLeavesOtherSlotsEmpty) {
  Unlock({candy, vanilla, red});
  Holder& h = Filled(Holder::TYPE::Item, {candy});
  EXPECT_EQ(Shown(h, "OrderSlots"), (std::vector<std::string>{"Candy", "Candy", "Candy"}));
  EXPECT_EQ(Distinct(Shown(h, "OtherSlots")), (std::set<std::string>{""}));
}

// With bad items, a scoop holder's other slots show them half of the time (all slots alike);
// without other unlocked scoops, only them.
TEST_F(HolderTest, ScoopHolderOtherSlotsShowBadItemsHalfTheTime) {
  Unlock({vanilla, chocolate, mint});
  std::map<std::string, int> counts;
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    world.random().Seed(seed);
    Holder& h = Filled(Holder::TYPE::Icecream, {vanilla});
    EXPECT_EQ(h.BadList(), (DataList{poop}));
    EXPECT_EQ(h.OtherList(), (DataList{chocolate, mint}));
    const std::set<std::string> shown = Distinct(Shown(h, "OtherSlots"));
    ASSERT_EQ(shown.size(), 1u);
    ++counts[*shown.begin()];
  }
  EXPECT_GT(counts["Poop"], 18);
  EXPECT_GT(counts["Chocolate"] + counts["Mint"], 18);

  for (uint64_t seed = 1; seed <= 10; ++seed) {
    world.random().Seed(seed);
    Holder& h = Filled(Holder::TYPE::Icecream, {vanilla, chocolate, mint});
    EXPECT_EQ(Distinct(Shown(h, "OtherSlots")), (std::set<std::string>{"Poop"}));
  }
}

TEST_F(HolderTest, ScoopHolderWithoutBadItemsShowsOtherScoopsOrNothing) {
  for (GameObject* o : {world.FindObjectOfType<DataManager>()->gameObject()}) world.Destroy(o);
  Frames(1);
  // A fresh manager whose "Bad" catalog fails to load: no bad items.
  world.Service<CatalogLoader>().SetLabelFails("Bad", true);
  GameObject& obj = world.CreateObject("Manager2");
  DataManager& m = obj.AddComponent<DataManager>();
  PlayerData& p = store().Create<PlayerData>("Progress2");
  m.SetPlayerData(&p);
  p.AddIcecreamData(vanilla);
  p.AddIcecreamData(mint);
  Holder::OnSpawn.In(world).Clear();
  Holder::OnSpawn.In(world).Add(this, [&](Holder& h) { h.InitData(m, order); });
  Frames(2);

  for (uint64_t seed = 1; seed <= 10; ++seed) {
    world.random().Seed(seed);
    Holder& h = Filled(Holder::TYPE::Icecream, {vanilla});
    EXPECT_TRUE(h.BadList().empty());
    EXPECT_EQ(Shown(h, "OtherSlots"), (std::vector<std::string>{"Mint", "Mint", "Mint"}));
  }
  Holder& none = Filled(Holder::TYPE::Icecream, {vanilla, mint});
  EXPECT_EQ(Distinct(Shown(none, "OtherSlots")), (std::set<std::string>{""}));
}

// The ordered test looks within the holder's own kind: an unlocked scoop that shares its
// asset name with an ordered sauce still counts as not ordered.
TEST_F(HolderTest, OrderedTestComparesNamesWithinTheKindOnly) {
  // Asset names are unique within one store, so the namesake comes from another world's.
  World elsewhere;
  IcecreamData& namesake = elsewhere.Service<AssetStore>().Create<IcecreamData>("RedSauce");
  namesake.SetPrefab(vanilla->Prefab());
  Unlock({&namesake, vanilla});
  Holder& h = Filled(Holder::TYPE::Icecream, {red, vanilla});
  EXPECT_EQ(h.OtherList(), (DataList{&namesake}));

  Unlock({red, brown});
  Holder& sauces = Filled(Holder::TYPE::Sauce, {red});
  EXPECT_EQ(sauces.OtherList(), (DataList{brown}));
}

TEST_F(HolderTest, EmptySourcesAndMissingRowsShowNothing) {
  Unlock({blue});
  Holder& none = Filled(Holder::TYPE::Sauce, {vanilla, candy});
  EXPECT_EQ(Distinct(Shown(none, "OrderSlots")), (std::set<std::string>{""}));
  EXPECT_TRUE(none.OrderList.empty());
  EXPECT_EQ(Shown(none, "OtherSlots"), (std::vector<std::string>{"BlueSauce", "BlueSauce", "BlueSauce"}));

  Holder& noOther = Filled(Holder::TYPE::Sauce, {red}, 2, -1);
  EXPECT_EQ(Shown(noOther, "OrderSlots"), (std::vector<std::string>{"RedSauce", "RedSauce"}));
  Holder& noOrder = Filled(Holder::TYPE::Sauce, {red}, -1, 2);
  EXPECT_TRUE(noOrder.OrderList.empty());
  EXPECT_EQ(Shown(noOrder, "OtherSlots"), (std::vector<std::string>{"BlueSauce", "BlueSauce"}));

  // A type number outside the four kinds presents nothing at all.
  Holder& odd = Filled(static_cast<Holder::TYPE>(1), {vanilla, red, rainbow, candy});
  EXPECT_EQ(Distinct(Shown(odd, "OrderSlots")), (std::set<std::string>{""}));
  EXPECT_EQ(Distinct(Shown(odd, "OtherSlots")), (std::set<std::string>{""}));
}

// A piece sits in its slot at zero local pose and scale one; the contact box of a non-scoop
// piece moves to the slot's facing, a scoop piece keeps the template's.
TEST_F(HolderTest, PiecesSitInTheirSlotsWithTheBoxByFacing) {
  Unlock({brown});
  Holder& h = Filled(Holder::TYPE::Sauce, {red});
  for (const char* row : {"OrderSlots", "OtherSlots"}) {
    const bool facingRight = std::string(row) == "OrderSlots";
    for (Transform* slot : h.transform().Find(row)->children()) {
      ASSERT_EQ(slot->childCount(), 1u);
      Transform& piece = *slot->GetChild(0);
      EXPECT_EQ(piece.localPosition(), Vec3(0, 0, 0));
      EXPECT_EQ(piece.localScale(), Vec3(1, 1, 1));
      EXPECT_EQ(piece.localRotation(), math::Identity());
      EXPECT_LT(glm::distance(piece.position(), slot->position()), 1e-5f);
      EXPECT_EQ(piece.gameObject()->GetComponent<BoxCollider>()->center(), Vec3(0, 0, facingRight ? 0.5f : -0.5f))
          << row;
    }
  }
  Unlock({chocolate});
  Holder& scoops = Filled(Holder::TYPE::Icecream, {vanilla});
  for (const char* row : {"OrderSlots", "OtherSlots"})
    for (Transform* slot : scoops.transform().Find(row)->children())
      EXPECT_EQ(slot->GetChild(0)->gameObject()->GetComponent<BoxCollider>()->center(), Vec3(0, 0, 0));
}

TEST_F(HolderTest, ForceLoadOrderReplacesOrderPiecesAndKeepsTheRecord) {
  Holder& h = Filled(Holder::TYPE::Item, {candy});
  HolderTestAccess::ForceLoadOrder(h, *umbrella);
  Frames(1);
  EXPECT_EQ(Shown(h, "OrderSlots"), (std::vector<std::string>{"Umbrella", "Umbrella", "Umbrella"}));
  for (Transform* slot : h.transform().Find("OrderSlots")->children()) EXPECT_EQ(slot->childCount(), 1u);
  EXPECT_EQ(h.OrderList, (DataList{candy, umbrella}));
}

}  // namespace
}  // namespace test
}  // namespace sundae
