// What the novice bot's eyes take in: only what the main camera shows, and only once it has
// been in sight for the reaction time. A cube in view is seen 0.3 s after the first look that
// shows it; one off the screen, behind the camera or behind another drawn thing never is; one
// behind the stack is, since the screen shows it through the stack.
#include <gtest/gtest.h>

#include <memory>

#include "bot/BotSight.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SeeThrough.h"
#include "tests/platform/WorldFixture.h"

namespace sundae::test {
namespace {

struct Case {
  const char* what;
  Vec3 at;
  bool seen;
};

class BotSightTest : public WorldTest, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    cube_.parts.push_back(MeshPart{});
    world.Service<Screen>().SetSize(540, 960);
    GameObject& eye = world.CreateObject("Camera");
    eye.AddComponent<Camera>();
    eye.transform().SetPosition(Vec3(0, 1, -10));  // looking along +z
  }
  // A unit cube marked as a thing on the track (or, with `cover`, as the stack).
  GameObject& Cube(const std::string& name, Vec3 at, bool cover = false) {
    GameObject& obj = world.CreateObject(name);
    obj.transform().SetPosition(at);
    obj.AddComponent<MeshRenderer>().SetMesh(&cube_);
    obj.AddComponent<SeeThrough>().cover = cover;
    return obj;
  }
  Mesh cube_;
};

TEST_P(BotSightTest, SeesOnlyWhatTheScreenShowsAfterTheReactionTime) {
  const Case c = GetParam();
  GameObject& thing = Cube("Thing", c.at);
  Cube("Stack", Vec3(1, 1, -5), true);  // in front of what stands at x = 3, z = 5
  Cube("Crate", Vec3(-1, 1, -5));       // ...and at x = -3
  BotSight sight;
  bool seen = false;
  for (int look = 0; look < 30; ++look) {  // half a second of looks, one a frame
    sight.Look(world);
    seen = sight.Sees(thing);
    if (look < 17) EXPECT_FALSE(seen) << c.what << ": seen before the reaction time, at look " << look;
    Frames(1);
  }
  EXPECT_EQ(seen, c.seen) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Things, BotSightTest,
                         ::testing::Values(Case{"in view", {0, 1, 5}, true}, Case{"behind the stack", {3, 1, 5}, true},
                                           Case{"behind another thing", {-3, 1, 5}, false},
                                           Case{"off the screen's side", {20, 1, 5}, false},
                                           Case{"behind the camera", {0, 1, -20}, false}));

}  // namespace
}  // namespace sundae::test
