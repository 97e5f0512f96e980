/*
 * Computes a motion's offset at a clip position, from its keyframes if it has any and from a sine
 * wave otherwise.
 */
#include "platform/anim/AnimatorMotion.h"

#include <cmath>

#include "platform/content/FieldSink.h"

namespace sundae {

Vec3 AnimatorMotion::Sample(float t) const {
  // With cycles 2 and phase 0, t = 0.125 gives sin(π/2), the full amplitude.
  if (keys.empty()) return amplitude * std::sin(2.0f * math::kPi * (cycles * t + phase));
  if (t <= keys.front().time) return keys.front().value;
  for (size_t i = 1; i < keys.size(); ++i) {
    const MotionKey& a = keys[i - 1];
    const MotionKey& b = keys[i];
    // Of two keys at 0.5, t = 0.5 takes the first one's value and later positions start from the
    // second, which makes a step.
    if (t <= b.time) {
      const float span = b.time - a.time;
      const float u = span > 0 ? (t - a.time) / span : 1.0f;
      return a.value + (b.value - a.value) * u;
    }
  }
  return keys.back().value;
}

void AnimatorMotion::Reflect(FieldSink& f) {
  f.Field("target", target);
  f.Field("property", property);
  f.Field("keys", keys);
  f.Field("amplitude", amplitude);
  f.Field("cycles", cycles);
  f.Field("phase", phase);
}

}  // namespace sundae
