// The pit lift: rise by the stack, toggle "Reverse", hold, come down; and the plain fall.
#include <cmath>

#include "RunnerFixture.h"

namespace sundae::test {
namespace {

class PlayerPitTest : public RunnerTest {
 protected:
  float Y() { return player().transform().position().y; }
  bool Reverse() { return player().animator()->GetBool("Reverse"); }
  // Highest height reached and the time it was first reached, over `seconds`.
  struct Peak {
    float y = 0;
    double at = 0;
  };
  Peak Watch(float seconds) {
    Peak peak;
    for (int i = 0; i < static_cast<int>(std::lround(seconds / kStep)); ++i) {
      world.Step(kStep);
      if (Y() > peak.y + 1e-6f) peak = {Y(), world.time()};
    }
    return peak;
  }
};

// Four carried pieces, one a white plain scoop: from 0.5 the runner rises to 0.5 + 0.45 +
// 3 × 0.15 = 1.4 at 3 units/s, turns "Reverse" on, holds 2 s and falls back at 5 units/s.
TEST_F(PlayerPitTest, RiseDependsOnTheStackThenHoldsAndFalls) {
  MakeRunner();
  CollectScoops(3, Vanilla());
  CollectScoops(1, Record("White", IcecreamData::COLOR::White));
  ASSERT_EQ(player().m_whiteIcecreamCount, 1);
  const double start = world.time();

  player().StartCoroutine(player().GoUp());
  Frames(1);
  EXPECT_NEAR(Y(), 0.5f + 3 * kStep, 1e-4f) << "rises at 3 units/s";
  EXPECT_FALSE(Reverse());

  const Peak peak = Watch(1);
  EXPECT_GE(peak.y, 1.4f - 1e-4f);
  EXPECT_LT(peak.y, 1.4f + 3 * kStep);
  EXPECT_NEAR(peak.at - start, 0.9 / 3.0, 2 * kStep);
  EXPECT_TRUE(Reverse()) << "toggled at the top";

  // Held for 2 s from the top, then down at 5 units/s to 0.5 or just below.
  const float held = Y();
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(Y(), held) << "holding";
  Seconds(2);
  EXPECT_LE(Y(), 0.5f);
  EXPECT_GT(Y(), 0.5f - 5 * kStep);
  EXPECT_TRUE(Reverse()) << "the fall does not toggle again";
}

TEST_F(PlayerPitTest, EmptyStackRisesByTheBaseOnly) {
  MakeRunner();
  player().StartCoroutine(player().GoUp());
  const Peak peak = Watch(1);
  EXPECT_GE(peak.y, 0.95f - 1e-4f);
  EXPECT_LT(peak.y, 0.95f + 3 * kStep);
}

TEST_F(PlayerPitTest, GoDownTogglesAndFallsToTheGround) {
  MakeRunner();
  player().transform().SetPosition(Vec3(0, 1.5f, 4));
  player().StartCoroutine(player().GoDown());
  EXPECT_TRUE(Reverse()) << "toggled at once";
  Frames(1);
  EXPECT_NEAR(Y(), 1.5f - 5 * kStep, 1e-4f);
  Seconds(1);
  EXPECT_LE(Y(), 0.5f);
  EXPECT_GT(Y(), 0.5f - 5 * kStep);
  const float rest = Y();
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(Y(), rest) << "the routine has ended";
}

// A steering step puts the height back to 0.5 for its frame, beside the lift.
TEST_F(PlayerPitTest, SteeringHoldsTheRunningHeight) {
  MakeRunner();
  player().StartCoroutine(player().GoUp());
  Seconds(0.1f);
  EXPECT_GT(Y(), 0.6f);
  player().SetPosition(Vec3(0, 0, 0));
  EXPECT_FLOAT_EQ(Y(), 0.5f);
}

// A rise that steering has interrupted is over: when the finger rests later (a station stop),
// the runner stays at running height instead of floating up to the old target.
TEST_F(PlayerPitTest, ARiseInterruptedBySteeringNeverResumes) {
  MakeRunner();
  CollectScoops(4, Vanilla());
  player().StartCoroutine(player().GoUp());
  for (int i = 0; i < 30; ++i) {
    world.Step(kStep);
    player().SetPosition(Vec3(0, 0, 0));
  }
  EXPECT_FLOAT_EQ(Y(), 0.5f);
  const Peak peak = Watch(3);
  EXPECT_LT(peak.y, 0.5f + 1e-4f) << "rose to " << peak.y << " after steering had stopped";
  EXPECT_FALSE(Reverse()) << "an interrupted rise does not reach its top";
}

}  // namespace
}  // namespace sundae::test
