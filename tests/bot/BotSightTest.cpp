// What the novice bot's eyes take in: only what the main camera shows, and only once it has
// been in sight for the reaction time. A cube in view is seen 0.3 s after the first look that
// shows it; one off the screen, behind the camera or behind another drawn thing never is; one
// behind the stack is, since the screen shows it through the stack. What comes into sight
// later (a tall wall in front of it taken away, or itself moved in from beside the screen) is
// seen 0.3 s after it first shows; a tall wall that comes in front of it hides it at once.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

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

class SightScene : public WorldTest {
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
  // A wall twice as tall as the camera stands high, between the camera and what stands at z = 5.
  GameObject& TallWall(float x) {
    GameObject& wall = Cube("Wall", Vec3(x, 1, 0));
    wall.transform().SetLocalScale(Vec3(3, 4, 0.5f));
    return wall;
  }
  // Looks once a frame for `looks` frames, calling `before(look)` ahead of each look; the
  // looks at which the thing counts as seen.
  std::vector<int> LooksSeeing(const GameObject& thing, int looks, const std::function<void(int)>& before) {
    BotSight sight;
    std::vector<int> seen;
    for (int look = 0; look < looks; ++look) {
      before(look);
      sight.Look(world);
      if (sight.Sees(thing)) seen.push_back(look);
      Frames(1);
    }
    return seen;
  }
  // Every look from `first` to `last`.
  static std::vector<int> From(int first, int last) {
    std::vector<int> looks;
    for (int look = first; look <= last; ++look) looks.push_back(look);
    return looks;
  }
  Mesh cube_;
};

// 0.3 s at a look a frame: the 18th look after the first that shows a thing sees it.
constexpr int kReactionLooks = 18;

class BotSightTest : public SightScene, public ::testing::WithParamInterface<Case> {};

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
    if (look < 17) {
      EXPECT_FALSE(seen) << c.what << ": seen before the reaction time, at look " << look;
    }
    Frames(1);
  }
  EXPECT_EQ(seen, c.seen) << c.what;
}

using BotSightChangeTest = SightScene;

TEST_F(BotSightChangeTest, AThingIsSeenAReactionTimeAfterTheTallWallInFrontOfItGoes) {
  GameObject& thing = Cube("Thing", Vec3(0, 1, 5));
  GameObject& wall = TallWall(0);
  const std::vector<int> seen = LooksSeeing(thing, 50, [&](int look) {
    if (look == 10) wall.SetActive(false);
  });
  EXPECT_EQ(seen, From(10 + kReactionLooks, 49));
}

TEST_F(BotSightChangeTest, AThingIsSeenAReactionTimeAfterItComesIntoView) {
  GameObject& thing = Cube("Thing", Vec3(20, 1, 5));
  const std::vector<int> seen = LooksSeeing(thing, 50, [&](int look) {
    if (look == 10) thing.transform().SetPosition(Vec3(0, 1, 5));
  });
  EXPECT_EQ(seen, From(10 + kReactionLooks, 49));
}

TEST_F(BotSightChangeTest, ATallWallThatComesInFrontHidesAThingAtOnceAndItsReactionTimeStartsAgain) {
  GameObject& thing = Cube("Thing", Vec3(0, 1, 5));
  GameObject& wall = TallWall(20);  // beside the screen for now
  const std::vector<int> seen = LooksSeeing(thing, 70, [&](int look) {
    if (look == 25) wall.transform().SetPosition(Vec3(0, 1, 0));
    if (look == 35) wall.transform().SetPosition(Vec3(20, 1, 0));
  });
  std::vector<int> expected = From(kReactionLooks, 24);
  for (int look : From(35 + kReactionLooks, 69)) expected.push_back(look);
  EXPECT_EQ(seen, expected);
}

INSTANTIATE_TEST_SUITE_P(Things, BotSightTest,
                         ::testing::Values(Case{"in view", {0, 1, 5}, true}, Case{"behind the stack", {3, 1, 5}, true},
                                           Case{"behind another thing", {-3, 1, 5}, false},
                                           Case{"off the screen's side", {20, 1, 5}, false},
                                           Case{"behind the camera", {0, 1, -20}, false}));

}  // namespace
}  // namespace sundae::test
