#pragma once
// One state of an animator controller: a clip of `length` seconds played at `speed`, looping
// or not, with the motions it drives.
#include <string>
#include <vector>

#include "platform/anim/AnimatorMotion.h"

namespace sundae {

class FieldSink;

struct AnimatorState {
  std::string name;
  float length = 1.0f;
  bool loop = true;
  float speed = 1.0f;
  std::vector<AnimatorMotion> motions;

  void Reflect(FieldSink& f);
};

}  // namespace sundae
