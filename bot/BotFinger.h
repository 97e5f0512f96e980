#pragma once
// The autoplay bot's finger: one touch that it puts down, slides sideways and lifts, written
// through the world's touch input exactly as a window backend would write a real finger.
//
// The level steers the runner by the finger's sideways travel in the world (at depth 10 in
// front of the main camera) from one frame to the next, times the runner's steering gain. The
// finger works that backwards: to move the runner by dx it slides to the pixel whose world
// point lies dx / gain beyond the last one, under the camera
// the next frame will use. A finger near the screen's edge is lifted and put down again in
// the middle.
#include "platform/Math.h"

namespace sundae {

class World;

class BotFinger {
 public:
  static constexpr int kFingerId = 0;
  static constexpr float kTouchDepth = 10.0f;

  // Writes this frame's touch so that the runner moves sideways by `runnerDx` next frame.
  void Steer(World& world, float runnerDx, float steeringGain);
  // Lifts the finger if it is down.
  void Lift(World& world);
  bool down() const { return down_; }

 private:
  // The world x under pixel column `px` (at the finger's row) through the main camera.
  static bool WorldX(World& world, float px, float py, float& x);

  bool down_ = false;
  Vec2 pixel_{0, 0};
  float lastWorldX_ = 0;  // where the level last saw the finger in the world
};

}  // namespace sundae
