// Drawing a level's order from the unlocked records: the count with and without a chart
// row, the kinds' limits, the candidates' order and running out of candidates.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "data/IcecreamData.h"
#include "data/ItemData.h"
#include "data/PlayerData.h"
#include "data/PowderData.h"
#include "data/SauceData.h"
#include "flow/OrderDrawing.h"
#include "platform/Random.h"

namespace sundae::test {
namespace {

// Fills a bare progress record with unlocked records and draws orders from it under fixed seeds,
// so every run sees the same orders. A test unlocks records, sets the level and seeds the
// generator, and then Draw passes all three with the chart to OrderDrawing. Some tests check rules
// over many seeds. Others repeat the generator's calls by hand to pin down how many draws are made
// and what each one chooses, so an added or reordered draw breaks them.
class OrderDrawingTest : public ::testing::Test {
 protected:
  IcecreamData scoopA, scoopB, scoopC;
  SauceData sauceA, sauceB, sauceC;
  PowderData powderA, powderB;
  ItemData itemA, itemB;
  PlayerData progress;
  Random random;

  void Unlock(std::initializer_list<const IData*> records) {
    for (const IData* r : records) {
      // Each record goes to the list of its own kind, so the sequence across kinds in a call is
      // lost and only that within a kind can matter.
      if (auto* s = dynamic_cast<const IcecreamData*>(r))
        progress.AddIcecreamData(s);
      else if (auto* s2 = dynamic_cast<const SauceData*>(r))
        progress.AddSauceData(s2);
      else if (auto* p = dynamic_cast<const PowderData*>(r))
        progress.AddPowderData(p);
      else if (auto* i = dynamic_cast<const ItemData*>(r))
        progress.AddItemData(i);
    }
  }
  static UnlockChart Row(int level, int orderCount) {
    UnlockChart row;
    row.levelNumber = level;
    row.orderCount = orderCount;
    return row;
  }
  DataList Draw(const std::vector<UnlockChart>& chart = {}) {
    // A new list for each call, so nothing is carried over from an earlier draw.
    DataList order;
    OrderDrawing::Draw(random, progress, chart, order);
    return order;
  }
  template <class T>
  static int CountOf(const DataList& order) {
    // The cast gives null for other kinds, which counts as false, so only records of type T are
    // counted.
    return static_cast<int>(
        std::count_if(order.begin(), order.end(), [](const IData* d) { return dynamic_cast<const T*>(d); }));
  }
};

TEST_F(OrderDrawingTest, WithoutAChartRowTheCountIsTwoToFour) {
  // Three scoops plus one each of the other kinds can always fill four entries, so a short order
  // here comes from the count and not from a lack of candidates.
  Unlock({&scoopA, &scoopB, &scoopC, &sauceA, &powderA, &itemA});
  progress.SetLevel(3);
  std::set<size_t> sizes;
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    random.Seed(seed);
    // The rows stand on either side of level 3, so neither applies.
    sizes.insert(Draw({Row(2, 1), Row(4, 1)}).size());
  }
  EXPECT_EQ(sizes, (std::set<size_t>{2, 3, 4}));
}

TEST_F(OrderDrawingTest, TheFirstChartRowOfTheLevelGivesTheCount) {
  Unlock({&scoopA, &scoopB, &scoopC, &sauceA, &powderA, &itemA});
  progress.SetLevel(5);
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    random.Seed(seed);
    // The answer 3 rules out both the first row of the chart, which would give 1, and the last row
    // for level 5, which would give 5.
    EXPECT_EQ(Draw({Row(4, 1), Row(5, 3), Row(5, 5)}).size(), 3u);
  }
}

TEST_F(OrderDrawingTest, TheDefaultCountIsDrawnAlsoWhenTheChartGivesIt) {
  Unlock({&scoopA});
  progress.SetLevel(1);
  random.Seed(9);
  Draw({Row(1, 1)});
  // The next number shows how far the generator has advanced: it equals the one below only if both
  // sides made the same draws.
  const int afterDraw = random.Range(0, 1000000);
  random.Seed(9);
  // The upper bound is exclusive, so this yields 2, 3 or 4. The drawer spends it even though the
  // row then sets the count to 1.
  random.Range(2, 5);  // the default count
  random.Range(0, 1);  // the one entry
  EXPECT_EQ(random.Range(0, 1000000), afterDraw);
}

TEST_F(OrderDrawingTest, TwoScoopsAndOneSauceGiveAllThreeWithAScoopFirst) {
  Unlock({&scoopA, &scoopB, &sauceA});
  progress.SetLevel(2);
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    random.Seed(seed);
    const DataList order = Draw({Row(2, 3)});
    ASSERT_EQ(order.size(), 3u);
    EXPECT_TRUE(order[0] == &scoopA || order[0] == &scoopB);
    // Compared as a set, because the last two entries may come in either sequence.
    EXPECT_EQ(std::set<const IData*>(order.begin(), order.end()), (std::set<const IData*>{&scoopA, &scoopB, &sauceA}));
  }
}

TEST_F(OrderDrawingTest, AtMostOneSauceOnePowderAndOneItem) {
  Unlock({&scoopA, &sauceA, &sauceB, &sauceC, &powderA, &powderB});
  progress.SetLevel(2);
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    random.Seed(seed);
    // One scoop, three sauces and two powders: three entries can only be the scoop, one sauce and
    // one powder if no kind repeats.
    const DataList order = Draw({Row(2, 3)});
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], &scoopA);
    EXPECT_EQ(CountOf<SauceData>(order), 1);
    EXPECT_EQ(CountOf<PowderData>(order), 1);
  }
  // A fresh record also drops the level set above. The row for level 1 below relies on the record
  // starting there.
  progress = PlayerData();
  Unlock({&scoopA, &scoopB, &scoopC, &itemA, &itemB});
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    random.Seed(seed);
    const DataList order = Draw({Row(1, 4)});
    EXPECT_EQ(CountOf<ItemData>(order), 1) << "seed " << seed;
    EXPECT_EQ(CountOf<IcecreamData>(order), 3);
  }
}

TEST_F(OrderDrawingTest, CandidatesStandAsScoopsThenSaucesThenItemsThenPowders) {
  // One of each kind: the second draw picks from {sauce, item, powder} in that order.
  Unlock({&powderA, &itemA, &sauceA, &scoopA});
  progress.SetLevel(1);
  const IData* kinds[] = {&sauceA, &itemA, &powderA};
  std::set<const IData*> seen;
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    random.Seed(seed);
    // Rehearses the draws: the count, the only scoop, then an index into the three kinds left.
    // With index 1, for example, the item must come second. Seeding again lets the real draw meet
    // the same numbers.
    random.Range(2, 5);
    random.Range(0, 1);
    const int second = random.Range(0, 3);
    random.Seed(seed);
    const DataList order = Draw({Row(1, 2)});
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[1], kinds[second]);
    seen.insert(order[1]);
  }
  // Each position was chosen at least once, so the whole sequence has been checked.
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(OrderDrawingTest, RunningOutOfCandidatesEndsTheOrderEarly) {
  Unlock({&scoopA});
  progress.SetLevel(1);
  // Two entries are asked for, but the only scoop is not used twice.
  EXPECT_EQ(Draw({Row(1, 2)}), (DataList{&scoopA}));
  progress = PlayerData();
  Unlock({&scoopA, &sauceA, &sauceB});
  EXPECT_EQ(Draw({Row(1, 4)}).size(), 2u) << "one scoop and one of the sauces";
  progress = PlayerData();
  Unlock({&sauceA, &powderA});
  EXPECT_TRUE(Draw({Row(1, 3)}).empty()) << "without a scoop or fruit no order can begin";
}

}  // namespace
}  // namespace sundae::test
