// Interstitial frequency caps: none before the player's first minutes and levels, a minimum
// gap between two, kept across app runs in the data folder; a damaged file starts over.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/services/InterstitialPacing.h"

namespace sundae::test {
namespace {

namespace fs = std::filesystem;

TEST(InterstitialPacingTest, CapsTheFirstMinutesAndLevelsAndTheGap) {
  InterstitialPacing pacing;
  pacing.Configure({90, 180, 3});
  struct Ask {
    double at;
    bool allowed;
  };
  // Asks 1 to 3 are too early by count, ask 4 by time; from 180 s on, one per 90 s.
  for (const Ask ask : {Ask{30, false}, Ask{60, false}, Ask{200, false}, Ask{170, false}, Ask{185, true}}) {
    EXPECT_EQ(pacing.Allows(ask.at), ask.allowed) << ask.at;
    if (ask.allowed) pacing.Shown(ask.at);
  }
  EXPECT_FALSE(pacing.Allows(274));
  EXPECT_TRUE(pacing.Allows(275));

  InterstitialPacing free;
  EXPECT_TRUE(free.Allows(0)) << "no settings, no caps";
}

TEST(InterstitialPacingTest, ThePlayersLifeGoesOnInTheNextRun) {
  const fs::path dir =
      fs::temp_directory_path() / ("pacing-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::create_directories(dir);
  const std::string file = (dir / InterstitialPacing::kFileName).string();
  fs::remove(file);
  {
    InterstitialPacing run;
    run.Configure({90, 180, 3});
    run.UseFile(file);
    for (double t : {20.0, 40.0, 60.0, 170.0}) EXPECT_FALSE(run.Allows(t));
  }
  InterstitialPacing next;
  next.Configure({90, 180, 3});
  next.UseFile(file);
  EXPECT_EQ(next.opportunities(), 4);
  EXPECT_DOUBLE_EQ(next.LifeSeconds(0), 170);
  EXPECT_TRUE(next.Allows(15)) << "185 s of the player's life, the fifth ask";
  next.Shown(15);

  InterstitialPacing third;
  third.Configure({90, 180, 3});
  third.UseFile(file);
  EXPECT_FALSE(third.Allows(10)) << "the gap counts across runs";

  for (const char* damaged :
       {"not json", "[1, 2]", R"({"playSeconds": -5, "opportunities": 2})", R"({"playSeconds": 100})"}) {
    std::ofstream(file) << damaged;
    InterstitialPacing fresh;
    fresh.Configure({0, 0, 1});
    fresh.UseFile(file);
    EXPECT_EQ(fresh.opportunities(), 0) << damaged;
    EXPECT_FALSE(fresh.Allows(0)) << damaged;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace sundae::test
