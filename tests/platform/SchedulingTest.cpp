// Multicast callbacks, timed calls by name, waiting routines and the seeded random generator.
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "platform/Event.h"
#include "platform/Random.h"

namespace sundae::test {
namespace {

// Exercises work that is deferred or repeated: event callbacks, named timed calls, coroutines and
// seeded random draws. The components write log entries stamped with the world's frame number, so
// comparing a log checks both the order and the frame in which something ran. Fixture tests
// schedule work first and then advance the world with Frames, at 60 frames a second.
struct Listener {
  std::vector<int> got;
  void On(int v) { got.push_back(v); }
  void Other(int v) { got.push_back(-v); }
};

TEST(EventTest, DuplicatesRunTwiceAndRemoveTakesOne) {
  Event<int> e;
  Listener l;
  e.Raise(1);  // no subscriber: nothing happens
  e.Add(&l, &Listener::On);
  e.Add(&l, &Listener::On);
  e.Add(&l, &Listener::Other);
  e.Raise(2);
  EXPECT_EQ(l.got, (std::vector<int>{2, 2, -2}));
  // One of the two equal subscriptions goes and the other stays, so the next raise with 3 gives 3
  // from On and -3 from Other.
  e.Remove(&l, &Listener::On);
  l.got.clear();
  e.Raise(3);
  EXPECT_EQ(l.got, (std::vector<int>{3, -3}));
  e.Remove(&l, &Listener::Other);
  e.Remove(&l, &Listener::Other);  // removing what is not there is harmless
  EXPECT_EQ(e.Count(), 1u);
}

TEST(EventTest, ChangesDuringARaiseApplyFromTheNextRaise) {
  Event<> e;
  std::vector<std::string> log;
  int token1 = 0, token2 = 0;
  // Subscriptions are keyed by the address of a token. This callback edits the list while it is
  // being run: "second" still follows in the same raise, "added" waits for the next one, and
  // "first" is gone by then.
  e.Add(&token1, [&] {
    log.push_back("first");
    e.Add(&token2, [&] { log.push_back("added"); });
    e.Remove(&token1);
  });
  e.Add(&token2, [&] { log.push_back("second"); });
  e.Raise();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
  log.clear();
  e.Raise();
  EXPECT_EQ(log, (std::vector<std::string>{"second", "added"}));
}

class Caller : public Component {
 public:
  std::vector<std::string> log;
  void Schedule(const std::string& name, float t) {
    // The name is captured by copy because the parameter refers to a temporary string that is gone
    // long before the call runs.
    Invoke(name, t, [this, name] { log.push_back(name + "@" + std::to_string(world().frameCount())); });
  }
};

class TimedCallTest : public WorldTest {
 protected:
  // The initializer uses the world of the base fixture, which is constructed before the members of
  // this class.
  Caller& caller = world.CreateObject("caller").AddComponent<Caller>();
};

TEST_F(TimedCallTest, RunsOnFirstFrameWhoseTimeReachedIt) {
  caller.Schedule("A", 0.1f);  // 6 frames at 1/60 s
  caller.Schedule("A", 0.1f);  // several pending calls of one name each run
  Frames(10);
  EXPECT_EQ(caller.log, (std::vector<std::string>{"A@6", "A@6"}));
}

TEST_F(TimedCallTest, CancelByNameRemovesEveryPendingCallOfThatName) {
  caller.Schedule("A", 0.1f);
  caller.Schedule("A", 0.2f);
  caller.Schedule("B", 0.1f);
  EXPECT_TRUE(caller.IsInvoking("A"));
  caller.CancelInvoke("A");
  EXPECT_FALSE(caller.IsInvoking("A"));
  Frames(20);
  EXPECT_EQ(caller.log, (std::vector<std::string>{"B@6"}));
}

TEST_F(TimedCallTest, CallOfDestroyedComponentNeverRuns) {
  Ref<Caller> held = caller.Self<Caller>();  // keeps the fields readable after destruction
  caller.Schedule("A", 0.1f);
  world.Destroy(caller.gameObject());
  Frames(10);
  EXPECT_TRUE(held->log.empty());
}

class Walker : public Component {
 public:
  std::vector<std::string> log;
  void Mark(const std::string& what) { log.push_back(what + "@" + std::to_string(world().frameCount())); }
  Routine Seconds(float s) {
    Mark("begin");
    co_await WaitSeconds(s);
    Mark("after");
  }
  Routine Frames() {
    Mark("begin");
    co_await NextFrame();
    Mark("next");
    co_await EndOfFrame();
    Mark("end");
  }
  // This routine has no end of its own, so it runs until it is stopped by handle or its object is
  // deactivated or destroyed.
  Routine Forever() {
    for (;;) {
      Mark("tick");
      co_await NextFrame();
    }
  }
  // The handle is taken by value so that it lives in the coroutine's own frame across the
  // suspension.
  Routine Outer(RoutineHandle inner) {
    co_await inner;
    Mark("inner-done");
  }

 protected:
  void LateUpdate() override { log.push_back("late@" + std::to_string(world().frameCount())); }
};

class RoutineTest : public WorldTest {
 protected:
  Walker& walker = world.CreateObject("walker").AddComponent<Walker>();
  // Returns the log without the entries that start with the prefix. LateUpdate adds a "late" entry
  // each frame, which would clutter tests that are only about routines. Searching backwards from
  // position 0 can match only at the very start of a string.
  std::vector<std::string> Without(const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& s : walker.log)
      if (s.rfind(prefix, 0) != 0) out.push_back(s);
    return out;
  }
};

TEST_F(RoutineTest, FirstStepRunsInsideStartAndWaitsNeverResumeInTheSameFrame) {
  Frames(1);
  // A wait of zero seconds is already due, yet it resumes in frame 2 and not within the call that
  // started it.
  walker.StartCoroutine(walker.Seconds(0));
  EXPECT_EQ(walker.log.back(), "begin@1");
  Frames(1);
  EXPECT_EQ(Without("late"), (std::vector<std::string>{"begin@1", "after@2"}));
}

TEST_F(RoutineTest, SecondsWaitResumesOnFirstFrameAtOrAfterThatTime) {
  walker.StartCoroutine(walker.Seconds(0.1f));
  Frames(8);
  // 0.1 s is 6 frames at 1/60 s, and the two extra frames show that the routine resumes only once.
  EXPECT_EQ(Without("late"), (std::vector<std::string>{"begin@0", "after@6"}));
}

TEST_F(RoutineTest, NextFrameResumesBeforeLateWorkAndEndOfFrameAfterIt) {
  walker.StartCoroutine(walker.Frames());
  Frames(1);
  // The whole log is compared here, since the "late" entry marks the point between the two kinds
  // of wait.
  EXPECT_EQ(walker.log, (std::vector<std::string>{"begin@0", "next@1", "late@1", "end@1"}));
}

TEST_F(RoutineTest, StopsByHandleAndWhenTheObjectIsDeactivated) {
  auto h = walker.StartCoroutine(walker.Forever());
  Frames(2);
  walker.StopCoroutine(h);
  walker.StopCoroutine(h);  // stopping a stopped routine is harmless
  Frames(2);
  // One tick comes from the start call and one from each of the two frames before the stop, and
  // the two frames after it add nothing.
  EXPECT_EQ(Without("late").size(), 3u);
  EXPECT_FALSE(h.Running());

  walker.log.clear();
  walker.StartCoroutine(walker.Forever());
  walker.gameObject()->SetActive(false);
  // Activating the object again does not bring back the routine that deactivation stopped.
  walker.gameObject()->SetActive(true);
  Frames(2);
  EXPECT_EQ(Without("late").size(), 1u);  // only the first step ran
}

TEST_F(RoutineTest, AwaitingAnotherRoutineResumesWhenItFinishes) {
  auto inner = walker.StartCoroutine(walker.Seconds(0.05f));
  walker.StartCoroutine(walker.Outer(inner));
  Frames(5);
  // 0.05 s is 3 frames, and the outer routine resumes in the very frame in which the inner one
  // finishes.
  EXPECT_EQ(Without("late"), (std::vector<std::string>{"begin@0", "after@3", "inner-done@3"}));
}

TEST_F(RoutineTest, DestroyingTheObjectStopsItsRoutines) {
  auto h = walker.StartCoroutine(walker.Forever());
  world.Destroy(walker.gameObject());
  Frames(3);
  EXPECT_FALSE(h.Running());
}

TEST_F(RoutineTest, SceneReloadWithWaitingRoutinesFreesTheirOwnersSafely) {
  world.RegisterScene("L", [](World& w) {
    auto& wk = w.CreateObject("w").AddComponent<Walker>();
    wk.StartCoroutine(wk.Forever());
    // A routine finished within its first step sits in the list until the next pass.
    wk.StartCoroutine(wk.Seconds(-1));
  });
  // From the second pass on, each load replaces a scene that had started routines of its own,
  // which is the situation under test.
  for (int i = 0; i < 5; ++i) {
    world.LoadSceneImmediately("L");
    Frames(1);
    // Deactivating objects stops routines by owner: this must not touch the freed scene.
    world.FindObjectByName("w")->SetActive(false);
  }
}

TEST(RandomTest, RangesAndRepeatability) {
  Random random;
  random.Seed(7);
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(random.Range(0, 1000));
  bool sawMin = false, sawTop = false;
  // With four possible values, 2000 draws leave practically no chance of missing either end, and
  // the fixed seed makes the outcome the same on each run.
  for (int i = 0; i < 2000; ++i) {
    const int v = random.Range(0, 4);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 4);  // whole-number ranges exclude the upper bound
    sawMin |= v == 0;
    sawTop |= v == 3;
    const float f = random.Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawMin && sawTop);
  // An empty range gives back its bound, although the upper bound is otherwise excluded.
  EXPECT_EQ(random.Range(5, 5), 5);
  // Seeding again must rewind the generator completely, whatever was drawn in between.
  random.Seed(7);
  for (int v : first) EXPECT_EQ(random.Range(0, 1000), v);
}

}  // namespace
}  // namespace sundae::test
