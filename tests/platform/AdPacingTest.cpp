// Advert frequency caps: interstitials none before the player's first minutes and levels and a
// minimum gap between two; rewarded videos a gap per paced placement; a shared gap after any
// full-screen advert; all kept across app runs in the data folder; a damaged file starts over.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/services/AdPacing.h"

namespace sundae::test {
namespace {

namespace fs = std::filesystem;

AdPacingSettings Interstitials(float minGap, float noneBefore, int noneBeforeAsks) {
  AdPacingSettings s;
  s.minGapSeconds = minGap;
  s.noneBeforeSeconds = noneBefore;
  s.noneBeforeOpportunities = noneBeforeAsks;
  return s;
}

TEST(AdPacingTest, CapsTheFirstMinutesAndLevelsAndTheGap) {
  AdPacing pacing;
  pacing.Configure(Interstitials(90, 180, 3));
  struct Ask {
    double at;
    bool allowed;
  };
  // Asks 1 to 3 are too early by count, ask 4 by time; from 180 s on, one per 90 s.
  for (const Ask ask : {Ask{30, false}, Ask{60, false}, Ask{200, false}, Ask{170, false}, Ask{185, true}}) {
    EXPECT_EQ(pacing.AllowsInterstitial(ask.at), ask.allowed) << ask.at;
    if (ask.allowed) pacing.InterstitialShown(ask.at);
  }
  EXPECT_FALSE(pacing.AllowsInterstitial(274));
  EXPECT_TRUE(pacing.AllowsInterstitial(275));

  AdPacing free;
  EXPECT_TRUE(free.AllowsInterstitial(0)) << "no settings, no caps";
}

// A player who replays an early level again and again is still a new player: however many
// asks and minutes, none before the level the settings name, as the game last reported it.
TEST(AdPacingTest, NoInterstitialBeforeTheFirstLevelTheSettingsName) {
  AdPacing pacing;
  AdPacingSettings s = Interstitials(60, 180, 0);
  s.fromPlayerLevel = 4;
  pacing.Configure(s);
  struct Ask {
    int level;  // as reported before the ask; 0: never reported
    double at;
    bool allowed;
  };
  for (const Ask ask : {Ask{0, 200, false}, Ask{2, 210, false}, Ask{2, 220, false}, Ask{3, 400, false},
                        Ask{4, 410, true}, Ask{4, 430, false}, Ask{5, 470, true}}) {
    if (ask.level) pacing.SetPlayerLevel(ask.level);
    EXPECT_EQ(pacing.AllowsInterstitial(ask.at), ask.allowed) << "level " << ask.level << " at " << ask.at;
    if (ask.allowed) pacing.InterstitialShown(ask.at);
  }
}

// A paced placement waits for its own gap and for the shared one; a placement not named in the
// settings (the revive) is never held back, but its video starts the shared gap too.
TEST(AdPacingTest, RewardedPlacementsKeepTheirGapsAndTheSharedOne) {
  AdPacing pacing;
  AdPacingSettings s;
  s.rewardedMinGapSeconds = {{"x2", 200}, {"shop", 100}};
  s.fullScreenMinGapSeconds = 60;
  pacing.Configure(s);

  EXPECT_TRUE(pacing.AllowsRewarded("x2", 0)) << "none shown yet";
  pacing.RewardedShown("x2", 10);
  struct Case {
    const char* placement;
    double at;
    bool allowed;
    const char* why;
  };
  for (const Case& c : {Case{"x2", 69, false, "its own gap and the shared one"},
                        Case{"shop", 69, false, "the shared gap from the x2 video"},
                        Case{"shop", 70, true, "60 s after any advert, and never shown itself"},
                        Case{"revive", 11, true, "a placement not named is never held back"},
                        Case{"x2", 209, false, "its own gap"}, Case{"x2", 210, true, "200 s after its last"}})
    EXPECT_EQ(pacing.AllowsRewarded(c.placement, c.at), c.allowed) << c.placement << " at " << c.at << ": " << c.why;
  EXPECT_EQ(pacing.opportunities(), 0) << "asking about a video is no interstitial opportunity";

  pacing.RewardedShown("revive", 250);
  EXPECT_FALSE(pacing.AllowsRewarded("x2", 300)) << "the revive starts the shared gap";
  EXPECT_TRUE(pacing.AllowsRewarded("revive", 251));
  EXPECT_TRUE(pacing.AllowsRewarded("x2", 310));
  EXPECT_FALSE(pacing.AllowsInterstitial(300)) << "interstitials keep the shared gap too";
  EXPECT_TRUE(pacing.AllowsInterstitial(310));
  pacing.InterstitialShown(310);
  EXPECT_FALSE(pacing.AllowsRewarded("shop", 369)) << "and start it";
  EXPECT_TRUE(pacing.AllowsRewarded("revive", 311));
}

TEST(AdPacingTest, ThePlayersLifeGoesOnInTheNextRun) {
  const fs::path dir =
      fs::temp_directory_path() / ("pacing-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::create_directories(dir);
  const std::string file = (dir / AdPacing::kFileName).string();
  fs::remove(file);
  {
    AdPacing run;
    run.Configure(Interstitials(90, 180, 3));
    run.UseFile(file);
    for (double t : {20.0, 40.0, 60.0, 170.0}) EXPECT_FALSE(run.AllowsInterstitial(t));
  }
  AdPacing next;
  next.Configure(Interstitials(90, 180, 3));
  next.UseFile(file);
  EXPECT_EQ(next.opportunities(), 4);
  EXPECT_DOUBLE_EQ(next.LifeSeconds(0), 170);
  EXPECT_TRUE(next.AllowsInterstitial(15)) << "185 s of the player's life, the fifth ask";
  next.InterstitialShown(15);

  AdPacing third;
  third.Configure(Interstitials(90, 180, 3));
  third.UseFile(file);
  EXPECT_FALSE(third.AllowsInterstitial(10)) << "the gap counts across runs";

  // The rewarded videos' times and the shared gap come back in the next run as well.
  AdPacingSettings paced = Interstitials(90, 180, 3);
  paced.rewardedMinGapSeconds = {{"x2", 200}};
  paced.fullScreenMinGapSeconds = 60;
  fs::remove(file);
  {
    AdPacing run;
    run.Configure(paced);
    run.UseFile(file);
    run.RewardedShown("x2", 20);
  }
  AdPacing later;
  later.Configure(paced);
  later.UseFile(file);
  EXPECT_FALSE(later.AllowsRewarded("x2", 199)) << "199 s after the last, in the player's life";
  EXPECT_TRUE(later.AllowsRewarded("x2", 200));

  // A file from before the rewarded caps: the shared gap counts from its last interstitial.
  std::ofstream(file) << R"({"playSeconds": 500, "opportunities": 9, "lastShownAt": 480})";
  AdPacing old;
  old.Configure(paced);
  old.UseFile(file);
  EXPECT_FALSE(old.AllowsRewarded("x2", 30)) << "530 s, 50 s after the interstitial";
  EXPECT_TRUE(old.AllowsRewarded("x2", 40));
  // A damaged entry of the rewarded times loses that entry only.
  std::ofstream(file) << R"({"playSeconds": 500, "opportunities": 9, "lastRewardedAt": {"x2": "soon", "y": 490}})";
  AdPacing partly;
  AdPacingSettings both = paced;
  both.rewardedMinGapSeconds["y"] = 100;
  partly.Configure(both);
  partly.UseFile(file);
  EXPECT_EQ(partly.opportunities(), 9);
  EXPECT_TRUE(partly.AllowsRewarded("x2", 0));
  EXPECT_FALSE(partly.AllowsRewarded("y", 0));

  for (const char* damaged :
       {"not json", "[1, 2]", R"({"playSeconds": -5, "opportunities": 2})", R"({"playSeconds": 100})"}) {
    std::ofstream(file) << damaged;
    AdPacing fresh;
    fresh.Configure(Interstitials(0, 0, 1));
    fresh.UseFile(file);
    EXPECT_EQ(fresh.opportunities(), 0) << damaged;
    EXPECT_FALSE(fresh.AllowsInterstitial(0)) << damaged;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace sundae::test
