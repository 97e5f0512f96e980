// The arithmetic of a level's end: the win test, the coins and the unlock step.
#include <gtest/gtest.h>

#include <limits>

#include "data/IcecreamData.h"
#include "flow/LevelResult.h"
#include "platform/Random.h"

namespace sundae {
namespace {

class FinishRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    legendary.SetIsLegendary(true);
    bad.SetIsBadItem(true);
  }
  // The list repeats one pointer n times, so the cases differ only in their counts. It points into
  // the fixture and must not outlive it.
  DataList Plain(size_t n) { return DataList(n, &plain); }
  IcecreamData plain, legendary, bad;
};

TEST_F(FinishRulesTest, AStackWinsWithACompleteEntryFewerOtherItemsAndNothingBad) {
  struct Case {
    size_t complete, others;
    bool serveable, wins;
  };
  // Complete entries must outnumber the other items: 2 against 1 wins, 2 against 2 loses. A stack
  // that is not serveable loses even at 3 against 0.
  const Case cases[] = {
      {2, 1, true, true},   {1, 1, true, false},  {1, 0, true, true}, {0, 0, true, false},
      {0, 0, false, false}, {3, 0, false, false}, {3, 2, true, true}, {2, 2, true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LevelResult::IsWin(Plain(c.complete), c.serveable, Plain(c.others)), c.wins)
        << c.complete << " complete, " << c.others << " other, serveable " << c.serveable;
}

TEST_F(FinishRulesTest, CoinsCountEntriesLegendariesOtherAndBadItemsAndNeverGoNegative) {
  // A plain entry earns 10, a legendary one 20, and an other item costs 5: 10 + 10 + 20 - 5 = 35.
  EXPECT_EQ(LevelResult::EarnedCoins({&plain, &plain, &legendary}, {&plain}), 35);
  // The bad item costs 5 as one of the two other items and 50 more for being bad, so the sum is
  // -30 before it is raised to 0.
  EXPECT_EQ(LevelResult::EarnedCoins({&plain, &plain, &plain}, {&plain, &bad}), 0) << "30 - 10 - 50 is paid as 0";
  EXPECT_EQ(LevelResult::EarnedCoins({&plain}, {&bad}), 0);
  EXPECT_EQ(LevelResult::EarnedCoins({&legendary, &legendary}, {}), 40);
  EXPECT_EQ(LevelResult::EarnedCoins({}, {}), 0);
}

TEST_F(FinishRulesTest, TheUnlockStepIsFiftyUpToLevelFourAndDrawnAfter) {
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(LevelResult::UnlockStep(1, i), 50);
    EXPECT_EQ(LevelResult::UnlockStep(4, i), 50);
    // From level 5 the index chooses the step: 20 at index 0, 25 at index 1, up to 50 at index 6.
    EXPECT_EQ(LevelResult::UnlockStep(5, i), 20 + 5 * i);
  }
  // The draw is made at every level, so what follows it does not depend on the level.
  Random random(3);
  LevelResult::DrawUnlockStep(random, 2);
  const int afterEarly = random.Range(0, 1000);
  random.Seed(3);
  LevelResult::DrawUnlockStep(random, 9);
  EXPECT_EQ(random.Range(0, 1000), afterEarly);
}

TEST_F(FinishRulesTest, SumsHoldAtTheLimitsInsteadOfOverflowing) {
  const int32_t top = std::numeric_limits<int32_t>::max();
  // The true sum would lie 30 above the largest value.
  EXPECT_EQ(LevelResult::SaturatingAdd(top - 5, 35), top);
  EXPECT_EQ(LevelResult::SaturatingAdd(120, 35), 155);
}

}  // namespace
}  // namespace sundae
