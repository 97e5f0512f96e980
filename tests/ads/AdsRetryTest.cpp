// Loads that keep failing are retried after 2, 4, 8, 16, 32, 64, 64 ... seconds; a load that
// succeeds resets the count. Closed or failed shows load the next advert.
#include "tests/ads/AdsTestFixture.h"

namespace sundae::test {
namespace {

using ::testing::ElementsAre;

// Raises load, display and close events on the fake provider and checks when the manager asks for
// the next advert. Format is the parameter of AdsRetry, whose helpers turn it into the matching
// event, unit and journal entry, so one test body covers both formats, each with its own attempt
// count. The plain AdsTest cases cover reports to listeners and the loads that follow a show. Time
// moves as the tests run quarter-second frames.
enum class Format { Interstitial, Rewarded };

class AdsRetry : public AdsTest, public ::testing::WithParamInterface<Format> {
 protected:
  bool inter() const { return GetParam() == Format::Interstitial; }
  const char* loadCall() const { return inter() ? "ads.inter.load" : "ads.rv.load"; }
  std::string unit() const { return inter() ? "aaaaaaaaaaaaaaa1" : "ccccccccccccccc1"; }
  void FailLoad() {
    const AdError error{AdError::kNoFill, "no fill"};
    if (inter())
      fakeAds().OnInterstitialLoadFailed.Raise(unit(), error);
    else
      fakeAds().OnRewardedLoadFailed.Raise(unit(), error);
  }
  void SucceedLoad() {
    const AdInfo info{unit(), inter() ? "INTER" : "REWARDED", "Fake", "", 0};
    if (inter())
      fakeAds().OnInterstitialLoaded.Raise(unit(), info);
    else
      fakeAds().OnRewardedLoaded.Raise(unit(), info);
  }
  // Fails the current load and returns the seconds until the manager asks for the next one.
  double FailAndTimeTheRetry() {
    const double failedAt = world.time();
    const int before = journal.Count(loadCall());
    FailLoad();
    // The cap of 400 quarter-second frames is 100 s, well past the longest delay of 64 s (256
    // frames); without it a retry that never came would loop forever.
    for (int i = 0; i < 400 && journal.Count(loadCall()) == before; ++i) Frames(1, kQuarter);
    EXPECT_EQ(journal.Count(loadCall()), before + 1);
    return journal.TimesOf(loadCall()).back() - failedAt;
  }
};

TEST_P(AdsRetry, DelaysDoubleUpToSixtyFourAndResetAfterASuccess) {
  AdsManager& ads = ReadyManagerOnFakes();
  std::vector<double> delays;
  for (int i = 0; i < 7; ++i) delays.push_back(FailAndTimeTheRetry());
  // Quarter seconds are exact in binary, so the delays can be compared for equality. The sixth
  // failure reaches 64 and the seventh stays there, while the attempt count goes on to 7.
  EXPECT_THAT(delays, ElementsAre(2, 4, 8, 16, 32, 64, 64));
  EXPECT_EQ(inter() ? ads.retryInterAttempt() : ads.retryRVAttempt(), 7);

  SucceedLoad();
  EXPECT_EQ(inter() ? ads.retryInterAttempt() : ads.retryRVAttempt(), 0);
  EXPECT_EQ(FailAndTimeTheRetry(), 2);
  EXPECT_EQ(FailAndTimeTheRetry(), 4);
}

TEST_P(AdsRetry, ARetryWaitsTheWholeDelay) {
  ReadyManagerOnFakes();
  FailLoad();
  Frames(7, kQuarter);  // 1.75 s
  EXPECT_EQ(journal.Count(loadCall()), 0);
  // The eighth quarter brings the total to 2.00 s, the first delay.
  Frames(1, kQuarter);
  EXPECT_EQ(journal.Count(loadCall()), 1);
}

INSTANTIATE_TEST_SUITE_P(Formats, AdsRetry, ::testing::Values(Format::Interstitial, Format::Rewarded),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, and they must differ.
                           return info.param == Format::Interstitial ? "Interstitial" : "Rewarded";
                         });

TEST_F(AdsTest, EveryRewardedFailureAndCloseIsReportedWithTheUnit) {
  AdsManager& ads = ReadyManagerOnFakes();
  Listener listener;
  listener.Listen(ads);
  const std::string unit = "ccccccccccccccc1";
  const AdInfo info{unit, "REWARDED", "Fake", "shop_coins", 0};
  fakeAds().OnRewardedLoadFailed.Raise(unit, AdError{AdError::kNoFill, "no fill"});
  fakeAds().OnRewardedDisplayFailed.Raise(unit, AdError{AdError::kDisplayFailed, "x"}, info);
  fakeAds().OnRewardedClosed.Raise(unit, info);
  // All three events look alike to a listener: it hears the unit, not the placement in info or the
  // kind of failure.
  EXPECT_THAT(listener.heard, ElementsAre("error " + unit, "error " + unit, "error " + unit));
  EXPECT_EQ(ads.retryRVAttempt(), 1);  // only load failures count
}

TEST_F(AdsTest, AfterAShowTheNextAdvertIsLoaded) {
  ReadyManagerOnFakes();
  const AdInfo inter{"aaaaaaaaaaaaaaa1", "INTER", "Fake", "", 0};
  const AdInfo rv{"ccccccccccccccc1", "REWARDED", "Fake", "revive_endlevel", 0};
  const AdError failed{AdError::kDisplayFailed, "x"};

  // Interstitial: at once, in the callback.
  fakeAds().OnInterstitialClosed.Raise(inter.adUnitId, inter);
  EXPECT_EQ(journal.Count("ads.inter.load"), 1);
  fakeAds().OnInterstitialDisplayFailed.Raise(inter.adUnitId, failed, inter);
  EXPECT_EQ(journal.Count("ads.inter.load"), 2);

  // Rewarded: one routine step later.
  fakeAds().OnRewardedClosed.Raise(rv.adUnitId, rv);
  fakeAds().OnRewardedDisplayFailed.Raise(rv.adUnitId, failed, rv);
  EXPECT_EQ(journal.Count("ads.rv.load"), 0);
  Frames(1, kQuarter);
  // Two events in the same frame start two loads; they are not merged into one.
  EXPECT_EQ(journal.Count("ads.rv.load"), 2);

  // Displayed and clicked change nothing.
  fakeAds().OnInterstitialDisplayed.Raise(inter.adUnitId, inter);
  fakeAds().OnInterstitialClicked.Raise(inter.adUnitId, inter);
  fakeAds().OnRewardedDisplayed.Raise(rv.adUnitId, rv);
  fakeAds().OnRewardedClicked.Raise(rv.adUnitId, rv);
  Frames(1, kQuarter);
  // Two interstitial and two rewarded loads make up the four entries, so the display and click
  // events added none.
  EXPECT_EQ(journal.Calls().size(), 4u);
}

}  // namespace
}  // namespace sundae::test
