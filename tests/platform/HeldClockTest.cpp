// Held frames: while a service covers the screen, the world steps its frames without the game.
// World time, routines waiting for seconds, timed calls, tweens and per-frame calls stand
// still; the unscaled clock and the frame count go on; everything resumes where it stopped.
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "platform/Routine.h"
#include "platform/tween/Tweens.h"

namespace sundae::test {
namespace {

// Stands for a full-screen advert: holds the game's clock while `covering`.
class Cover : public WorldService {
 public:
  explicit Cover(World&) {}
  bool covering = false;
  bool HoldsGameClock() const override { return covering; }
};

// Writes down when its timed call, its routine and its per-frame calls run.
class Clockwork : public Component {
 public:
  std::vector<std::string> log;
  int updates = 0;
  int lateUpdates = 0;

 protected:
  void Start() override {
    log.push_back("start@" + std::to_string(world().time()));
    Invoke("Ring", 1.0f, [this] { log.push_back("call@" + std::to_string(world().time())); });
    StartCoroutine(WaitASecond());
  }
  void Update() override { ++updates; }
  void LateUpdate() override { ++lateUpdates; }

 private:
  Routine WaitASecond() {
    co_await WaitSeconds{1.0f};
    log.push_back("routine@" + std::to_string(world().time()));
  }
};

class HeldClockTest : public WorldTest {
 protected:
  static constexpr float kQuarter = 0.25f;  // exact in binary: times compare exactly
  Cover& cover = world.Service<Cover>();
};

TEST_F(HeldClockTest, ACoveredScreenStopsTheGamesClockAndEverythingResumesWhereItStopped) {
  Clockwork& clock = world.CreateObject("clock").AddComponent<Clockwork>();
  GameObject& moved = world.CreateObject("moved");
  world.Service<Tweens>().MoveX(moved, 1.0f, 1.0f);
  Frames(2, kQuarter);  // game time 0.5: half way
  ASSERT_EQ(clock.log, (std::vector<std::string>{"start@" + std::to_string(0.25)}));
  const float halfWay = moved.transform().position().x;
  const int updates = clock.updates;

  cover.covering = true;
  GameObject& late = world.CreateObject("late");  // created under the cover: starts after it
  Clockwork& lateClock = late.AddComponent<Clockwork>();
  const uint64_t frame = world.frameCount();
  Frames(8, kQuarter);  // two seconds of real time under the cover
  EXPECT_TRUE(world.gameClockHeld());
  EXPECT_EQ(world.time(), 0.5);
  EXPECT_EQ(world.deltaTime(), 0.0f);
  EXPECT_EQ(world.smoothDeltaTime(), 0.0f);
  EXPECT_EQ(world.unscaledTime(), 2.5);
  EXPECT_EQ(world.unscaledDeltaTime(), kQuarter);
  EXPECT_EQ(world.frameCount(), frame + 8) << "held frames still count";
  EXPECT_EQ(clock.log.size(), 1u) << "neither the timed call nor the routine ran";
  EXPECT_EQ(moved.transform().position().x, halfWay) << "the tween stood still";
  EXPECT_EQ(clock.updates, updates);
  EXPECT_TRUE(lateClock.log.empty()) << "no first frame under the cover";
  Ref<GameObject> lateHandle = late.Self();
  world.Destroy(&late);
  Frames(1, kQuarter);
  EXPECT_FALSE(lateHandle) << "destruction still takes effect at the end of the frame";

  cover.covering = false;
  Frames(1, kQuarter);  // game time 0.75
  EXPECT_FALSE(world.gameClockHeld());
  EXPECT_EQ(world.smoothDeltaTime(), kQuarter) << "the average kept the game's own steps";
  EXPECT_EQ(clock.log.size(), 1u);
  EXPECT_EQ(clock.updates, updates + 1);
  EXPECT_EQ(clock.lateUpdates, updates + 1);
  Frames(1, kQuarter);  // game time 1.0
  EXPECT_EQ(moved.transform().position().x, 1.0f) << "the tween ended after its own second of game time";
  EXPECT_EQ(clock.log.size(), 1u);
  Frames(1, kQuarter);  // 1.25: a second of game time after both were set at 0.25
  EXPECT_EQ(clock.log, (std::vector<std::string>{"start@" + std::to_string(0.25), "call@" + std::to_string(1.25),
                                                 "routine@" + std::to_string(1.25)}));
}

}  // namespace
}  // namespace sundae::test
