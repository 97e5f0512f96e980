#pragma once
// A headless world stepped at a fixed 1/60 s, for engine and game tests.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Log.h"
#include "platform/World.h"

namespace sundae::test {

class WorldTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 1.0f / 60.0f;
  World world;
  // Whatever the test writes, between frames too, goes to its world's log, which
  // Log::Lines() and Log::Contains() read during the test.
  LogScope logScope{world.log()};
  void Frames(int n, float dt = kStep) {
    for (int i = 0; i < n; ++i) world.Step(dt);
  }
  // Steps until `seconds` of game time have passed.
  void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds / kStep))); }
};

}  // namespace sundae::test
