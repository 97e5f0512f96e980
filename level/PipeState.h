#pragma once
// The moving pipe (nozzle or arm) of a station: it climbs by a step for every collected scoop
// or fruit and drops by a step for every lost piece, approaching its target a little every
// frame once the first stack event has come. It never aims below where it rested before the
// first stack event: that is its height over an empty runner, and since climbs are counted
// from where the moving pipe is, they add up to less than the drops, so a pipe allowed lower
// would sink a little with every crash, at last under the track (a powder shaker there drops
// its grains beneath the floor, where they fall for ever and never reach the stack).
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace sundae {

struct PipeState {
  static constexpr float kSettleDistance = 0.1f;  // closer than this, the pipe stays put
  static constexpr float kFollowRate = 5.0f;      // interpolation factor per second

  Ref<GameObject> m_pipe;
  bool m_canIncreaseHeight = false;
  Vec3 m_targetHeightPos{0, 0, 0};
  bool m_restKnown = false;
  float m_restValue = 0;  // the pipe's local value on the axis before the first stack event

  // New target: the pipe's current local value on `axis` moved by `delta` (never below the
  // rest value), the other two components 0. Taken from where the pipe is, not from the
  // previous target.
  void Retarget(int axis, float delta);
  // One frame of following (from the station's Update).
  void Follow(float deltaTime);
};

}  // namespace sundae
