#pragma once
// One live particle of a ParticleEmitter, in world space.
#include "platform/Math.h"

namespace sundae {

struct Particle {
  Vec3 position{0, 0, 0};
  Vec3 velocity{0, 0, 0};
  float age = 0;       // seconds since it was emitted
  float lifetime = 1;  // it dies when its age reaches this
};

}  // namespace sundae
