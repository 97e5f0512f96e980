// The runner's forward run, steering bounds and height, stops with their band and resumes.
#include "RunnerFixture.h"

namespace sundae::test {
namespace {

class PlayerMovementTest : public RunnerTest {
 protected:
  // One steering step in a frame of `dt` from `from`.
  Vec3 SteerFrom(const Vec3& from, const Vec3& input, float dt) {
    player().transform().SetPosition(from);
    world.Step(dt);
    player().SetPosition(input);
    return player().transform().position();
  }
  float X() { return player().transform().position().x; }
};

TEST_F(PlayerMovementTest, RunsAlongItsOwnForwardAxis) {
  MakeRunner(false, 4.0f);
  player().transform().SetEulerAngles(Vec3(0, 90, 0));  // facing +x
  Seconds(1);
  EXPECT_NEAR(player().transform().position().x, 4.0f, 1e-3f);
  EXPECT_NEAR(player().transform().position().z, 0.0f, 1e-3f);
}

TEST_F(PlayerMovementTest, SteeringIsScaledClampedAndHeldAtRunningHeight) {
  MakeRunner(false, 0, 10);
  struct Case {
    Vec3 from;
    float input;
    float x;
  } cases[] = {
      {{1.0f, 0.9f, 3}, 5, 1.2f},        // clamped at the right bound, y back to 0.5
      {{-1.0f, 0.1f, 3}, -5, -1.2f},     // and at the left one
      {{0.0f, 2.0f, 3}, 1, 10.0f / 60},  // 1 × 10 × the 1/60 s reference frame, inside the bounds
      {{0.3f, 0.5f, 3}, 0, 0.3f},        // no input still sets the height
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    Vec3 p = SteerFrom(c.from, Vec3(c.input, 0, 0), 0.02f);
    EXPECT_NEAR(p.x, c.x, 1e-5f);
    EXPECT_FLOAT_EQ(p.y, 0.5f);
    EXPECT_FLOAT_EQ(p.z, 3.0f);
  }
}

// The finger's travel is already a frame's worth: the same drag moves the runner as far at 30
// frames a second as at 120, and with the content's gain of 60 exactly as far as the finger.
TEST_F(PlayerMovementTest, TheSameDragSteersAsFarAtAnyFrameRate) {
  MakeRunner(false, 0, 60);
  for (const int fps : {30, 60, 120}) {
    SCOPED_TRACE(fps);
    player().transform().SetPosition(Vec3(-0.6f, 0.5f, 0));
    const float drag = 0.9f;  // world units of finger travel, spread evenly over half a second
    const int frames = fps / 2;
    for (int i = 0; i < frames; ++i) {
      world.Step(1.0f / static_cast<float>(fps));
      player().SetPosition(Vec3(drag / static_cast<float>(frames), 0, 0));
    }
    EXPECT_NEAR(X(), -0.6f + drag, 1e-4f);
  }
}

TEST_F(PlayerMovementTest, SteeringOffChangesNothingNotEvenTheHeight) {
  MakeRunner(false, 0, 10);
  player().DeActiveMovement(0, true, false);
  const Vec3 p = SteerFrom(Vec3(0.2f, 1.7f, 2), Vec3(5, 0, 0), 0.02f);
  EXPECT_EQ(p, Vec3(0.2f, 1.7f, 2));
}

// A 2 s stop at x 0.4: the runner stands, steers only between 0.1 and 0.7, and runs again
// with the full width after 2 s.
TEST_F(PlayerMovementTest, TimedStopKeepsTheBandThenResumes) {
  MakeRunner(false, 3.0f, 10);
  player().transform().SetPosition(Vec3(0.4f, 0.5f, 5));
  player().DeActiveMovement(2, false, true);
  EXPECT_FALSE(player().canMoveForward());
  EXPECT_TRUE(player().canMoveRightLeft());
  EXPECT_NEAR(player().minX(), 0.1f, 1e-5f);
  EXPECT_NEAR(player().maxX(), 0.7f, 1e-5f);

  Seconds(1);
  EXPECT_FLOAT_EQ(player().transform().position().z, 5.0f) << "stands still";
  player().SetPosition(Vec3(100, 0, 0));
  EXPECT_NEAR(X(), 0.7f, 1e-5f);
  player().SetPosition(Vec3(-100, 0, 0));
  EXPECT_NEAR(X(), 0.1f, 1e-5f);

  Seconds(1.05f);
  EXPECT_TRUE(player().canMoveForward());
  EXPECT_TRUE(player().canMoveRightLeft());
  EXPECT_FLOAT_EQ(player().minX(), -1.2f);
  EXPECT_FLOAT_EQ(player().maxX(), 1.2f);
  const float z = player().transform().position().z;
  Frames(1);
  EXPECT_GT(player().transform().position().z, z) << "runs again";
}

// Every stop schedules its own resume and a later timed stop cancels none; a stop for good
// (the finish) cancels every pending one, so nothing moves the runner after the run has ended.
TEST_F(PlayerMovementTest, LaterStopsDoNotCancelAnEarlierResumeButAStopForGoodDoes) {
  MakeRunner(false, 3.0f);
  player().DeActiveMovement(2, false, true);
  Seconds(1);
  player().DeActiveMovement(5, false, false);
  Seconds(1.05f);
  EXPECT_TRUE(player().canMoveForward()) << "the first resume still came";

  player().DeActiveMovement(1, false, true);
  player().DeActiveMovement(2, false, true);
  player().DeActiveMovement(0, true, true);
  const float z = player().transform().position().z;
  Seconds(3);
  EXPECT_FALSE(player().canMoveForward()) << "no pending resume outlives a stop for good";
  EXPECT_FLOAT_EQ(player().transform().position().z, z);
}

TEST_F(PlayerMovementTest, StopForGoodNeverResumesByItself) {
  MakeRunner(false, 3.0f);
  player().transform().SetPosition(Vec3(-0.5f, 0.5f, 1));
  player().DeActiveMovement(0, true, true);
  Seconds(10);
  EXPECT_FALSE(player().canMoveForward());
  EXPECT_FLOAT_EQ(player().transform().position().z, 1.0f);
  EXPECT_NEAR(player().minX(), -0.8f, 1e-5f);
  EXPECT_NEAR(player().maxX(), -0.2f, 1e-5f);

  player().ActiveMovement();
  EXPECT_TRUE(player().canMoveForward());
  EXPECT_FLOAT_EQ(player().minX(), -1.2f);
}

}  // namespace
}  // namespace sundae::test
