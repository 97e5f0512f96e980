// What the follow camera shows a player of the road ahead, with the game's content: the runner
// (from its template) with a stack of 0, 5 or 10 scoops, the camera rig at the pose it keeps
// while following (the zoom-out of every scoop applied), and one holder full of scoops or one
// barrier at 2.5 to 10 units ahead: a barrier in the runner's own lane (the worst case:
// straight behind the stack), a holder across the track with the runner in the middle or on
// one of its sides. The measure is the see-through visibility map the bot reads too: a ray per cell
// of a 90 x 160 grid over a 9 : 16 screen (the narrowest shape the window allows).
//
// Rules: the runner stands in the lower part of the screen; the thing ahead is on the screen,
// and at least 80 % of its cells show, directly or as its silhouette through the stack.
#include <cstdio>

#include "RunnerFixture.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/render/VisibilityMap.h"
#include "runner/CameraController.h"

namespace sundae::test {
namespace {

struct Case {
  int pieces;
  const char* thing;  // a template path
  float ahead;        // from the runner to the thing, along the track
  float lane;         // the runner's x (the thing stands in the same lane)
};

class RoadAheadTest : public RunnerTest, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    RunnerTest::SetUp();
    const ContentReport report = ContentLoader::Load(world, SUNDAE_SOURCE_DIR "/content");
    for (const ContentFault& f : report.faults()) ADD_FAILURE() << f.ToString();
    world.Service<Screen>().SetSize(540, 960);
  }
  GameObject& Place(const std::string& path, Transform* parent = nullptr) {
    const Template* t = LoadTemplate(world, path);
    EXPECT_NE(t, nullptr) << path;
    return Instantiate(world, *t, parent);
  }
};

TEST_P(RoadAheadTest, TheRunnerIsLowOnScreenAndTheThingAheadShows) {
  const Case c = GetParam();
  GameObject& runner = Place("Runner/Player");
  runner.transform().SetPosition(Vec3(c.lane, Player::kRunningHeight, 0));
  GameObject& stack = *runner.GetComponent<Player>()->Icecreams();
  GameObject& rig = Place("Runner/CameraRig");
  auto follow = rig.GetComponentInChildren<CameraController>();
  ASSERT_TRUE(follow);
  for (int k = 0; k < c.pieces; ++k) {
    // Where the stack puts its k-th piece, each one zooming the camera out.
    Place("Pieces/StrawberryScoop", &stack.transform()).transform().SetLocalPosition(Vec3(0, 2.0f + 0.5f * k, 0));
    follow->ZoomOut();
  }
  follow->transform().SetPosition(runner.transform().position() + follow->offset());

  GameObject& thing = Place(c.thing);
  const bool holder = std::string(c.thing).find("Holders/") == 0;
  // A holder spans the track (its two sides on the two lanes); a barrier blocks the lane.
  thing.transform().SetPosition(Vec3(holder ? 0 : c.lane, 0, c.ahead));
  // A holder shows its pieces on its pads.
  for (const char* side : {"OrderSlots", "OtherSlots"})
    if (Transform* slots = thing.transform().Find(side))
      for (Transform* slot : slots->children()) Place("Pieces/VanillaScoop", slot);

  Ref<Camera> camera = Camera::Main(world);
  ASSERT_TRUE(camera);
  const Vec3 runnerOnScreen = camera->WorldToScreenPoint(runner.transform().position() - Vec3(0, 0.5f, 0));
  VisibilityMap map(90, 160);
  map.Begin(camera->WorldToCameraMatrix(), camera->ProjectionMatrix());
  map.AddWorld(world);
  map.Finish();
  const VisibilityMap::Seen seen = map.Of(thing);
  std::printf(
      "[ figures  ] %2d pieces, %-22s %4.1f ahead, lane %+.1f: runner at %2.0f %% of the height, "
      "in view %3.0f %%, not covered %3.0f %%, shown %3.0f %%\n",
      c.pieces, c.thing, c.ahead, c.lane, 100 * runnerOnScreen.y / 960, 100 * seen.InViewShare(),
      100 * seen.UncoveredShare(), 100 * seen.ShownShare());

  EXPECT_LT(runnerOnScreen.y, 0.4f * 960) << "the runner's feet stand in the lower part of the screen";
  EXPECT_GT(runnerOnScreen.y, 0.05f * 960) << "and on it";
  ASSERT_GT(seen.projected, 0) << "the thing was not measured at all";
  EXPECT_GE(seen.InViewShare(), 0.95f) << "on the screen";
  EXPECT_GE(seen.ShownShare(), 0.8f) << "shown, directly or through the stack";
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (int pieces : {0, 5, 10})
    for (const char* thing : {"Holders/Icecream", "Stations/Props/Barrier"})
      for (float ahead : {2.5f, 5.0f, 7.5f, 10.0f})
        for (float lane : {0.0f, 0.6f}) cases.push_back({pieces, thing, ahead, lane});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(StackSizesAndDistances, RoadAheadTest, ::testing::ValuesIn(Cases()));

}  // namespace
}  // namespace sundae::test
