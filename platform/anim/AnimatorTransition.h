#pragma once
// A move from one state to another. It fires when every condition holds and, with
// `hasExitTime`, once the source state's normalised time has reached `exitTime`.
// `from` names the source state, or "*" for "any state" (tested before the current state's
// own transitions). An any-state transition does not re-enter the state it leads to unless
// `canTransitionToSelf` is set.
#include <string>
#include <vector>

#include "platform/anim/AnimatorCondition.h"

namespace sundae {

class FieldSink;

struct AnimatorTransition {
  static constexpr const char* kAnyState = "*";

  std::string from;
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;
  bool canTransitionToSelf = false;

  void Reflect(FieldSink& f);
};

}  // namespace sundae
