#pragma once
// A simple motion a state plays on one object of the animator's tree, so content moves without
// hand-made animation: a walk bob, a happy jump, a machine arm moving down.
//
// The motion yields an offset at the clip position t (0 to 1):
//   - with `keys`: linear interpolation between the keyframes (held flat before the first and
//     after the last);
//   - without keys: a wave, amplitude * sin(2π (cycles * t + phase)).
// The offset is added to the target's own local pose: a position offset, a rotation offset in
// Euler degrees, or a scale offset added to the local scale. Because only the change of offset
// is applied each frame, tweens and game code can move the same object at the same time.
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/anim/MotionKey.h"

namespace sundae {

class FieldSink;

// Which local value a motion offsets. Written in content as its number.
enum class MotionProperty { Position = 0, Rotation = 1, Scale = 2 };

struct AnimatorMotion {
  std::string target;  // path of a descendant ("Body/Head"); empty: the animator's own object
  MotionProperty property = MotionProperty::Position;
  std::vector<MotionKey> keys;
  Vec3 amplitude{0, 0, 0};
  float cycles = 1.0f;
  float phase = 0.0f;

  // The offset at clip position t (0 to 1).
  Vec3 Sample(float t) const;
  void Reflect(FieldSink& f);
};

}  // namespace sundae
