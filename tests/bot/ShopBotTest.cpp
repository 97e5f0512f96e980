// The autoplay bot's shop visit, on the shipped scenes and the game's stand-in ad service.
#include <gtest/gtest.h>

#include "bot/ShopBot.h"
#include "tests/shop/ShopFixture.h"

namespace sundae::test {
namespace {

class ShopBotTest : public ShopTest {
 protected:
  void SetUp() override {
    // Both fields are set before ShopTest::SetUp runs, so that they are in place for whatever it
    // sets up.
    localAds_ = true;
    localFillRate_ = FillRate();
    ShopTest::SetUp();
  }
  // Called from SetUp, when the test object is fully constructed, so an override in a derived
  // fixture takes effect.
  virtual float FillRate() const { return 1.0f; }

  // From the level scene, as the autoplay does between levels.
  ShopVisit VisitFromTheLevel(ShopBot& bot) {
    world.LoadScene(kLevelScene);
    Frames(1);
    WaitForLoad();
    Frames(1);
    // Opens the shop from the level scene. Visit does not do this itself, as the last test shows
    // by leaving it out.
    EXPECT_TRUE(ShopBot::OpenShop(world));
    return bot.Visit([this] { Frames(1); });
  }
};

TEST_F(ShopBotTest, WithTheCoinsAndAVideoItPreviewsBuysTakesTheRewardAndGoesBack) {
  // Enough for one purchase at 200: 230 - 200 leaves 30, and the video's reward of 250 makes 280.
  Boot(230);
  const auto before = OwnedNames();
  ShopBot bot(world);
  const ShopVisit visit = VisitFromTheLevel(bot);

  ASSERT_TRUE(visit.ok()) << visit.error;
  EXPECT_TRUE(visit.previewed);
  EXPECT_TRUE(visit.boughtCasual);
  EXPECT_TRUE(visit.tookCoinReward);
  EXPECT_EQ(visit.coinsBefore, 230);
  EXPECT_EQ(visit.coinsAfter, 230 - 200 + 250);
  EXPECT_EQ(Progress().Coins(), visit.coinsAfter);
  ASSERT_EQ(visit.unlocked.size(), 1u);
  EXPECT_TRUE(Owns(visit.unlocked[0]));
  // The name must be missing from the list taken before the visit, so an item already owned cannot
  // pass as bought.
  EXPECT_EQ(std::count(before.begin(), before.end(), visit.unlocked[0]), 0);
  EXPECT_EQ(world.activeSceneName(), kLevelScene);
  EXPECT_EQ(visit.ToJsonLine(),
            R"({"shop":true,"coins_before":230,"coins_after":280,"unlocked":[")" + visit.unlocked[0] + R"("]})");

  // A second visit previews another entry and buys again (280 coins).
  const ShopVisit second = VisitFromTheLevel(bot);
  ASSERT_TRUE(second.ok()) << second.error;
  EXPECT_EQ(second.coinsBefore, 280);
  // The same sum again, starting from the 280 coins left by the first visit: 280 - 200 + 250 =
  // 330.
  EXPECT_EQ(second.coinsAfter, 330);
  EXPECT_EQ(second.unlocked.size(), 1u);
  EXPECT_NE(second.unlocked, visit.unlocked);
}

class ShopBotWithoutFillTest : public ShopBotTest {
 protected:
  float FillRate() const override { return 0.0f; }
};

TEST_F(ShopBotWithoutFillTest, WithTooFewCoinsAndNoVideoItOnlyPreviews) {
  // One coin short of the price of 200, and with a fill rate of 0 there is no video to make up the
  // difference.
  Boot(199);
  ShopBot bot(world);
  const ShopVisit visit = VisitFromTheLevel(bot);
  ASSERT_TRUE(visit.ok()) << visit.error;
  EXPECT_TRUE(visit.previewed);
  EXPECT_FALSE(visit.boughtCasual);
  EXPECT_FALSE(visit.tookCoinReward);
  EXPECT_EQ(visit.ToJsonLine(), R"({"shop":true,"coins_before":199,"coins_after":199,"unlocked":[]})");
  EXPECT_EQ(world.activeSceneName(), kLevelScene);
}

TEST_F(ShopBotTest, AVisitThatFindsNoShopEndsWithAnError) {
  Boot(0);
  ShopBot bot(world);
  // Called without OpenShop, so the visit has to give up by itself and report why, not wait for
  // ever.
  const ShopVisit visit = bot.Visit([this] { Frames(1); });
  EXPECT_FALSE(visit.ok());
  EXPECT_EQ(visit.error, "the shop scene did not open");
}

}  // namespace
}  // namespace sundae::test
