// Rewarded videos, interstitials and design events end to end on the local provider.
#include "platform/services/LocalAdProvider.h"
#include "tests/ads/AdsTestFixture.h"

namespace sundae::test {
namespace {

using ::testing::ElementsAre;

// Plays adverts through the local provider, which loads, counts down, rewards and closes as frames
// pass, and checks what subscribers hear and which design events are sent. A request for a
// rewarded video sends its event at once, whether or not a video is ready; a ready one then runs
// for 2 s, gives its reward and closes, and the next starts to load. Listeners record rewards by
// placement and closes or failures by unit. One delay test uses the fakes, to switch readiness by
// hand.
const std::string kRvUnit = "ccccccccccccccc1";
const std::string kInterUnit = "aaaaaaaaaaaaaaa1";

TEST_F(AdsTest, RewardGoesToEverySubscriberWithItsPlacementThenTheCloseFollows) {
  AdsManager& ads = LoadedManagerOnLocalProvider();
  ASSERT_TRUE(ads.IsRVAdReady());
  Listener shop, level;
  shop.Listen(ads);
  level.Listen(ads);

  ads.ShowShopCoinRewardedAd();
  const FullScreenAd* panel = services().localAds()->showing();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->format, FullScreenAd::Format::Rewarded);
  EXPECT_EQ(panel->placement, "shop_coins");
  EXPECT_FALSE(ads.IsRVAdReady());  // shown once

  Frames(7, kQuarter);  // 1.75 of 2 s
  EXPECT_TRUE(shop.heard.empty());
  EXPECT_FLOAT_EQ(services().localAds()->showing()->secondsLeft, 0.25f);

  Frames(2, kQuarter);
  EXPECT_THAT(shop.heard, ElementsAre("reward shop_coins", "error " + kRvUnit));
  EXPECT_EQ(level.heard, shop.heard);
  EXPECT_EQ(services().localAds()->showing(), nullptr);
  EXPECT_THAT(DesignEventValues(), ElementsAre(3));
  EXPECT_TRUE(Log::Contains("placement: shop_coins"));  // reward and revenue details

  Frames(4, kQuarter);  // the next video loads
  EXPECT_TRUE(ads.IsRVAdReady());
}

// One row of the table below. request and rename are plain function pointers, so the lambdas given
// for them must not capture anything; a null rename keeps the placement name as it is.
struct RequestCase {
  const char* name;
  void (*request)(AdsManager&);
  float designValue;
  const char* placement;
  void (*rename)(AdsManager&);  // the scene may give the placements other names
};

class AdsRewardedRequest : public AdsTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(AdsRewardedRequest, SendsItsDesignEventAndRewardsItsPlacement) {
  const RequestCase& c = GetParam();
  AdsManager& ads = LoadedManagerOnLocalProvider();
  // Renaming after the manager is up and before the request shows that the placement name is read
  // no earlier than the request, not copied at start-up.
  if (c.rename) c.rename(ads);
  Listener listener;
  listener.Listen(ads);
  c.request(ads);
  EXPECT_THAT(DesignEventValues(), ElementsAre(c.designValue));
  Frames(10, kQuarter);
  ASSERT_FALSE(listener.heard.empty());
  EXPECT_EQ(listener.heard.front(), std::string("reward ") + c.placement);
}

// The last two rows make the same request: renaming changes the placement that is rewarded, while
// the design value stays 4. Double coins gets a delay of 0 so that its video also fits the frames
// the test runs.
INSTANTIATE_TEST_SUITE_P(
    Placements, AdsRewardedRequest,
    ::testing::Values(
        RequestCase{"DoubleCoins", [](AdsManager& a) { a.ShowDoubleCoinRewardedAd(0); }, 1, "x2_coin_endlevel",
                    nullptr},
        RequestCase{"Legendary", [](AdsManager& a) { a.ShowLegendaryUnlockRewardedAd(); }, 2,
                    "Legendary_ingredient_unlock", nullptr},
        RequestCase{"ShopCoins", [](AdsManager& a) { a.ShowShopCoinRewardedAd(); }, 3, "shop_coins", nullptr},
        RequestCase{"Revive", [](AdsManager& a) { a.ShowReviveRewardedAd(); }, 4, "revive_endlevel", nullptr},
        RequestCase{"RenamedRevive", [](AdsManager& a) { a.ShowReviveRewardedAd(); }, 4, "second_chance",
                    [](AdsManager& a) { a.ReviveEndlevel = "second_chance"; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, DoubleCoinsSendsItsEventAtOnceAndShowsAfterTheDelay) {
  AdsManager& ads = LoadedManagerOnLocalProvider();
  ads.ShowDoubleCoinRewardedAd(1);
  EXPECT_THAT(DesignEventValues(), ElementsAre(1));
  Frames(3, kQuarter);
  EXPECT_EQ(services().localAds()->showing(), nullptr);
  Frames(1, kQuarter);
  ASSERT_NE(services().localAds()->showing(), nullptr);
  EXPECT_EQ(services().localAds()->showing()->placement, "x2_coin_endlevel");
}

TEST_F(AdsTest, DoubleCoinsLooksForAReadyVideoWhenTheDelayEnds) {
  AdsManager& ads = ReadyManagerOnFakes();
  ads.ShowDoubleCoinRewardedAd(1);  // not ready now
  fakeAds().rvReady = true;         // but ready a moment later
  Frames(4, kQuarter);
  EXPECT_THAT(journal.Calls(), ElementsAre("analytics.design Ads 1", "ads.rv.show " + kRvUnit + " x2_coin_endlevel"));

  journal.Clear();
  fakeAds().rvReady = false;
  // The delay of 0.5 s ends within the 1 s of frames, so the missing show entry means that the
  // video was not ready, not that the wait was still running.
  ads.ShowDoubleCoinRewardedAd(0.5f);
  Frames(4, kQuarter);
  EXPECT_THAT(journal.Calls(), ElementsAre("analytics.design Ads 1"));
}

TEST_F(AdsTest, NoFillSendsTheEventShowsNothingAndGrantsNothing) {
  AdsSettings settings = TestSettings();
  settings.local.fillRate = 0;
  AdsManager& ads = LoadedManagerOnLocalProvider(settings);
  Listener listener;
  listener.Listen(ads);
  EXPECT_FALSE(ads.IsRVAdReady());

  ads.ShowReviveRewardedAd();
  EXPECT_THAT(DesignEventValues(), ElementsAre(4));
  EXPECT_EQ(services().localAds()->showing(), nullptr);

  // Retries wait 2 s and then 4 s, 6 s together, so at least two more loads fail in this time even
  // with half a second for each answer.
  Seconds(10);  // failed loads keep being retried and reported
  EXPECT_FALSE(listener.heard.empty());
  for (const auto& h : listener.heard) EXPECT_EQ(h, "error " + kRvUnit);
  EXPECT_GE(ads.retryRVAttempt(), 2);
  EXPECT_GE(ads.retryInterAttempt(), 2);
}

TEST_F(AdsTest, InterstitialShowsOnlyWhenReadyAndTheNextOneLoadsAfterIt) {
  // Set up step by step rather than with LoadedManagerOnLocalProvider, because the first request
  // has to come before the interstitial is loaded: at 1.00 s, between 0.75 s and 1.25 s.
  services().Configure(TestSettings());
  AdsManager& ads = CreateManager();
  LocalAdProvider& provider = *services().localAds();
  Frames(4, kQuarter);  // ready at 0.75 s; the interstitial answers at 1.25 s
  ads.ShowIntertial();
  Frames(1, kQuarter);
  EXPECT_EQ(provider.showing(), nullptr);

  Frames(1, kQuarter);
  ASSERT_TRUE(provider.IsInterstitialReady(kInterUnit));
  ads.ShowIntertial();
  ASSERT_NE(provider.showing(), nullptr);
  EXPECT_EQ(provider.showing()->format, FullScreenAd::Format::Interstitial);
  EXPECT_FALSE(provider.IsInterstitialReady(kInterUnit));

  Frames(8, kQuarter);  // 2 s on screen
  EXPECT_EQ(provider.showing(), nullptr);
  Frames(1, kQuarter);  // the close arrives and the next load starts
  EXPECT_FALSE(provider.IsInterstitialReady(kInterUnit));
  Frames(2, kQuarter);  // its answer, 0.5 s later
  EXPECT_TRUE(provider.IsInterstitialReady(kInterUnit));
}

TEST_F(AdsTest, InTheWindowThePlayerClosesThePanel) {
  AdsManager& ads = LoadedManagerOnLocalProvider();
  LocalAdProvider& provider = *services().localAds();
  // Auto-close off leaves the panel up until Close is called, which stands for the player's
  // button.
  provider.SetAutoClose(false);
  Listener listener;
  listener.Listen(ads);

  // Closed early: no reward, only the close.
  ads.ShowReviveRewardedAd();
  Frames(4, kQuarter);
  provider.Close();
  EXPECT_EQ(provider.showing(), nullptr);
  // Close takes the panel away at once, but listeners hear of it a frame later.
  Frames(1, kQuarter);
  EXPECT_THAT(listener.heard, ElementsAre("error " + kRvUnit));

  // Watched to the end: the reward comes when the countdown runs out, the close on the button.
  listener.heard.clear();
  Frames(4, kQuarter);
  ASSERT_TRUE(ads.IsRVAdReady());
  ads.ShowReviveRewardedAd();
  // Twelve quarters are 3 s, one more than the countdown needs, so the zero below also shows that
  // it stops there and does not go negative.
  Frames(12, kQuarter);
  EXPECT_THAT(listener.heard, ElementsAre("reward revive_endlevel"));
  ASSERT_NE(provider.showing(), nullptr);
  EXPECT_EQ(provider.showing()->secondsLeft, 0);
  provider.Close();
  Frames(1, kQuarter);
  EXPECT_THAT(listener.heard, ElementsAre("reward revive_endlevel", "error " + kRvUnit));
}

TEST_F(AdsTest, AFailedShowIsReportedAndAnotherVideoLoads) {
  AdsManager& ads = LoadedManagerOnLocalProvider();
  ASSERT_TRUE(services().localAds()->SetDisplayFailRate(1));
  Listener listener;
  listener.Listen(ads);
  ads.ShowLegendaryUnlockRewardedAd();
  Frames(1, kQuarter);
  EXPECT_THAT(listener.heard, ElementsAre("error " + kRvUnit));
  EXPECT_EQ(services().localAds()->showing(), nullptr);
  // With the frame above this makes 1 s, less than the 2 s first retry delay, so a failed show
  // must load the next video without that wait.
  Frames(3, kQuarter);
  EXPECT_TRUE(ads.IsRVAdReady());
}

TEST_F(AdsTest, BannerFollowsShowBanner) {
  AdsManager& ads = LoadedManagerOnLocalProvider();
  LocalAdProvider& provider = *services().localAds();
  EXPECT_FALSE(provider.BannerVisible());
  ads.ShowBanner(true);
  EXPECT_TRUE(provider.BannerVisible());
  EXPECT_EQ(provider.bannerPosition(), AdMediationService::BannerPosition::BottomCenter);
  ads.ShowBanner(false);
  EXPECT_FALSE(provider.BannerVisible());
}

TEST_F(AdsTest, BuildSettingsNeverReachTheLog) {
  Log::SetEcho(false);
  AdsManager& ads = LoadedManagerOnLocalProvider();
  ads.ShowBanner(true);
  ads.ShowIntertial();
  Frames(12, kQuarter);
  ads.ShowShopCoinRewardedAd();
  Frames(12, kQuarter);
  ads.ShowReviveRewardedAd();
  Frames(12, kQuarter);
  // An empty log would let the loop below pass without checking anything.
  ASSERT_FALSE(Log::Lines().empty());  // rewards and revenue were logged
  const AdsBuildSettings b = TestSettings().build;
  // On failure GoogleTest prints the checked expression and the fixed text, not the value, so the
  // setting stays out of the test output too.
  for (const std::string& secret :
       {b.serviceKey, b.developerKey, b.bannerAdUnitId, b.interstitialAdUnitId, b.rewardedAdUnitId})
    EXPECT_FALSE(Log::Contains(secret)) << "logged a build setting";
}

}  // namespace
}  // namespace sundae::test
