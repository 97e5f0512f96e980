// The ease table: known values of the curves, pinned ends, names.
#include <gtest/gtest.h>

#include "platform/tween/Ease.h"

namespace sundae::test {
namespace {

// Checks the easing functions by value at chosen points, then walks the whole enum for the
// properties all curves share. Those are exact ends, clamped progress and a name that converts
// back to the same curve.
struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

TEST(TweenEaseTest, CurvesGiveTheirKnownValues) {
  // In and Out forms mirror each other: InBounce at 0.5 is 1 - 0.765625 = 0.234375. InOutQuad at
  // 0.25 is 2 * 0.25^2 = 0.125, and at 0.75 its mirror, 0.875.
  const EaseCase cases[] = {
      {Ease::Linear, 0.3f, 0.3f},          {Ease::OutQuad, 0.25f, 0.4375f},  // 1 - (1 - t)^2
      {Ease::OutQuad, 0.5f, 0.75f},        {Ease::OutQuad, 0.75f, 0.9375f},
      {Ease::InQuad, 0.5f, 0.25f},         {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},    {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InSine, 0.5f, 0.29289322f},   {Ease::OutSine, 0.5f, 0.70710678f},
      {Ease::InOutSine, 0.5f, 0.5f},       {Ease::InBack, 0.5f, -0.0876975f},  // dips below the start first
      {Ease::OutBack, 0.5f, 1.0876975f},                                       // overshoots the end
      {Ease::InOutBack, 0.5f, 0.5f},       {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::InElastic, 0.5f, -0.015625f}, {Ease::InOutElastic, 0.5f, 0.5f},
      {Ease::OutBounce, 0.5f, 0.765625f},  {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::InOutBounce, 0.5f, 0.5f},
  };
  for (const EaseCase& c : cases)
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " at " << c.t;
}

TEST(TweenEaseTest, EveryCurveStartsAtZeroAndEndsExactlyAtOneAndKnowsItsName) {
  // The loop relies on the enum counting up from 0 without gaps and on InOutBounce being last; a
  // curve added after it would go untested.
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
    const Ease e = static_cast<Ease>(i);
    // The ends are compared exactly, without a tolerance, because tweens must land on their target
    // value.
    EXPECT_EQ(EaseValue(e, 0.0f), 0.0f) << EaseName(e);
    EXPECT_EQ(EaseValue(e, 1.0f), 1.0f) << EaseName(e);
    EXPECT_EQ(EaseValue(e, -2.0f), 0.0f) << EaseName(e);  // progress is clamped
    EXPECT_EQ(EaseValue(e, 3.0f), 1.0f) << EaseName(e);
    Ease back = Ease::Linear;
    ASSERT_TRUE(EaseFromName(EaseName(e), back));
    EXPECT_EQ(back, e);
  }
  Ease unused;
  EXPECT_FALSE(EaseFromName("OutQuadratic", unused));
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

}  // namespace
}  // namespace sundae::test
