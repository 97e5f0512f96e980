// A whole run on the game's own content: the runner template placed on a track built by the
// level generator from real chunks, steered by touches written to the input, with real physics
// contacts. The handlers do what the level controller does with each event.
#include <algorithm>
#include <memory>
#include <stdexcept>

#include "RunnerFixture.h"
#include "data/DataManager.h"
#include "data/PlayerData.h"
#include "level/Holder.h"
#include "level/LevelGenerator.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/input/Input.h"
#include "runner/CameraController.h"

namespace sundae::test {
namespace {

// Touch steering as the level controller does it: the first finger's world point at depth
// 10, its sideways travel since the last frame handed to the runner on moved and held frames.
class TouchSteering : public Component {
 public:
  Player* player = nullptr;

 protected:
  void Update() override {
    Input& input = world().Service<Input>();
    Ref<Camera> cam = Camera::Main(world());
    if (!player || !cam || input.touchCount() == 0) return;
    const Touch touch = input.GetTouch(0);
    const Vec3 p = cam->ScreenToWorldPoint(Vec3(touch.position, 10));
    if (touch.phase == TouchPhase::Began) startX_ = p.x;
    if (touch.phase == TouchPhase::Moved || touch.phase == TouchPhase::Stationary) {
      if (p.x - startX_ != 0) player->SetPosition(Vec3(p.x - startX_, 0, 0));
      startX_ = p.x;
    }
  }

 private:
  float startX_ = 0;
};

// Chunks in a fixed row, as level kLevel builds them (its band's templates, settings/levels.json):
// two scoops and a pit, two more beside a barrier in the middle, two and an obstacle in their
// lane, two after the crash before the finish. The order scoops stand in the left lane.
constexpr int kLevel = 33;
const std::vector<std::string> kRow = {"HolderChunks/Icecreams/9", "HolderChunks/Icecreams/3",
                                       "HolderChunks/Icecreams/1", "HolderChunks/Icecreams/7"};
constexpr float kOrderLane = -0.9f;

class RunnerTrackTest : public RunnerTest {
 protected:
  void SetUp() override {
    RunnerTest::SetUp();
    // Faults of the content folder are the content check's business; what this run needs is
    // asserted where it is placed.
    ContentLoader::Load(world, SUNDAE_SOURCE_DIR "/content", false);
  }

  GameObject& Place(const std::string& path) {
    const Template* t = LoadTemplate(world, path);
    if (!t) throw std::runtime_error("no template " + path);
    return Instantiate(world, *t);
  }

  // The finger writer: presses, drags the runner towards `laneX`, lets go once there.
  void SteerTowards(float laneX) {
    Input& input = world.Service<Input>();
    const float error = laneX - runner->transform().position().x;
    if (std::fabs(error) < 0.02f) {
      if (pressed) input.Release(0);
      pressed = false;
      return;
    }
    Ref<Camera> cam = Camera::Main(world);
    const Vec2 centre(Screen::kDefaultWidth / 2.0f, Screen::kDefaultHeight / 3.0f);
    const float worldPerPixel = cam->ScreenToWorldPoint(Vec3(centre.x + 1, centre.y, 10)).x -
                                cam->ScreenToWorldPoint(Vec3(centre.x, centre.y, 10)).x;
    if (!pressed) {
      finger = centre;
      input.Press(0, finger);
      pressed = true;
      return;
    }
    finger.x += std::clamp(error, -0.15f, 0.15f) / worldPerPixel;
    input.Move(0, finger);
  }

  Player* runner = nullptr;
  Vec2 finger{0, 0};
  bool pressed = false;
};

TEST_F(RunnerTrackTest, RunsTheWholeTrack) {
  const auto* chocolate = store().Find<IcecreamData>("ChocolateScoop");
  ASSERT_NE(chocolate, nullptr);
  auto order = std::make_shared<DataList>(DataList{chocolate});

  // The scene: data manager, generator with the finish, runner, follow camera, steering.
  DataManager& manager = *Place("Managers/DataManager").GetComponent<DataManager>();
  manager.PlayerData()->SetLevel(kLevel);
  GameObject& finish = Place("Level/Finish");
  LevelGenerator& generator = world.CreateObject("LevelGenerator").AddComponent<LevelGenerator>();
  generator.SetFinishGirlObject(finish.Self());
  GameObject& runnerObj = Place("Runner/Player");
  runner = runnerObj.GetComponent<Player>().Get();
  runnerObj.transform().SetPosition(Vec3(0.8f, Player::kRunningHeight, -3));
  auto cam = Place("Runner/CameraRig").GetComponent<CameraController>();
  cam->SetTarget(runnerObj.Self());
  cam->CanFollow(true);
  world.CreateObject("Steering").AddComponent<TouchSteering>().player = runner;

  Holder::OnSpawn.In(world).Add(this, [&](Holder& h) { h.InitData(manager, order); });
  manager.SetReloadLevel(true);
  manager.SetLevelChunksIndexes(kRow);
  generator.GenerateLevel(manager, *order);

  // The level controller's answers to the runner's events.
  struct Landing {
    Ref<GameObject> piece;
    float place;
    double due;
  };
  std::vector<Landing> landings;
  int collected = 0, collectedAfterCrash = 0, obstacleHits = 0, pitsEntered = 0, pitsLeft = 0, finishes = 0;
  std::vector<Ref<GameObject>> dropped;
  runner->OnGetIcecream.Add(this, [&](Icecream& piece) {
    const size_t place = runner->Icecreams()->transform().childCount();
    runner->CreateIceCream(piece);
    ASSERT_EQ(runner->Icecreams()->transform().childCount(), place + 1);
    ++collected;
    if (obstacleHits > 0) ++collectedAfterCrash;
    landings.push_back({runner->icecreams().back(), 2.0f + 0.5f * place, world.time() + 0.5});
  });
  runner->OnObsHit.Add(this, [&] {
    ++obstacleHits;
    dropped = runner->icecreams();
    StackEvents::OnLooseIceCream.In(world).Raise(static_cast<int>(dropped.size()));
    runner->ActivePhysics(false);
  });
  runner->OnEnterPit.Add(this, [&](Pit&) {
    ++pitsEntered;
    runner->StartCoroutine(runner->GoUp());
  });
  runner->OnExitPit.Add(this, [&] {
    ++pitsLeft;
    runner->StartCoroutine(runner->GoDown());
  });
  runner->OnEnterFinishLine.Add(this, [&] { ++finishes; });

  float highest = 0, heightAtFinish = 0;
  size_t carriedAtCrash = 0;
  int landed = 0;
  while (runnerObj.transform().position().z < 25) {
    SteerTowards(kOrderLane);
    world.Step(kStep);
    const float y = runnerObj.transform().position().y;
    if (pitsEntered > 0) highest = std::max(highest, y);
    if (finishes == 1 && heightAtFinish == 0) heightAtFinish = y;
    if (obstacleHits == 1 && carriedAtCrash == 0) carriedAtCrash = dropped.size();
    // Each collected piece has landed in the next free place, unless the stack was dropped.
    for (auto it = landings.begin(); it != landings.end();) {
      if (world.time() < it->due) {
        ++it;
        continue;
      }
      if (it->piece && it->piece->transform().parent() == &runner->Icecreams()->transform()) {
        EXPECT_EQ(it->piece->transform().localPosition(), Vec3(0, it->place, 0)) << "piece " << collected;
        ++landed;
      }
      it = landings.erase(it);
    }
  }
  Seconds(2);  // the dropped pieces come to rest

  EXPECT_GE(collected - collectedAfterCrash, 6) << "the three holders before the obstacle";
  EXPECT_GE(landed, 6) << "pieces checked in their places";
  EXPECT_EQ(obstacleHits, 1);
  EXPECT_EQ(carriedAtCrash, static_cast<size_t>(collected - collectedAfterCrash));
  for (auto& piece : dropped) {
    ASSERT_TRUE(piece);
    const Vec3 p = piece->transform().position();
    EXPECT_EQ(piece->transform().parent(), nullptr);
    EXPECT_GT(p.y, 0.0f) << "on the floor";
    EXPECT_LT(p.y, 0.6f) << "fell off the stack";
    EXPECT_LT(glm::length(piece->GetComponent<Rigidbody>()->velocity()), 0.1f) << "lies still";
  }
  EXPECT_GE(collectedAfterCrash, 2) << "a new stack after the crash";

  EXPECT_EQ(pitsEntered, 1);
  EXPECT_EQ(pitsLeft, 1);
  EXPECT_GT(highest, 0.5f + 0.45f) << "lifted over the pit";
  EXPECT_LE(heightAtFinish, 0.5f + 1e-4f) << "and lowered again";

  EXPECT_EQ(finishes, 1) << "the finish line is crossed once";
  EXPECT_EQ(runner->Icecreams()->transform().childCount(), static_cast<size_t>(collectedAfterCrash));
}

}  // namespace
}  // namespace sundae::test
