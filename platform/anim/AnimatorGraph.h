#pragma once
// An animator controller with its names resolved to indices, so animators step without string
// lookups. Built from a controller; what could not be resolved is listed in `problems`.
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorParameter.h"
#include "platform/anim/AnimatorState.h"

namespace sundae {

class AnimatorController;
struct AnimatorTransition;

class AnimatorGraph {
 public:
  struct Condition {
    int parameter;
    bool value;
  };
  struct Transition {
    int to;
    std::vector<Condition> conditions;
    bool hasExitTime;
    float exitTime;
    bool canTransitionToSelf;
  };

  explicit AnimatorGraph(const AnimatorController& controller);

  int FindState(std::string_view name) const;
  int FindParameter(std::string_view name) const;

  const std::vector<AnimatorState>& states() const { return states_; }
  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  // Transitions leaving state `index`; any-state transitions are listed apart.
  const std::vector<Transition>& TransitionsFrom(int index) const { return fromState_.at(static_cast<size_t>(index)); }
  const std::vector<Transition>& anyStateTransitions() const { return fromAny_; }
  int defaultState() const { return defaultState_; }  // -1 when there are no states
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  void AddTransition(const AnimatorTransition& t, size_t index);

  std::vector<AnimatorState> states_;
  std::vector<AnimatorParameter> parameters_;
  std::vector<std::vector<Transition>> fromState_;
  std::vector<Transition> fromAny_;
  int defaultState_ = -1;
  std::vector<std::string> problems_;
};

}  // namespace sundae
