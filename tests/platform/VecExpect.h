#pragma once
// Compares two vectors component by component within a tolerance, naming the component that
// differs.
#include <gtest/gtest.h>

#include "platform/Math.h"

namespace sundae::test {

inline void ExpectNear(const Vec3& got, const Vec3& want, float eps = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.z, want.z, eps);
}

}  // namespace sundae::test
