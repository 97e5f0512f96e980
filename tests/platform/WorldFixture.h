#pragma once
// A headless world stepped at a fixed 1/60 s, for engine and game tests.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/World.h"

namespace sundae::test {

class WorldTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 1.0f / 60.0f;
  World world;
  void Frames(int n, float dt = kStep) {
    for (int i = 0; i < n; ++i) world.Step(dt);
  }
  // Steps until `seconds` of game time have passed.
  void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds / kStep))); }
};

}  // namespace sundae::test
