// The order camera's glide to the follow camera after the order-start press, in the level
// scene as the game ships it: sampled every frame of the glide, the camera's near plane never
// reaches into anything drawn (the shop kiosk, the customers, the track), and the kiosk never
// takes more than two thirds of the screen (on the order screen it takes half), so the player
// sees the runner set off beyond it rather than a wall of awning.
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/VisibilityMap.h"
#include "platform/ui/PressButton.h"

namespace sundae::test {
namespace {

struct Box {
  Vec3 low, high;
  const GameObject* owner;
  bool Contains(const Vec3& p) const { return glm::all(glm::greaterThan(p, low)) && glm::all(glm::lessThan(p, high)); }
};

// The world boxes of every drawn part of the active objects.
std::vector<Box> SceneryBoxes(World& world) {
  std::vector<Box> boxes;
  for (const Ref<MeshRenderer>& r : world.FindObjectsOfType<MeshRenderer>()) {
    if (!r->mesh() || !r->gameObject()->activeInHierarchy()) continue;
    const Mat4 toWorld = r->transform().localToWorld();
    for (const MeshPart& part : r->mesh()->parts) {
      const Mat4 m = toWorld * glm::translate(Mat4(1.0f), part.offset) * glm::mat4_cast(part.rotation);
      const Vec3 half = part.extent() * 0.5f;
      Box box{Vec3(1e9f), Vec3(-1e9f), r->gameObject()};
      for (int c = 0; c < 8; ++c) {
        const Vec3 p(m * Vec4((c & 1 ? 1 : -1) * half.x, (c & 2 ? 1 : -1) * half.y, (c & 4 ? 1 : -1) * half.z, 1));
        box.low = glm::min(box.low, p);
        box.high = glm::max(box.high, p);
      }
      boxes.push_back(box);
    }
  }
  return boxes;
}

class OrderCameraGlideTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    ContentReport report = ContentLoader::Load(world, std::string(SUNDAE_SOURCE_DIR) + "/content");
    for (const ContentFault& f : report.faults()) ADD_FAILURE() << f.ToString();
    UseFakeAdServices();
    world.Service<Screen>().SetSize(540, 960);
  }
};

TEST_F(OrderCameraGlideTest, TheGlideClearsTheSceneryAndTheKioskNeverFillsTheScreen) {
  world.LoadSceneImmediately("GeneratorChristmas");
  WaitForLoad();
  Seconds(1.5f);  // the customer walks in
  GameObject& kiosk = Find("ShopWindow");
  const std::vector<Box> scenery = SceneryBoxes(world);
  // The paving in front of the kiosk is ground, not part of the building the share is about.
  Find("ShopWindow", "Plaza").SetActive(false);
  ASSERT_TRUE(PressButton(Find("LevelUI", "OrderStartBtn")));
  float mostKiosk = 0;
  for (int frame = 0; frame <= 66; ++frame) {
    Ref<Camera> camera = Camera::Main(world);
    ASSERT_TRUE(camera);
    // The near plane's corners and middle, where the view begins.
    const float n = camera->nearClipPlane();
    const Vec3 at = camera->transform().position(), forward = camera->transform().forward();
    const float h = n * std::tan(glm::radians(camera->fieldOfView()) / 2), w = h * camera->aspect();
    const Vec3 up = camera->transform().up(), right = camera->transform().right();
    for (const Vec3& p :
         {at, at + forward * n, at + forward * n + up * h + right * w, at + forward * n + up * h - right * w,
          at + forward * n - up * h + right * w, at + forward * n - up * h - right * w})
      for (const Box& box : scenery)
        EXPECT_FALSE(box.Contains(p)) << "frame " << frame << " of the glide: the camera at (" << at.x << ", " << at.y
                                      << ", " << at.z << ") reaches into " << box.owner->name();
    VisibilityMap map(54, 96);
    map.Begin(camera->WorldToCameraMatrix(), camera->ProjectionMatrix());
    map.AddTree(kiosk, SeeThrough::Role::Shown);
    map.Finish();
    mostKiosk = std::max(mostKiosk, map.ScreenShare(kiosk));
    Frames(1);
  }
  std::printf("[ figures  ] the kiosk takes at most %.0f %% of the screen during the glide\n", 100 * mostKiosk);
  EXPECT_LT(mostKiosk, 2.0f / 3);
}

// Once the follow camera has caught up, it trails the running runner a little (it eases
// towards its offset), and still keeps it in the lower part of the screen.
TEST_F(OrderCameraGlideTest, WhileFollowingTheRunnerStaysInTheLowerPartOfTheScreen) {
  world.LoadSceneImmediately("GeneratorChristmas");
  WaitForLoad();
  Seconds(1.5f);
  ASSERT_TRUE(PressButton(Find("LevelUI", "OrderStartBtn")));
  Seconds(3);  // the glide, the wait before following, the catching up
  Player& runner = Runner();
  float lowest = 1, highest = 0;
  for (int frame = 0; frame < 180; ++frame) {
    Ref<Camera> camera = Camera::Main(world);
    ASSERT_TRUE(camera);
    const float y = camera->WorldToScreenPoint(runner.transform().position() - Vec3(0, 0.5f, 0)).y / 960;
    lowest = std::min(lowest, y);
    highest = std::max(highest, y);
    Frames(1);
  }
  std::printf("[ figures  ] following, the runner's feet stand at %.0f to %.0f %% of the screen's height\n",
              100 * lowest, 100 * highest);
  EXPECT_GT(lowest, 0.1f);
  EXPECT_LT(highest, 0.4f);
}

}  // namespace
}  // namespace sundae::test
