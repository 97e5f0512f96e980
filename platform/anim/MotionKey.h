#pragma once
// One keyframe of a state motion: the offset `value` at position `time` (0 to 1) of the clip.
#include "platform/Math.h"

namespace sundae {

class FieldSink;

struct MotionKey {
  float time = 0;
  Vec3 value{0, 0, 0};

  void Reflect(FieldSink& f);
};

}  // namespace sundae
