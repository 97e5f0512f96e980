// Screen points to world points and back through a camera, the renderer's matrices, and
// which camera is the main one.
#include <cmath>

#include "VecExpect.h"
#include "WorldFixture.h"
#include "platform/GameObject.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"

namespace sundae::test {
namespace {

constexpr float kEps = 1e-3f;

void ExpectNear(const Vec3& a, const Vec3& b, float eps = kEps) { test::ExpectNear(a, b, eps); }

class CameraTest : public WorldTest {
 protected:
  Camera& MakeCamera(const std::string& name, Vec3 pos, Vec3 euler = {0, 0, 0}) {
    GameObject& obj = world.CreateObject(name);
    obj.transform().SetPosition(pos);
    obj.transform().SetEulerAngles(euler);
    return obj.AddComponent<Camera>();
  }
};

TEST_F(CameraTest, ScreenPointAtDepthTenLiesOnThePixelsRay) {
  // 60° vertical view on the 1080×1920 portrait screen: at depth 10 the view is
  // 2·10·tan 30° = 11.547 high and 0.5625 times that wide.
  Camera& cam = MakeCamera("cam", {0, 5, -6});
  const float halfH = 10 * std::tan(30 * math::kDeg2Rad);
  const float halfW = halfH * 1080.0f / 1920.0f;
  ExpectNear(cam.ScreenToWorldPoint({540, 960, 10}), {0, 5, 4});
  ExpectNear(cam.ScreenToWorldPoint({0, 0, 10}), {-halfW, 5 - halfH, 4});
  ExpectNear(cam.ScreenToWorldPoint({1080, 1920, 10}), {halfW, 5 + halfH, 4});
  ExpectNear(cam.ScreenToWorldPoint({1080, 0, 10}), {halfW, 5 - halfH, 4});

  // Turned and tilted: the point is still at distance 10 along the forward axis, and the
  // centre of the screen is straight ahead.
  Camera& turned = MakeCamera("turned", {1, 2, 3}, {30, 90, 0});
  const Vec3 fwd = turned.transform().forward();
  ExpectNear(turned.ScreenToWorldPoint({540, 960, 10}), Vec3(1, 2, 3) + fwd * 10.0f);
  const Vec3 corner = turned.ScreenToWorldPoint({0, 1920, 10});
  EXPECT_NEAR(glm::dot(corner - Vec3(1, 2, 3), fwd), 10, kEps);
  // Top-left of the screen is up and to the camera's left.
  EXPECT_GT(glm::dot(corner - Vec3(1, 2, 3), turned.transform().up()), 0);
  EXPECT_LT(glm::dot(corner - Vec3(1, 2, 3), turned.transform().right()), 0);
}

TEST_F(CameraTest, WorldToScreenUndoesScreenToWorld) {
  struct Case {
    bool ortho;
    int width, height;
    Vec3 screen;
  };
  const Case cases[] = {
      {false, 1080, 1920, {540, 960, 10}}, {false, 1080, 1920, {0, 0, 10}},   {false, 1080, 1920, {1000, 37, 2.5f}},
      {false, 540, 960, {12, 900, 40}},    {true, 1080, 1920, {0, 1920, 10}}, {true, 800, 600, {333, 111, 3}},
  };
  Camera& cam = MakeCamera("cam", {0.5f, 4, -7}, {25, 10, 5});
  for (const Case& c : cases) {
    world.Service<Screen>().SetSize(c.width, c.height);
    cam.SetOrthographic(c.ortho);
    const Vec3 back = cam.WorldToScreenPoint(cam.ScreenToWorldPoint(c.screen));
    ExpectNear(back, c.screen, 2e-2f);
  }
}

TEST_F(CameraTest, MatricesProjectWhereWorldToScreenPointSays) {
  Camera& cam = MakeCamera("cam", {0, 5, -6}, {20, 0, 0});
  cam.SetNearClipPlane(0.5f);
  cam.SetFarClipPlane(100);
  const Mat4 viewProj = cam.ProjectionMatrix() * cam.WorldToCameraMatrix();
  for (const Vec3 p : {Vec3(0, 0, 5), Vec3(1.2f, 0.5f, 12), Vec3(-3, 2, 30)}) {
    const Vec4 clip = viewProj * Vec4(p, 1);
    const Vec3 ndc = Vec3(clip) / clip.w;
    const Vec3 screen = cam.WorldToScreenPoint(p);
    EXPECT_NEAR((ndc.x + 1) * 0.5f * 1080, screen.x, 0.05f);
    EXPECT_NEAR((ndc.y + 1) * 0.5f * 1920, screen.y, 0.05f);
    EXPECT_NEAR(clip.w, screen.z, kEps);  // w is the distance along the forward axis
  }
  // Depth runs from -1 at the near plane to +1 at the far plane.
  const Vec4 nearClip = cam.ProjectionMatrix() * Vec4(0, 0, 0.5f, 1);
  const Vec4 farClip = cam.ProjectionMatrix() * Vec4(0, 0, 100, 1);
  EXPECT_NEAR(nearClip.z / nearClip.w, -1, kEps);
  EXPECT_NEAR(farClip.z / farClip.w, 1, kEps);
}

TEST_F(CameraTest, UnusableSettingsStillGiveFiniteAnswers) {
  Camera& cam = MakeCamera("cam", {0, 0, 0});
  cam.SetFieldOfView(0);
  cam.SetNearClipPlane(5);
  cam.SetFarClipPlane(1);
  const Mat4 p = cam.ProjectionMatrix();
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_TRUE(std::isfinite(p[c][r]));
  const Vec3 onPlane = cam.WorldToScreenPoint({1, 1, 0});  // on the camera's own plane
  EXPECT_TRUE(std::isfinite(onPlane.x) && std::isfinite(onPlane.y));
  EXPECT_LT(cam.WorldToScreenPoint({0, 0, -4}).z, 0);  // behind the camera
  EXPECT_FALSE(world.Service<Screen>().SetSize(0, 100));
  EXPECT_EQ(world.Service<Screen>().width(), 1080);
}

TEST_F(CameraTest, MainCameraIsTheTaggedOneElseTheFirstEnabled) {
  EXPECT_FALSE(Camera::Main(world));
  Camera& first = MakeCamera("order cam", {0, 0, 0});
  Camera& tagged = MakeCamera("follow cam", {0, 0, 0});
  tagged.gameObject()->SetTag("MainCamera");
  Camera& later = MakeCamera("later", {0, 0, 0});
  later.gameObject()->SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(world).Get(), &tagged);

  tagged.SetEnabled(false);
  EXPECT_EQ(Camera::Main(world).Get(), &later);
  later.gameObject()->SetActive(false);
  EXPECT_EQ(Camera::Main(world).Get(), &first);  // no tagged one left
  tagged.SetEnabled(true);
  EXPECT_EQ(Camera::Main(world).Get(), &tagged);

  world.Destroy(tagged.gameObject());  // counts as absent at once
  EXPECT_EQ(Camera::Main(world).Get(), &first);
  Frames(1);
  world.Destroy(first.gameObject());
  Frames(1);
  EXPECT_FALSE(Camera::Main(world));
}

}  // namespace
}  // namespace sundae::test
