#pragma once
// A designer-set burst of a ParticleEmitter: `count` particles at `time` seconds into each
// emission cycle.
#include "platform/content/FieldSink.h"

namespace sundae {

struct ParticleBurst {
  float time = 0;
  int count = 1;

  void Reflect(FieldSink& f) {
    f.Field("time", time);
    f.Field("count", count, FieldSink::Range<int>{0, 10000});
  }
};

}  // namespace sundae
