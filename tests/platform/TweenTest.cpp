// Single tweens: default ease, exact end values, axes, rotation modes, generic values, delay,
// completion, kill and the life of the target object.
#include <cmath>

#include "WorldFixture.h"
#include "platform/Log.h"
#include "platform/tween/Tweens.h"

namespace sundae::test {
namespace {

// Runs the tween service of a headless world frame by frame and checks what it writes to objects
// and plain variables. A test starts tweens through `tweens`, advances time with Frames(count,
// seconds), then compares the target with the value the ease gives at that time. Approximate
// comparison is used in mid-flight, exact comparison for end values that must not drift. The later
// tests follow lifetimes: killed tweens, destroyed targets and reloaded scenes must leave neither
// an active tween nor an object in memory.
class TweenTest : public WorldTest {
 protected:
  Tweens& tweens = world.Service<Tweens>();
  GameObject& Object(const Vec3& position = Vec3(0)) {
    GameObject& o = world.CreateObject("thing");
    o.transform().SetLocalPosition(position);
    return o;
  }
  // Angle in degrees between two rotations.
  static float AngleBetween(const Quat& a, const Quat& b) {
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped. Rounding can push the product just above 1, where acos gives NaN, hence the min
    // below.
    const float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    return 2 * std::acos(std::min(1.0f, d)) * math::kRad2Deg;
  }
};

TEST_F(TweenTest, MoveFollowsOutQuadByDefaultAndLandsExactlyOnItsEnd) {
  GameObject& o = Object();
  tweens.MoveX(o, 0.3f, 1.0f);
  // Out-quad is 1 - (1 - t)², so quarter steps give 0.4375, 0.75, 0.9375 and 1 of the way to 0.3.
  const float expected[] = {0.3f * 0.4375f, 0.3f * 0.75f, 0.3f * 0.9375f, 0.3f};
  for (float x : expected) {
    Frames(1, 0.25f);
    EXPECT_NEAR(o.transform().position().x, x, 1e-6f);
  }
  EXPECT_EQ(o.transform().position().x, 0.3f);  // bit for bit, not nearly
  EXPECT_EQ(tweens.ActiveCount(), 0u);
  Frames(3, 0.25f);  // nothing moves it after the end
  EXPECT_EQ(o.transform().position().x, 0.3f);
}

TEST_F(TweenTest, EachKindLandsExactlyOnItsEndValue) {
  // The parent sits away from the origin, so a local move that wrote world coordinates would end
  // at a different localPosition.
  GameObject& parent = Object(Vec3(1, 2, 3));
  GameObject& o = world.CreateObject("child", &parent.transform());
  o.transform().SetLocalScale(Vec3(1, 1, 1));
  GameObject& other = Object();
  float fov = 60;
  Color colour{1, 1, 1, 1};
  tweens.LocalMove(o, Vec3(0.1f, 2.7f, -0.3f), 0.7f);
  tweens.Scale(o, Vec3(0.1f, 0.2f, 0.3f), 0.9f);
  tweens.Move(other, Vec3(0.7f, -1.3f, 5.725f), 1.1f);
  tweens.To([&] { return fov; }, [&](float v) { fov = v; }, 40.3f, 0.5f);
  tweens.To([&] { return colour; }, [&](const Color& c) { colour = c; }, Color{0.1f, 0.2f, 0.3f, 0.4f}, 0.6f);
  // 80 frames of 1/60 s make about 1.33 s, past the longest duration of 1.1 s, so the differing
  // durations all end between frames and must still land on the given value.
  Frames(80, 1.0f / 60);
  EXPECT_EQ(o.transform().localPosition(), Vec3(0.1f, 2.7f, -0.3f));
  EXPECT_EQ(o.transform().localScale(), Vec3(0.1f, 0.2f, 0.3f));
  EXPECT_EQ(other.transform().position(), Vec3(0.7f, -1.3f, 5.725f));
  EXPECT_EQ(fov, 40.3f);
  EXPECT_EQ(colour, (Color{0.1f, 0.2f, 0.3f, 0.4f}));
}

TEST_F(TweenTest, OneAxisTweenLeavesTheOtherAxesToWhateverElseMovesThem) {
  GameObject& runner = Object(Vec3(0, 0.5f, 10));
  tweens.MoveX(runner, 0.9f, 0.5f);
  tweens.ScaleY(runner, 2.0f, 0.5f);
  for (int i = 0; i < 10; ++i) {
    Vec3 p = runner.transform().position();
    // Another mover writes z between tween steps. If MoveX wrote back a whole position remembered
    // from its start, z would fall back to 10 instead of reaching 10 + 10 * 0.1 = 11.
    runner.transform().SetPosition(Vec3(p.x, p.y, p.z + 0.1f));  // running forward meanwhile
    Frames(1, 0.05f);
  }
  EXPECT_EQ(runner.transform().position().x, 0.9f);
  EXPECT_EQ(runner.transform().position().y, 0.5f);
  EXPECT_NEAR(runner.transform().position().z, 11.0f, 1e-4f);
  EXPECT_EQ(runner.transform().localScale(), Vec3(1, 2, 1));
}

TEST_F(TweenTest, WorldMovesAndRotationsWorkThroughARotatedParent) {
  GameObject& parent = Object(Vec3(5, 0, 0));
  parent.transform().SetLocalEulerAngles(Vec3(0, 90, 0));
  GameObject& child = world.CreateObject("child", &parent.transform());
  tweens.Move(child, Vec3(1, 0, 2), 0.5f);
  // The target is a world rotation. Under a parent turned by 90 degrees, world identity needs a
  // local yaw of -90, which is checked below beside the world value.
  tweens.Rotate(child, Vec3(0, 0, 0), 0.5f);
  Frames(10, 0.1f);
  EXPECT_NEAR(child.transform().position().x, 1.0f, 1e-5f);
  EXPECT_NEAR(child.transform().position().z, 2.0f, 1e-5f);
  EXPECT_LT(AngleBetween(child.transform().rotation(), math::Identity()), 0.01f);
  EXPECT_LT(AngleBetween(child.transform().localRotation(), math::Euler(0, -90, 0)), 0.01f);

  tweens.LocalRotate(child, Vec3(0, 30, 0), 0.5f);
  Frames(10, 0.1f);
  EXPECT_LT(AngleBetween(child.transform().localRotation(), math::Euler(0, 30, 0)), 1e-3f);
}

TEST_F(TweenTest, FastRotationTakesTheShortestWayAndNeverMoreThanATurn) {
  struct Case {
    float from, to;
    float halfway;  // yaw at half time with a linear ease
  };
  // The halfway yaw follows from the shortest difference: 10 to 350 is -20 degrees, so half time
  // is at 0; 810 is the same rotation as 90, so half time is at 45.
  const Case cases[] = {
      {10, 350, 0},       // through 0, not the long way through 180
      {0, 720 + 90, 45},  // two extra turns are dropped
      {350, 10, 0},
      {0, -90, -45},
  };
  for (const Case& c : cases) {
    GameObject& o = Object();
    o.transform().SetEulerAngles(Vec3(0, c.from, 0));
    tweens.Rotate(o, Vec3(0, c.to, 0), 1.0f).SetEase(Ease::Linear);
    float largestTurn = 0;
    for (int i = 0; i < 5; ++i) {
      Frames(1, 0.1f);
      // Half time alone can't expose extra turns: a full sweep from 0 to 810 would be at 405
      // there, which is also 45. Sampled every 0.1 s, that sweep would pass 81 and 162 degrees and
      // break the limit of 90.
      largestTurn = std::max(largestTurn, AngleBetween(o.transform().rotation(), math::Euler(0, c.from, 0)));
    }
    EXPECT_LT(AngleBetween(o.transform().rotation(), math::Euler(0, c.halfway, 0)), 0.01f) << c.from << "->" << c.to;
    EXPECT_LE(largestTurn, 90.01f) << c.from << "->" << c.to;
    Frames(5, 0.1f);
    EXPECT_LT(AngleBetween(o.transform().rotation(), math::Euler(0, c.to, 0)), 1e-3f);
  }
}

TEST_F(TweenTest, EulerRotationTurnsThroughEveryGivenDegree) {
  GameObject& o = Object();
  // Start and end are the same rotation here, so the shortest way would not turn at all. The check
  // at half time, at 180 degrees, is what proves that the full 360 is travelled.
  tweens.Rotate(o, Vec3(0, 360, 0), 1.0f, RotateMode::Euler).SetEase(Ease::Linear);
  Frames(5, 0.1f);
  EXPECT_LT(AngleBetween(o.transform().rotation(), math::Euler(0, 180, 0)), 0.01f);
  Frames(5, 0.1f);
  EXPECT_LT(AngleBetween(o.transform().rotation(), math::Identity()), 1e-3f);
}

TEST_F(TweenTest, AlphaTweenChangesOnlyAlphaAndRunsPastTheShowableRange) {
  Color label{0, 1, 0, 0};
  int done = 0;
  // With the default ease, one frame of 1/60 s is 1/12 of the duration and gives about 0.16 * 255
  // = 41, far above 1. The value must not be clamped to 1 on its way to the setter.
  tweens.ToAlpha([&] { return label; }, [&](const Color& c) { label = c; }, 255.0f, 0.2f).OnComplete([&] { ++done; });
  Frames(1, 1.0f / 60);
  EXPECT_GT(label.a, 1.0f);  // fully opaque on screen after the first frame
  EXPECT_EQ(label.g, 1.0f);
  // The setter receives a whole colour, so red survives only if the tween takes the current colour
  // at each step and replaces just its alpha.
  label.r = 0.5f;  // another writer meanwhile: kept
  Frames(20, 1.0f / 60);
  EXPECT_EQ(label.a, 255.0f);
  EXPECT_EQ(label.r, 0.5f);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenTheTweenStarts) {
  GameObject& o = Object(Vec3(0, 1, 0));
  tweens.LocalMoveY(o, 2.0f, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
  o.transform().SetLocalPosition(Vec3(0, 1.5f, 0));  // moved after creation, before the start
  Frames(1, 0.25f);
  EXPECT_EQ(o.transform().localPosition().y, 1.5f);
  o.transform().SetLocalPosition(Vec3(0, 1.2f, 0));  // moved again during the delay
  // The second quarter second uses up the 0.5 s delay exactly. The tween may start, but with no
  // time left over it must not move the object.
  Frames(1, 0.25f);
  EXPECT_EQ(o.transform().localPosition().y, 1.2f);  // delay just over, no time left for it
  Frames(1, 0.3f);                                   // the start is 1.2, not 1 or 1.5
  // Linear from 1.2 to 2 over 1 s: after 0.3 s it is at 1.2 + 0.8 * 0.3 = 1.44.
  EXPECT_NEAR(o.transform().localPosition().y, 1.2f + 0.8f * 0.3f, 1e-5f);
  Frames(1, 0.8f);
  EXPECT_EQ(o.transform().localPosition().y, 2.0f);
}

TEST_F(TweenTest, CompletionCallsBackOnceAndATweenStartedThereRunsFromTheNextFrame) {
  GameObject& o = Object();
  int first = 0, second = 0;
  tweens.LocalMoveY(o, 1.0f, 0.1f).OnComplete([&] {
    ++first;
    // Starting a tween inside a callback adds to the service while it is stepping its tweens. The
    // new one is counted as active at once but takes no time from the current frame.
    tweens.ScaleX(o, 3.0f, 0.1f).OnComplete([&] { ++second; });
  });
  Frames(1, 0.1f);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(o.transform().localScale().x, 1.0f);  // not yet stepped
  EXPECT_EQ(tweens.ActiveCount(), 1u);
  Frames(10, 0.1f);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(o.transform().localScale().x, 3.0f);
}

TEST_F(TweenTest, ZeroDurationJumpsToTheEndOnItsFirstFrame) {
  GameObject& o = Object();
  int done = 0;
  // Endless loops of zero length would never use up the frame's time, so the loop setting must not
  // keep this tween alive: it completes once and leaves the active list.
  tweens.LocalMoveZ(o, 4.0f, 0.0f).SetLoops(-1).OnComplete([&] { ++done; });
  Frames(3);
  EXPECT_EQ(o.transform().localPosition().z, 4.0f);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, KillStopsWhereItIsWithoutCompletionAndKillCompleteJumpsToTheEnd) {
  GameObject& a = Object();
  GameObject& b = Object();
  int doneA = 0, doneB = 0;
  Tween ta = tweens.MoveX(a, 1.0f, 1.0f).OnComplete([&] { ++doneA; });
  Tween tb = tweens.MoveX(b, 1.0f, 1.0f).OnComplete([&] { ++doneB; });
  Frames(1, 0.5f);
  const float at = a.transform().position().x;
  ta.Kill();
  // Kill(true) writes the end value and calls OnComplete inside the call itself; the checks below
  // run before another frame.
  tb.Kill(true);
  EXPECT_FALSE(ta.IsActive());
  EXPECT_TRUE(tb.IsComplete());
  EXPECT_EQ(b.transform().position().x, 1.0f);
  EXPECT_EQ(doneB, 1);
  Frames(10, 0.5f);
  EXPECT_EQ(a.transform().position().x, at);
  EXPECT_EQ(doneA, 0);
  EXPECT_EQ(doneB, 1);
  ta.Kill(true);  // killing again, or a finished tween, does nothing
  tb.Kill();
  Tween().Kill();
  EXPECT_EQ(doneA, 0);
  EXPECT_EQ(doneB, 1);
}

TEST_F(TweenTest, KillByObjectEndsOnlyThatObjectsTweens) {
  GameObject& a = Object();
  GameObject& b = Object();
  float fov = 60;
  int completions = 0;
  tweens.MoveX(a, 1.0f, 1.0f).OnComplete([&] { ++completions; });
  tweens.ShakeScale(a, 1.0f, 1.0f);
  // A tween made from a getter and a setter names no object. SetTarget ties it to `a`, which is
  // why Kill(a) counts three: move, shake and this one.
  tweens.To([&] { return fov; }, [&](float v) { fov = v; }, 40.0f, 1.0f).SetTarget(a);
  tweens.MoveX(b, 1.0f, 1.0f);
  Frames(1, 0.1f);
  EXPECT_EQ(tweens.Kill(a), 3);
  EXPECT_EQ(tweens.ActiveCount(), 1u);
  const float fovAtKill = fov;
  // Two seconds are enough for the tween of `b` to finish, so it shows that Kill(a) left it
  // running, while the field of view must stay where it stopped.
  Frames(20, 0.1f);
  EXPECT_EQ(fov, fovAtKill);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(b.transform().position().x, 1.0f);
  EXPECT_EQ(tweens.Kill(a), 0);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweensSilentlyAndItsMemoryIsFreedInTheSameSweep) {
  const size_t before = world.ObjectsInMemory();
  GameObject& o = Object();
  GameObject& timer = Object();
  int done = 0;
  Tween t = tweens.MoveX(o, 1.0f, 1.0f).OnComplete([&] { ++done; });
  Sequence idle = tweens.CreateSequence();
  idle.Append(tweens.ShakePosition(o, 1.0f, 1.0f)).SetLoops(-1, LoopType::Yoyo);
  // Destroyed during the tween pass, after its own tweens have stepped in that frame.
  tweens.ScaleX(timer, 2.0f, 0.6f).OnComplete([&] { world.Destroy(&o); });
  Frames(2, 0.3f);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(idle.IsActive());
  EXPECT_EQ(tweens.ActiveCount(), 0u);
  EXPECT_EQ(world.ObjectsInMemory(), before + 1);  // only the timer: no tween kept the object
  // Runs well past the 1 s at which the move would have completed, to show that its callback stays
  // silent for good.
  Frames(10, 0.3f);
  EXPECT_EQ(done, 0);
}

TEST_F(TweenTest, TweenOfAnObjectDestroyedThisFrameNeitherWritesNorCompletes) {
  GameObject& o = Object();
  // The reference keeps the destroyed object in memory past the sweep, so its fields can still be
  // read to prove that the tween wrote nothing.
  Ref<GameObject> held = o.Self();
  int done = 0;
  tweens.MoveX(o, 1.0f, 0.5f).OnComplete([&] { ++done; });
  world.Destroy(&o);  // marked now, swept at the end of the frame
  Frames(1, 0.5f);    // the frame in which the tween would have completed
  ASSERT_NE(held.Get(), nullptr);
  EXPECT_EQ(held->transform().position().x, 0.0f);
  EXPECT_EQ(held->name(), "thing");  // plain fields stay readable
  EXPECT_EQ(done, 0);
}

TEST_F(TweenTest, TweensEndWithTheSceneThatHoldsTheirTarget) {
  world.RegisterScene("level", [](World& w) {
    GameObject& piece = w.CreateObject("piece");
    Sequence idle = w.Service<Tweens>().CreateSequence();
    idle.Append(w.Service<Tweens>().Scale(piece, 1.2f, 0.5f)).SetLoops(-1, LoopType::Yoyo);
  });
  const size_t before = world.ObjectsInMemory();
  // A tween that outlived its scene would add to the count with each load, up to 20. Its endless
  // loops mean it never ends by itself, so the scene change has to end it.
  for (int level = 0; level < 20; ++level) {
    world.LoadSceneImmediately("level");
    Frames(3);
    EXPECT_EQ(tweens.ActiveCount(), 1u);
  }
  EXPECT_LE(world.ObjectsInMemory(), before + 1);  // only the current scene's piece
}

}  // namespace
}  // namespace sundae::test
