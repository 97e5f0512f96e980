// The follow camera: still until allowed to follow, zoom-out steps, and the clamped
// spherical catch-up towards target + offset.
#include "RunnerFixture.h"
#include "runner/CameraController.h"

namespace sundae::test {
namespace {

class CameraControllerTest : public RunnerTest {
 protected:
  void SetUp() override {
    RunnerTest::SetUp();
    target = &world.CreateObject("Target");
    target->transform().SetPosition(Vec3(0.5f, 0.5f, 10));
    GameObject& obj = world.CreateObject("Main Camera");
    obj.transform().SetPosition(Vec3(0, 6, -4));
    cam = &obj.AddComponent<CameraController>();
    cam->SetTarget(target->Self());
    cam->SetOffset(Vec3(0, 5, -6));
  }
  Vec3 At() { return cam->transform().position(); }
  GameObject* target = nullptr;
  CameraController* cam = nullptr;
};

TEST_F(CameraControllerTest, StaysPutUntilFollowingIsOn) {
  cam->SetFollowSpeed(100);
  Seconds(1);
  EXPECT_EQ(At(), Vec3(0, 6, -4));
  cam->CanFollow(true);
  Frames(1);
  EXPECT_EQ(At(), Vec3(0.5f, 5.5f, 4));
  cam->CanFollow(false);
  target->transform().SetPosition(Vec3(0, 0.5f, 20));
  Seconds(1);
  EXPECT_EQ(At(), Vec3(0.5f, 5.5f, 4)) << "still again";
}

TEST_F(CameraControllerTest, TenZoomOutsAddUpAndBack) {
  for (int i = 0; i < 10; ++i) cam->ZoomOut();
  EXPECT_NEAR(cam->offset().x, 0.0f, 1e-6f);
  EXPECT_NEAR(cam->offset().y, 5.7f, 1e-5f);
  EXPECT_NEAR(cam->offset().z, -6.7f, 1e-5f);
}

// A factor of 1 or more lands exactly on target + offset; a small one moves part of the way
// along the spherical path and keeps closing in.
TEST_F(CameraControllerTest, CatchUpIsSphericalAndClampedToOne) {
  cam->CanFollow(true);
  cam->SetFollowSpeed(3);  // 3 × 1/60 = 0.05 of the way per frame
  const Vec3 wanted(0.5f, 5.5f, 4);
  const Vec3 from = At();
  Frames(1);
  const Vec3 expected = math::SlerpVectors(from, wanted, 3 * kStep);
  EXPECT_LT(glm::distance(At(), expected), 1e-5f);
  EXPECT_GT(glm::distance(At(), glm::mix(from, wanted, 3 * kStep)), 1e-3f) << "not a straight line";
  Seconds(5);
  EXPECT_LT(glm::distance(At(), wanted), 1e-2f);

  cam->SetFollowSpeed(60);  // exactly 1 per frame
  target->transform().SetPosition(Vec3(-1, 0.5f, 30));
  Frames(1);
  EXPECT_EQ(At(), Vec3(-1, 5.5f, 24));
}

TEST_F(CameraControllerTest, MissingTargetMeansNoMove) {
  cam->CanFollow(true);
  cam->SetFollowSpeed(100);
  world.Destroy(target);
  Frames(2);
  EXPECT_EQ(At(), Vec3(0, 6, -4));
}

}  // namespace
}  // namespace sundae::test
