#pragma once
// One test of a transition: the named parameter must hold `value`. For a trigger the test is
// "is set" (value true); firing the transition clears the trigger.
#include <string>

namespace sundae {

class FieldSink;

struct AnimatorCondition {
  std::string parameter;
  bool value = true;

  void Reflect(FieldSink& f);
};

}  // namespace sundae
