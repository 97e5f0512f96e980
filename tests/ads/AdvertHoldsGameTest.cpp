// A full-screen advert of the local provider pauses the game behind it: the world's game clock
// is held from the show until the advert closes, while the advert's own countdown runs on the
// real clock and its reward arrives as before.
#include "platform/services/LocalAdProvider.h"
#include "tests/ads/AdsTestFixture.h"

namespace sundae::test {
namespace {

using ::testing::ElementsAre;

const std::string kRvUnit = "ccccccccccccccc1";

struct FormatCase {
  const char* name;
  void (*show)(AdsManager&);
  std::vector<std::string> heard;  // by a rewarded-event listener once the advert has closed
};

class AdvertHoldsGame : public AdsTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(AdvertHoldsGame, FromTheShowUntilTheAdvertClosesOnItsOwn) {
  const FormatCase& c = GetParam();
  AdsManager& ads = LoadedManagerOnLocalProvider();  // adverts run 2 s
  LocalAdProvider& provider = *services().localAds();
  Listener listener;
  listener.Listen(ads);
  c.show(ads);
  ASSERT_NE(provider.showing(), nullptr);
  const double shownAt = world.time();

  Frames(4, kQuarter);
  EXPECT_TRUE(world.gameClockHeld());
  EXPECT_EQ(world.time(), shownAt);
  EXPECT_EQ(provider.showing()->secondsLeft, 1.0f) << "the countdown goes by real time";
  Frames(4, kQuarter);  // the countdown runs out in this (still held) frame
  EXPECT_EQ(provider.showing(), nullptr);
  EXPECT_TRUE(world.gameClockHeld());
  EXPECT_EQ(world.time(), shownAt);

  Frames(1, kQuarter);
  EXPECT_FALSE(world.gameClockHeld());
  EXPECT_EQ(world.time(), shownAt + kQuarter);
  EXPECT_EQ(listener.heard, c.heard);
}

INSTANTIATE_TEST_SUITE_P(Formats, AdvertHoldsGame,
                         ::testing::Values(FormatCase{"Interstitial", [](AdsManager& a) { a.ShowIntertial(); }, {}},
                                           FormatCase{"RewardedVideo",
                                                      [](AdsManager& a) { a.ShowReviveRewardedAd(); },
                                                      {"reward revive_endlevel", "error " + kRvUnit}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, InTheWindowTheGameStaysPausedUntilThePlayerClosesTheAdvert) {
  AdsManager& ads = LoadedManagerOnLocalProvider();
  LocalAdProvider& provider = *services().localAds();
  provider.SetAutoClose(false);
  Listener listener;
  listener.Listen(ads);
  ads.ShowShopCoinRewardedAd();
  const double shownAt = world.time();
  Frames(12, kQuarter);  // well past the countdown: the reward is in, the advert still up
  EXPECT_THAT(listener.heard, ElementsAre("reward shop_coins"));
  EXPECT_TRUE(world.gameClockHeld());
  EXPECT_EQ(world.time(), shownAt);

  provider.Close();
  Frames(1, kQuarter);
  EXPECT_FALSE(world.gameClockHeld());
  EXPECT_EQ(world.time(), shownAt + kQuarter);
  EXPECT_THAT(listener.heard, ElementsAre("reward shop_coins", "error " + kRvUnit));
}

TEST_F(AdsTest, AnAdvertThatFailsToShowOrIsNotReadyLeavesTheGameRunning) {
  AdsSettings settings = TestSettings();
  settings.local.displayFailRate = 1;
  AdsManager& ads = LoadedManagerOnLocalProvider(settings);
  const double before = world.time();
  ads.ShowLegendaryUnlockRewardedAd();  // fails to show
  ads.ShowIntertial();                  // fails to show
  Frames(1, kQuarter);
  ads.ShowReviveRewardedAd();  // nothing ready any more
  Frames(1, kQuarter);
  EXPECT_FALSE(world.gameClockHeld());
  EXPECT_EQ(world.time(), before + 2 * kQuarter);
}

}  // namespace
}  // namespace sundae::test
