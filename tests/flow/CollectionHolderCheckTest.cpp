// The holder check: once the track's holders have reported and shown their items, every
// order entry that no holder offers takes the place of a spare holder drawn at random.
#include <gtest/gtest.h>

#include <set>

#include "CollectionFixture.h"
#include "level/Holder.h"

namespace sundae::test {
namespace {

class HolderCheckTest : public StackFlowTest {
 protected:
  // A scoop holder from the game's template whose order slots all show `shows`.
  Holder& ScoopHolder(const char* shows, float z) {
    GameObject& obj =
        Instantiate(world, *store().Find<Template>("Holders/Icecream"), nullptr, Vec3(0, 0, z), math::Identity());
    Holder& h = *obj.GetComponent<Holder>();
    h.ForceOrder = Rec(shows);
    return h;
  }
  std::vector<Holder*> LiveHolders() {
    std::vector<Holder*> out;
    for (auto& h : world.FindObjectsOfType<Holder>()) out.push_back(h.Get());
    return out;
  }
};

TEST_F(HolderCheckTest, AnEntryNoHolderOffersReplacesOneOfTheSpareHoldersDrawnAtRandom) {
  std::set<float> replacedAt;
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE(seed);
    OpenLevel([this] { PlayOrder({"Vanilla", "Choco"}); });
    world.random().Seed(seed);
    Holder& first = ScoopHolder("Vanilla", 10);
    Ref<Holder> second = ScoopHolder("Vanilla", 20).Self<Holder>();
    Ref<Holder> third = ScoopHolder("PinkVanilla", 30).Self<Holder>();
    Frames(1);  // they report themselves
    ASSERT_EQ(Controller().reportedHolders().size(), 3u);
    EXPECT_TRUE(Controller().holderCheckRunning());
    Seconds(0.15f);
    EXPECT_EQ(LiveHolders().size(), 3u) << "nothing replaced before 0.2 s";
    EXPECT_EQ(first.OrderList, Records({"Vanilla"}));
    Seconds(0.1f);

    // The first holder covers Vanilla; the second and third are spare; Choco takes the
    // place of one of them.
    EXPECT_TRUE(first.gameObject() && !first.gameObject()->destroyed());
    ASSERT_NE(second.Alive(), third.Alive()) << "exactly one spare is replaced";
    const Holder& kept = second ? *second : *third;
    const Holder& replaced = second ? *third : *second;
    EXPECT_EQ(Controller().spareHolders().size(), 1u);
    EXPECT_EQ(Controller().spareHolders()[0].Get(), &kept);
    Frames(1);
    std::vector<Holder*> forced;
    for (Holder* h : LiveHolders())
      if (h->ForceOrder == Rec("Choco")) forced.push_back(h);
    ASSERT_EQ(forced.size(), 1u);
    EXPECT_EQ(forced[0]->transform().position(), replaced.transform().position());
    EXPECT_EQ(forced[0]->transform().rotation(), math::Identity());
    replacedAt.insert(forced[0]->transform().position().z);

    // The replacement reports too; the check that follows finds Choco offered.
    EXPECT_TRUE(Controller().holderCheckRunning()) << "the replacement's report starts a new check";
    Seconds(0.4f);
    EXPECT_FALSE(Controller().holderCheckRunning());
    EXPECT_EQ(forced[0]->OrderList, Records({"Choco"}));
    EXPECT_EQ(LiveHolders().size(), 3u) << "no further replacement";
    EXPECT_EQ(Controller().reportedHolders().size(), 4u);
  }
  EXPECT_EQ(replacedAt, (std::set<float>{20, 30})) << "either spare may be drawn";
}

TEST_F(HolderCheckTest, WithoutASpareHolderAMissingEntryStaysUncovered) {
  OpenLevel([this] { PlayOrder({"Vanilla", "Choco", "Strawberry"}); });
  ScoopHolder("Vanilla", 10);
  ScoopHolder("Choco", 20);
  Frames(1);
  Seconds(0.5f);
  EXPECT_EQ(LiveHolders().size(), 2u);
  EXPECT_TRUE(Controller().spareHolders().empty());
}

}  // namespace
}  // namespace sundae::test
