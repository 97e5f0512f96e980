// Sequences: exact chaining with the leftover time carried, joins, inserts, intervals,
// callbacks, endless back-and-forth loops, and what cannot be placed in a sequence.
#include "WorldFixture.h"
#include "platform/Log.h"
#include "platform/tween/Tweens.h"

namespace sundae::test {
namespace {

// Builds sequences from tweens, steps the world by chosen amounts of time and compares the
// object's transform and the recorded callbacks with the timeline worked out by hand. Parts are
// placed by Append, Join and Insert before the first step, since a sequence that has started
// accepts no more. Step sizes are picked so that a frame lands on a boundary or jumps across one.
// Endings are covered too: completion, Kill and the loss of a target.
class TweenSequenceTest : public WorldTest {
 protected:
  Tweens& tweens = world.Service<Tweens>();
  GameObject& o = world.CreateObject("piece");
  Vec3 pos() const { return o.transform().localPosition(); }
};

TEST_F(TweenSequenceTest, ChainedTweensCarryTheLeftoverTimeAndLandOnExactValues) {
  o.transform().SetLocalPosition(Vec3(0, 1, 0));
  int done = 0;
  Sequence s = tweens.CreateSequence();
  s.Append(tweens.LocalMoveX(o, 0.7f, 1.0f)).Append(tweens.LocalMoveY(o, 2.3f, 1.0f)).OnComplete([&] { ++done; });
  Frames(4, 0.3f);  // 1.2 s: the first is done, the second has had 0.2 s
  EXPECT_EQ(pos().x, 0.7f);
  // y runs from 1 to 2.3, a span of 1.3, and no ease was set, so the default OutQuad applies.
  EXPECT_NEAR(pos().y, 1 + 1.3f * EaseValue(Ease::OutQuad, 0.2f), 1e-5f);
  Frames(3, 0.3f);  // 2.1 s
  // The comparison is exact: both parts must end on their given targets, not on a sum of steps.
  EXPECT_EQ(pos(), Vec3(0.7f, 2.3f, 0));
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(s.IsActive());
  Frames(5, 0.3f);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenSequenceTest, ALaterTweenOnTheSamePropertyStartsFromWhereTheEarlierOneEnded) {
  Sequence s = tweens.CreateSequence();
  s.Append(tweens.LocalMoveX(o, 1.0f, 0.5f).SetEase(Ease::Linear));
  s.Append(tweens.LocalMoveX(o, 3.0f, 0.5f).SetEase(Ease::Linear));
  Frames(1, 0.75f);  // one big step across the boundary
  // The first tween ends at x = 1 after 0.5 s, and the remaining 0.25 s is half of the way from 1
  // to 3, giving 2. Had the second tween taken its start when it was created, at x = 0, this would
  // be 1.5.
  EXPECT_NEAR(pos().x, 2.0f, 1e-5f);
  Frames(1, 0.25f);
  EXPECT_EQ(pos().x, 3.0f);
}

TEST_F(TweenSequenceTest, JoinInsertIntervalAndCallbacksHappenAtTheirTimes) {
  std::vector<std::string> events;
  Sequence s = tweens.CreateSequence();
  s.Append(tweens.LocalMoveX(o, 1.0f, 1.0f).OnComplete([&] { events.push_back("x done"); }));
  // Join starts y together with the x tween at 0 s, and being shorter it does not lengthen the
  // sequence.
  s.Join(tweens.LocalMoveY(o, 2.0f, 0.5f).OnComplete([&] { events.push_back("y done"); }));
  s.Insert(0.25f, tweens.LocalMoveZ(o, 3.0f, 0.25f));
  s.InsertCallback(0.6f, [&] { events.push_back("at 0.6"); });
  // The interval follows the x tween, from 1.0 to 1.5 s, so the callback appended next falls at
  // 1.5 s.
  s.AppendInterval(0.5f);
  s.AppendCallback([&] { events.push_back("at 1.5"); });
  s.OnComplete([&] { events.push_back("sequence done"); });
  EXPECT_FLOAT_EQ(s.Duration(), 1.5f);

  Frames(1, 0.2f);
  EXPECT_EQ(pos().z, 0.0f);  // the insert has not started
  Frames(2, 0.2f);           // 0.6 s
  EXPECT_EQ(pos().y, 2.0f);
  EXPECT_EQ(pos().z, 3.0f);
  EXPECT_GT(pos().x, 0.0f);
  EXPECT_LT(pos().x, 1.0f);
  // Both events fall within the third step, at 0.5 s and 0.6 s, and must come out in timeline
  // order.
  EXPECT_EQ(events, (std::vector<std::string>{"y done", "at 0.6"}));
  Frames(2, 0.2f);  // 1.0 s
  EXPECT_EQ(pos(), Vec3(1, 2, 3));
  Frames(2, 0.2f);  // 1.4 s: the interval
  // The third event is "x done" from 1.0 s; the callback after the interval is still to come.
  EXPECT_EQ(events.size(), 3u);
  Frames(1, 0.2f);
  EXPECT_EQ(events, (std::vector<std::string>{"y done", "at 0.6", "x done", "at 1.5", "sequence done"}));
}

TEST_F(TweenSequenceTest, EndlessYoyoGoesBackAndForthBetweenTheStartAndTheEnd) {
  // A scoop on the track pulses between its scale and 1.2, 0.5 s each way.
  Sequence s = tweens.CreateSequence();
  s.Append(tweens.Scale(o, 1.2f, 0.5f)).SetLoops(-1, LoopType::Yoyo);
  int completions = 0;
  s.OnComplete([&] { ++completions; });
  // 0.125 is a power of two, so adding it up brings no rounding error even over 800 steps.
  const float step = 0.125f;  // lands on the turning points exactly
  float lowest = 10, highest = 0;
  for (int i = 1; i <= 800; ++i) {  // 100 s
    Frames(1, step);
    const float x = o.transform().localScale().x;
    lowest = std::min(lowest, x);
    highest = std::max(highest, x);
    // One way takes 4 steps and a round trip 8, so step 4 of each round is the top and step 8 the
    // bottom.
    if (i % 8 == 4) {
      EXPECT_EQ(x, 1.2f) << "at " << i * step << " s";
    } else if (i % 8 == 0) {
      EXPECT_EQ(x, 1.0f) << "at " << i * step << " s";
    }
  }
  EXPECT_EQ(lowest, 1.0f);
  EXPECT_EQ(highest, 1.2f);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(s.IsActive());
  EXPECT_EQ(tweens.ActiveCount(), 1u);

  Frames(1, step);  // on the way up again
  // The scale is caught between its two ends, so the check after Kill would notice a jump to
  // either of them.
  const Vec3 at = o.transform().localScale();
  s.Kill();
  Frames(10, step);
  EXPECT_EQ(o.transform().localScale(), at);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenSequenceTest, YoyoTweenOnItsOwnPlaysTheEaseMirrored) {
  // A fruit's slot bobs 0.1 up along its up axis and back.
  o.transform().SetLocalPosition(Vec3(0, 1, 0));
  // The returned handle is dropped, and the tween plays on without it.
  tweens.LocalMoveY(o, 1.1f, 0.5f).SetLoops(-1, LoopType::Yoyo);
  Frames(3, 0.125f);
  const float at375 = pos().y;
  EXPECT_NEAR(at375, 1 + 0.1f * EaseValue(Ease::OutQuad, 0.75f), 1e-6f);
  Frames(2, 0.125f);  // 0.625 s on the way back shows what 0.375 s showed on the way up
  // At 0.75 the ease gives 0.9375, so y is 1.09375 on both ways. Easing the way back afresh would
  // instead give 1.1 - 0.1 * 0.4375 = 1.05625.
  EXPECT_NEAR(pos().y, at375, 1e-6f);
  Frames(3, 0.125f);
  EXPECT_NEAR(pos().y, 1.0f, 1e-6f);
}

TEST_F(TweenSequenceTest, RestartLoopsPlayEveryCycleFromTheStartWithItsCallbacks) {
  int calls = 0, done = 0;
  Sequence s = tweens.CreateSequence();
  // The callback sits at time 0 of the cycle, so it counts how many cycles have begun.
  s.AppendCallback([&] { ++calls; });
  s.Append(tweens.LocalMoveX(o, 1.0f, 0.5f).SetEase(Ease::Linear));
  s.SetLoops(3).OnComplete([&] { ++done; });
  Frames(1, 0.25f);
  EXPECT_NEAR(pos().x, 0.5f, 1e-6f);
  EXPECT_EQ(calls, 1);
  Frames(2, 0.25f);  // 0.75 s: second cycle, halfway
  EXPECT_NEAR(pos().x, 0.5f, 1e-6f);
  EXPECT_EQ(calls, 2);
  // This step goes from 0.75 s to 1.75 s, across the start of the third cycle at 1.0 s and the end
  // at 1.5 s. The third callback must still run, and completion must come once.
  Frames(1, 1.0f);  // past the end in one step
  EXPECT_EQ(pos().x, 1.0f);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenSequenceTest, SequenceDiesSilentlyWithAnyOfItsTargets) {
  GameObject& slot = world.CreateObject("slot");
  int done = 0;
  Sequence s = tweens.CreateSequence();
  s.Append(tweens.LocalMoveY(slot, 0.1f, 0.5f)).Append(tweens.Scale(o, 2.0f, 0.5f));
  s.SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++done; });
  Frames(2, 0.25f);
  // The slot's own part is over after these 0.5 s and the scale of the other object is next, yet
  // losing the slot ends the whole sequence.
  world.Destroy(&slot);
  Frames(1, 0.25f);
  EXPECT_FALSE(s.IsActive());
  const Vec3 scale = o.transform().localScale();
  Frames(4, 0.25f);
  EXPECT_EQ(o.transform().localScale(), scale);
  EXPECT_EQ(done, 0);
}

TEST_F(TweenSequenceTest, KillByObjectReachesTheSequenceThatDrivesIt) {
  GameObject& other = world.CreateObject("other");
  Sequence s = tweens.CreateSequence();
  s.Append(tweens.Scale(o, 2.0f, 0.5f));
  tweens.Scale(other, 2.0f, 0.5f);
  // The sequence counts as one kill, and the tween on the other object stays active.
  EXPECT_EQ(tweens.Kill(o), 1);
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(tweens.ActiveCount(), 1u);
}

TEST_F(TweenSequenceTest, WhatCannotBePlacedIsRefusedWithAReason) {
  // The log is cleared only here, so each check below depends on its message having a wording of
  // its own.
  Log::Clear();
  Tween running = tweens.LocalMoveX(o, 1.0f, 1.0f);
  // One frame is enough to make the tween count as started, which is why the sequence refuses it.
  Frames(1, 0.1f);
  Sequence s = tweens.CreateSequence();
  s.Append(running);
  EXPECT_TRUE(Log::Contains("already run"));
  EXPECT_TRUE(running.IsActive());  // still free-running

  Sequence inner = tweens.CreateSequence();
  inner.Append(tweens.LocalMoveY(o, 1.0f, 1.0f));
  inner.Append(inner);
  EXPECT_TRUE(Log::Contains("to itself"));
  Tween placed = tweens.ScaleX(o, 2.0f, 1.0f);
  // This gives the tween an owner, so that the next Append, to a different sequence, has a reason
  // to fail.
  inner.Append(placed);
  s.Append(placed);
  EXPECT_TRUE(Log::Contains("already belongs"));
  Sequence().Append(placed);
  EXPECT_TRUE(Log::Contains("handle is empty"));
  s.Append(Tween());
  EXPECT_TRUE(Log::Contains("empty tween handle"));
  s.Append(inner);  // a sequence inside a sequence is fine
  Frames(1, 0.1f);
  s.AppendInterval(1.0f);
  EXPECT_TRUE(Log::Contains("once the sequence has started"));
  Frames(30, 0.1f);
  // x comes from the free-running tween, y and the scale from the nested sequence, so none of the
  // refused calls disturbed what was already in place.
  EXPECT_EQ(pos(), Vec3(1, 1, 0));
  EXPECT_EQ(o.transform().localScale().x, 2.0f);
}

TEST_F(TweenSequenceTest, EndlessTweenInsideASequencePlaysOnce) {
  Log::Clear();
  Sequence s = tweens.CreateSequence();
  s.Append(tweens.LocalMoveX(o, 1.0f, 0.5f).SetLoops(-1, LoopType::Yoyo));
  EXPECT_TRUE(Log::Contains("cannot loop without end"));
  // The endless loop is cut to a single pass of 0.5 s, which gives the sequence a finite length
  // and lets it end at the target.
  EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
  Frames(10, 0.1f);
  EXPECT_EQ(pos().x, 1.0f);
  EXPECT_FALSE(s.IsActive());
}

}  // namespace
}  // namespace sundae::test
