// What a world keeps for itself: its random generator, its class-wide events, the clock its
// routines wait by, its log and its tables. Two worlds in one program, on one thread or on
// two, see nothing of each other's.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/ClassEvent.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace sundae::test {
namespace {

// Raises its class's event on its first frame and writes a line to the log every frame.
class Pinger : public Component {
 public:
  static inline const ClassEvent<Pinger&> OnPing;
  std::string name;

 protected:
  void Start() override { OnPing.In(world()).Raise(*this); }
  void Update() override { Log::Info(name + " " + std::to_string(world().frameCount())); }
};

// Wakes after a wait, then the next frame, forever, noting the frames it woke in.
class Sleeper : public Component {
 public:
  std::vector<uint64_t> wakes;

 protected:
  void Start() override { StartCoroutine(Loop()); }
  Routine Loop() {
    for (float wait = 0.05f;; wait += 0.01f) {
      co_await WaitSeconds{wait};
      wakes.push_back(world().frameCount());
      co_await NextFrame{};
      wakes.push_back(world().frameCount());
    }
  }
};

Pinger& AddPinger(World& world, const std::string& name) {
  Pinger& p = world.CreateObject(name).AddComponent<Pinger>();
  p.name = name;
  return p;
}

TEST(WorldStateTest, EachWorldDrawsFromItsOwnGenerator) {
  World a, b;
  a.random().Seed(5);
  b.random().Seed(5);
  std::vector<int> fromA, fromB;
  for (int i = 0; i < 10; ++i) fromA.push_back(a.random().Range(0, 1000));
  for (int i = 0; i < 10; ++i) fromB.push_back(b.random().Range(0, 1000));
  EXPECT_EQ(fromA, fromB) << "draws from one world leave the other's stream alone";
  Random alone(5);
  for (int v : fromA) EXPECT_EQ(alone.Range(0, 1000), v);
  EXPECT_EQ(World().random().CurrentSeed(), Random::kDefaultSeed);
}

TEST(WorldStateTest, ClassEventsAreHeardInTheirOwnWorldOnlyAndANewWorldHasNone) {
  std::vector<std::string> heardInA, heardInB;
  {
    World a, b;
    const int token = 0;
    Pinger::OnPing.In(a).Add(&token, [&](Pinger& p) { heardInA.push_back(p.name); });
    Pinger::OnPing.In(b).Add(&token, [&](Pinger& p) { heardInB.push_back(p.name); });
    AddPinger(a, "a1");
    AddPinger(b, "b1");
    AddPinger(a, "a2");
    a.Step(1.0f / 60);
    b.Step(1.0f / 60);
    EXPECT_EQ(Pinger::OnPing.In(a).Count(), 1u);
    EXPECT_EQ(Pinger::OnPing.In(b).Count(), 1u);
  }
  EXPECT_EQ(heardInA, (std::vector<std::string>{"a1", "a2"}));
  EXPECT_EQ(heardInB, (std::vector<std::string>{"b1"}));
  World fresh;
  EXPECT_EQ(Pinger::OnPing.In(fresh).Count(), 0u) << "the handlers left with their world";
}

TEST(WorldStateTest, TablesOfAWorldAreItsOwn) {
  static const int key = 0;
  World a, b;
  a.Local<std::vector<int>>(&key).push_back(1);
  EXPECT_EQ(a.Local<std::vector<int>>(&key), std::vector<int>{1});
  EXPECT_TRUE(b.Local<std::vector<int>>(&key).empty());
}

TEST(WorldStateTest, AWorldsLogKeepsWhatItsGameWroteAndOtherLinesGoToTheThreadsSink) {
  Log::Clear();  // this thread's default sink: no world runs and no scope is open here
  World a, b;
  AddPinger(a, "a");
  AddPinger(b, "b");
  a.Step(1.0f / 60);
  b.Step(1.0f / 60);
  a.Step(1.0f / 60);
  Log::Info("between frames");
  a.LoadScene("no such scene");
  EXPECT_EQ(a.log().Lines(), (std::vector<std::string>{"a 1", "a 2", "Unknown scene: no such scene"}));
  EXPECT_EQ(b.log().Lines(), (std::vector<std::string>{"b 1"}));
  EXPECT_EQ(Log::Lines(), (std::vector<std::string>{"between frames"}));

  LogSink mine;
  {
    LogScope outer(mine);
    Log::Info("in my sink");
    {
      LogScope inner(a.log());
      Log::Info("in a's");
    }
    b.Step(1.0f / 60);  // b's frame writes to b's log, then my sink is current again
    Log::Info("mine again");
  }
  EXPECT_EQ(mine.Lines(), (std::vector<std::string>{"in my sink", "mine again"}));
  EXPECT_EQ(a.log().Lines().back(), "in a's");
  EXPECT_EQ(b.log().Lines().back(), "b 2");
  EXPECT_EQ(Log::Lines(), (std::vector<std::string>{"between frames"}));
}

TEST(WorldStateTest, EveryThreadHasADefaultSinkOfItsOwn) {
  auto write = [](const std::string& tag, std::vector<std::string>& seen) {
    for (int i = 0; i < 500; ++i) Log::Info(tag + std::to_string(i));
    seen = Log::Lines();
  };
  std::vector<std::string> first, second;
  std::thread t1(write, "first ", std::ref(first));
  std::thread t2(write, "second ", std::ref(second));
  t1.join();
  t2.join();
  ASSERT_EQ(first.size(), 500u);
  ASSERT_EQ(second.size(), 500u);
  for (int i = 0; i < 500; ++i) {
    EXPECT_EQ(first[static_cast<size_t>(i)], "first " + std::to_string(i));
    EXPECT_EQ(second[static_cast<size_t>(i)], "second " + std::to_string(i));
  }
}

// Routines wait by their own world's clock: two worlds stepped at different rates on two
// threads at once wake their routines in the frames they wake in alone.
std::vector<uint64_t> Sleep(float dt, int frames) {
  World world;
  Sleeper& s = world.CreateObject("sleeper").AddComponent<Sleeper>();
  for (int i = 0; i < frames; ++i) world.Step(dt);
  return s.wakes;
}

TEST(WorldStateTest, RoutinesOnTwoThreadsWaitByTheClockOfTheirOwnWorld) {
  constexpr int kFrames = 100000;
  const std::vector<uint64_t> slowAlone = Sleep(1.0f / 30, kFrames);
  const std::vector<uint64_t> fastAlone = Sleep(1.0f / 240, kFrames);
  ASSERT_NE(slowAlone, fastAlone);
  for (int round = 0; round < 3; ++round) {
    std::vector<uint64_t> slow, fast;
    std::thread t1([&] { slow = Sleep(1.0f / 30, kFrames); });
    std::thread t2([&] { fast = Sleep(1.0f / 240, kFrames); });
    t1.join();
    t2.join();
    EXPECT_EQ(slow, slowAlone) << "round " << round;
    EXPECT_EQ(fast, fastAlone) << "round " << round;
  }
}

}  // namespace
}  // namespace sundae::test
