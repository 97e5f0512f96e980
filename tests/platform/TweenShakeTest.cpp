// Position and scale shakes: back exactly to the start, offsets, fading, randomness,
// snapping, and repeatable randomness.
#include <cmath>
#include <vector>

#include "WorldFixture.h"
#include "platform/Random.h"
#include "platform/tween/Tweens.h"

namespace sundae::test {
namespace {

// Runs shakes of position and scale and samples the transform while they play. Most of the checks
// look at the offset from the start value, so OffsetsOf steps the world exactly from one shake
// point to the next and collects those offsets. The remaining tests step at 60 frames a second and
// look at the displayed values, the exact return to the start and the random source.
class TweenShakeTest : public WorldTest {
 protected:
  Tweens& tweens = world.Service<Tweens>();
  GameObject& o = world.CreateObject("panel");

  // Steps a 1 s shake with `vibrato` offsets through the time slices between its points and
  // returns the offset from `start` at each of them.
  std::vector<Vec3> OffsetsOf(const Vec3& start, int vibrato, bool scale) {
    // The shake begins and ends at the start value, so n offsets divide it into n + 1 slices. With
    // 4 offsets in 1 s the points lie at 0.2, 0.4, 0.6 and 0.8 s. The last slice is left unplayed,
    // and a caller who needs the shake finished must step it.
    const int slices = vibrato + 1;
    std::vector<Vec3> out;
    for (int i = 0; i < vibrato; ++i) {
      Frames(1, 1.0f / static_cast<float>(slices));
      out.push_back((scale ? o.transform().localScale() : o.transform().localPosition()) - start);
    }
    return out;
  }
};

TEST_F(TweenShakeTest, ShakeReturnsExactlyToItsStartValue) {
  struct Case {
    float duration;
    int vibrato;
    bool fade;
    bool snap;
  };
  // The edge cases are a single vibration and none at all; even with zero the panel is expected to
  // move.
  const Case cases[] = {{0.5f, 1, true, false},
                        {0.3f, 10, true, false},
                        {0.1f, 10, false, false},
                        {0.7f, 13, false, true},
                        {0.5f, 0, true, false}};
  for (const Case& c : cases) {
    const Vec3 position(0.3f, -1.7f, 2.05f), scale(1.25f, 0.8f, 1);
    o.transform().SetLocalPosition(position);
    o.transform().SetLocalScale(scale);
    int done = 0;
    tweens.ShakePosition(o, c.duration, 0.5f, c.vibrato, 90, c.snap, c.fade).OnComplete([&] { ++done; });
    tweens.ShakeScale(o, c.duration, Vec3(1, 2, 0), c.vibrato, 90, c.fade);
    bool moved = false;
    // 50 frames are about 0.83 s, longer than the longest case of 0.7 s, so each shake is over
    // before the checks.
    for (int i = 0; i < 50; ++i) {
      Frames(1, 1.0f / 60);
      moved = moved || o.transform().localPosition() != position;
    }
    EXPECT_TRUE(moved) << c.duration << " s, " << c.vibrato << " vibrations";
    // Equality is exact because even a tiny remainder would let a panel drift when it is shaken
    // repeatedly.
    EXPECT_EQ(o.transform().localPosition(), position);
    EXPECT_EQ(o.transform().localScale(), scale);
    EXPECT_EQ(done, 1);
  }
}

TEST_F(TweenShakeTest, OffsetsHaveTheStrengthAndFadeLinearlyToNothing) {
  const int n = 4;  // 4 vibrations over 1 s: 4 offsets, 5 equal slices
  // The slice length in OffsetsOf holds only if the shake really makes this many offsets, so the
  // test stops here if it does not.
  ASSERT_EQ(ShakeTween::OffsetCount(1.0f, n), n);
  tweens.ShakePosition(o, 1.0f, 2.0f, n, 90, false, true);
  const std::vector<Vec3> faded = OffsetsOf(Vec3(0), n, false);
  // With strength 2 and 4 offsets the expected lengths are 2, 1.5, 1 and 0.5.
  for (int i = 0; i < n; ++i)
    EXPECT_NEAR(glm::length(faded[static_cast<size_t>(i)]), 2.0f * static_cast<float>(n - i) / n, 1e-4f) << i;
  // This plays the fifth slice, in which the panel returns to its start.
  Frames(1, 0.2f);
  EXPECT_EQ(o.transform().localPosition(), Vec3(0));

  tweens.ShakeScale(o, 1.0f, 0.5f, n, 90, false);
  const std::vector<Vec3> steady = OffsetsOf(Vec3(1), n, true);
  for (const Vec3& off : steady) EXPECT_NEAR(glm::length(off), 0.5f, 1e-4f);
}

TEST_F(TweenShakeTest, PerAxisStrengthScalesEachAxis) {
  tweens.ShakePosition(o, 1.0f, Vec3(0, 3, 0), 3, 90, false, false);
  for (const Vec3& off : OffsetsOf(Vec3(0), 3, false)) {
    EXPECT_EQ(off.x, 0.0f);
    EXPECT_EQ(off.z, 0.0f);
    EXPECT_LE(std::fabs(off.y), 3.0f + 1e-5f);
  }
}

TEST_F(TweenShakeTest, EachDirectionStaysWithinTheRandomnessOfThePreviousOnesOpposite) {
  for (float randomness : {0.0f, 30.0f, 90.0f}) {
    tweens.ShakePosition(o, 1.0f, 1.0f, 9, randomness, false, false);
    const std::vector<Vec3> offs = OffsetsOf(Vec3(0), 9, false);
    // Nine offsets make ten slices of 0.1 s; playing the last one lets the next shake start from
    // rest at zero.
    Frames(1, 0.1f);
    for (size_t i = 1; i < offs.size(); ++i) {
      // The cosine is taken against the reverse of the previous offset. Randomness 0 demands 1, a
      // straight reversal, while 90 allows anything down to 0, a right angle.
      const float cosine = glm::dot(glm::normalize(offs[i]), -glm::normalize(offs[i - 1]));
      EXPECT_GE(cosine, std::cos(randomness * math::kDeg2Rad) - 1e-4f) << randomness << " at " << i;
    }
  }
}

TEST_F(TweenShakeTest, SnappingShowsWholeUnitsOnly) {
  o.transform().SetLocalPosition(Vec3(100.25f, 40, 0));
  tweens.ShakePosition(o, 1.0f, 5.0f, 10, 90, true, false);
  // 59 frames stop just short of 1 s, because the end brings back the fractional start value,
  // which is not a whole number.
  for (int i = 0; i < 59; ++i) {
    Frames(1, 1.0f / 60);
    const Vec3 p = o.transform().localPosition();
    EXPECT_EQ(p, glm::round(p)) << "frame " << i;
  }
  Frames(2, 1.0f / 60);
  EXPECT_EQ(o.transform().localPosition(), Vec3(100.25f, 40, 0));  // the start, not its rounding
}

TEST_F(TweenShakeTest, TheSameSeedShakesTheSameWayAndLeavesTheGamesDrawsAlone) {
  auto run = [](uint64_t seed, float& nextDraw) {
    // Each run has a world of its own, so the seed is the only thing that differs between them.
    World w;
    w.random().Seed(seed);
    GameObject& panel = w.CreateObject("panel");
    w.Service<Tweens>().ShakeScale(panel, 0.5f, 1.0f, 10, 90);
    std::vector<Vec3> path;
    // 20 frames are a third of a second, so the whole path is recorded while the 0.5 s shake is
    // still playing.
    for (int i = 0; i < 20; ++i) {
      w.Step(1.0f / 60);
      path.push_back(panel.transform().localScale());
    }
    nextDraw = w.random().Value();
    return path;
  };
  float a = 0, b = 0, c = 0;
  const auto first = run(7, a);
  const auto second = run(7, b);
  const auto other = run(8, c);
  EXPECT_EQ(first, second);
  EXPECT_NE(first, other);
  // A new generator with the same seed gives the first value of the series, so a single draw by
  // the shake would have shifted the comparison.
  Random fresh(7);
  EXPECT_EQ(a, fresh.Value());  // the shake took no draw from the game's generator
}

}  // namespace
}  // namespace sundae::test
