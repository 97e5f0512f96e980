// Start-up of the outside services on the first frame, the ready handler, and the one
// manager that serves the whole run.
#include "tests/ads/AdsTestFixture.h"

namespace sundae::test {
namespace {

using ::testing::ElementsAre;

// Runs an ads manager frame by frame, mostly against service fakes that write their calls to one
// shared journal, so that the order of calls can be compared as well as the set. Settings go in
// with Configure before the manager is created. Its first frame starts the services, and the
// provider's ready event, raised by hand on the fakes, then sets up the advert formats. The scene
// tests count managers and start-ups instead.
TEST_F(AdsTest, FirstFrameStartsTheServicesInOrder) {
  UseFakes();
  services().Configure(TestSettings());
  CreateManager();
  EXPECT_TRUE(journal.Calls().empty());  // nothing at creation

  Frames(1);
  EXPECT_THAT(journal.Calls(),
              ElementsAre("ads.key (ready handler subscribed)", "ads.initialize", "attribution.init appId=''",
                          "attribution.start", "check.start", "analytics.initialize"));
  EXPECT_EQ(fakeAds().serviceKey, TestSettings().build.serviceKey);
  EXPECT_EQ(static_cast<FakeAttribution&>(services().attribution()).developerKey, TestSettings().build.developerKey);

  Frames(5);
  EXPECT_EQ(journal.Calls().size(), 6u);  // once per run
}

TEST_F(AdsTest, ReadyHandlerSetsUpTheFormatsAndLoadsTheFirstVideoOneRoutineStepLater) {
  UseFakes();
  services().Configure(TestSettings());
  AdsManager& ads = CreateManager();
  int inits = 0;
  // The handler writes to the same journal as the fakes, which lets the match below fix OnInit's
  // place after the banner and interstitial calls.
  ads.OnInit.Add(this, [&] {
    ++inits;
    journal.Add("OnInit");
  });
  Frames(1);
  journal.Clear();

  // No frame passes between the event and the match, so these three entries must come from the
  // handler itself; the rewarded load needs the next frame and is not among them.
  fakeAds().OnInitialized.Raise();
  EXPECT_THAT(journal.Calls(), ElementsAre("ads.banner.create bbbbbbbbbbbbbbb1 bottom-centre",
                                           "ads.inter.load aaaaaaaaaaaaaaa1 (callbacks subscribed)", "OnInit"));
  EXPECT_TRUE(fakeAds().OnRewardedRewardReceived.HasHandlers());  // subscribed before OnInit

  Frames(1);
  EXPECT_EQ(journal.Calls().back(), "ads.rv.load ccccccccccccccc1 (callbacks subscribed)");
  EXPECT_EQ(journal.Count("ads.rv.load"), 1);
  EXPECT_EQ(inits, 1);
}

TEST_F(AdsTest, DependencyCheckOutcome) {
  UseFakes();
  services().Configure(TestSettings());
  CreateManager();
  Frames(1);
  ASSERT_TRUE(fakeCheck().done);

  fakeCheck().done(DependencyStatus::Available);
  EXPECT_EQ(journal.Calls().back(), "check.instance");
  EXPECT_FALSE(Log::Contains("dependencies"));

  journal.Clear();
  // The stored callback is called a second time, now with a failure. The journal was emptied just
  // before, so an empty journal means that a failure asks for no instance.
  fakeCheck().done(DependencyStatus::UnavailableMissing);
  EXPECT_TRUE(journal.Calls().empty());
  EXPECT_TRUE(Log::Contains("Could not resolve all app-services dependencies: UnavailableMissing"));
}

TEST_F(AdsTest, FailedCheckOfTheLocalStandInLeavesTheRestOfStartUpGoing) {
  services().Configure(TestSettings());
  services().localAppServicesCheck()->SetStatus(DependencyStatus::UnavailableUpdating);
  AdsManager& ads = CreateManager();
  int inits = 0;
  ads.OnInit.Add(this, [&] { ++inits; });
  // Without UseFakes the local services answer by themselves, so the frames must cover their
  // delays: 8 quarters give 2 s.
  Frames(8, kQuarter);
  EXPECT_TRUE(Log::Contains("Could not resolve all app-services dependencies: UnavailableUpdating"));
  EXPECT_TRUE(services().localAnalytics()->initialized());
  EXPECT_TRUE(services().localAttribution()->started());
  EXPECT_EQ(inits, 1);
  EXPECT_TRUE(ads.IsRVAdReady());
}

TEST_F(AdsTest, WithoutSettingsNothingStartsAndTheErrorSaysWhy) {
  UseFakes();
  AdsManager& ads = CreateManager();
  Frames(3);
  EXPECT_TRUE(journal.Calls().empty());
  EXPECT_TRUE(Log::Contains("ads settings file was not loaded"));
  EXPECT_FALSE(ads.IsRVAdReady());
  ads.ShowIntertial();  // harmless
  ads.ShowReviveRewardedAd();
  EXPECT_EQ(journal.Calls(), std::vector<std::string>{"analytics.design Ads 4"});
}

TEST_F(AdsTest, OneManagerServesTheRunAcrossSceneLoads) {
  UseFakes();
  services().Configure(TestSettings());
  world.RegisterScene("GeneratorChristmas", [](World& w) {
    w.CreateObject("Ground");
    w.CreateObject("AdsManager").AddComponent<AdsManager>();
  });
  world.LoadSceneImmediately("GeneratorChristmas");
  Ref<AdsManager> first = world.FindObjectOfType<AdsManager>();
  ASSERT_TRUE(first);
  int inits = 0;
  first->OnInit.Add(this, [&] { ++inits; });
  Frames(1);
  fakeAds().OnInitialized.Raise();

  for (int load = 0; load < 3; ++load) {
    // Each load runs the scene's builder again and creates another manager, which has to be gone
    // once the two frames have passed.
    world.LoadScene("GeneratorChristmas");
    Frames(2);
    auto all = world.FindObjectsOfType<AdsManager>(true);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], first);
  }
  EXPECT_TRUE(first);
  EXPECT_EQ(journal.Count("ads.initialize"), 1);  // the copies never reached their first frame
  EXPECT_EQ(inits, 1);

  // The survivor still works for the later scenes: a failed load is retried.
  fakeAds().OnInterstitialLoadFailed.Raise("aaaaaaaaaaaaaaa1", AdError{AdError::kNoFill, "no fill"});
  // The first retry comes 2 s after a failure, so 2.1 s just covers it. The count of 2 is the load
  // from the ready event plus this retry.
  Seconds(2.1f);
  EXPECT_EQ(journal.Count("ads.inter.load"), 2);
}

TEST_F(AdsTest, TwoManagersInTheFirstSceneKeepTheEarlierOne) {
  UseFakes();
  services().Configure(TestSettings());
  world.BeginBuild();
  AdsManager& a = CreateManager("A");
  CreateManager("B");
  world.EndBuild();
  Frames(1);
  auto all = world.FindObjectsOfType<AdsManager>(true);
  ASSERT_EQ(all.size(), 1u);
  // A count of one would also hold if B had survived; the address shows that it is A.
  EXPECT_EQ(all[0].Get(), &a);
  EXPECT_EQ(journal.Count("ads.initialize"), 1);
}

}  // namespace
}  // namespace sundae::test
