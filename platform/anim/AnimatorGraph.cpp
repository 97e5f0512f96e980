/*
 * Copies a controller's states and parameters, then turns the names in its transitions into
 * indices into those copies. States and parameters are checked first, because AddTransition looks
 * names up in them. Nothing here throws or logs: each fault becomes a line of text in the problem
 * list, and construction carries on with a replacement value or without the broken transition.
 */
#include "platform/anim/AnimatorGraph.h"

#include <cmath>

#include "platform/anim/AnimatorController.h"

namespace sundae {

AnimatorGraph::AnimatorGraph(const AnimatorController& controller)
    : states_(controller.states), parameters_(controller.parameters), fromState_(controller.states.size()) {
  for (size_t i = 0; i < states_.size(); ++i) {
    // A reference into the graph's own copy, so the length repair below leaves the controller's
    // state untouched.
    AnimatorState& s = states_[i];
    if (s.name.empty()) problems_.push_back("state " + std::to_string(i) + " has no name");
    // The lookup returns the first match. With states Idle, Walk, Idle, index 2 finds 0 and is
    // reported; it stays in the list, but no name leads to it.
    if (FindState(s.name) != static_cast<int>(i)) problems_.push_back("state \"" + s.name + "\" is declared twice");
    // A clip must take time: normalised time divides by the length.
    if (!(s.length > 0) || !std::isfinite(s.length)) {
      // Zero, negative, infinite and NaN lengths all arrive here; NaN does because the comparison
      // is negated.
      problems_.push_back("state \"" + s.name + "\" has length " + std::to_string(s.length) + "; 1 s is used");
      s.length = 1.0f;
    }
    for (const AnimatorMotion& m : s.motions)
      for (size_t k = 1; k < m.keys.size(); ++k)
        if (m.keys[k].time < m.keys[k - 1].time) {
          // One report per motion is enough, and the keys stay in the order they were written.
          problems_.push_back("state \"" + s.name + "\": motion keys of \"" + m.target + "\" are not in time order");
          break;
        }
  }
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (FindParameter(parameters_[i].name) != static_cast<int>(i))
      problems_.push_back("parameter \"" + parameters_[i].name + "\" is declared twice");

  // Without states the default stays at -1, which tells callers there is nothing to play.
  if (!states_.empty()) {
    defaultState_ = controller.defaultState.empty() ? 0 : FindState(controller.defaultState);
    if (defaultState_ < 0) {
      problems_.push_back("default state \"" + controller.defaultState + "\" does not exist; the first state is used");
      defaultState_ = 0;
    }
  }
  for (size_t i = 0; i < controller.transitions.size(); ++i) AddTransition(controller.transitions[i], i);
}

void AnimatorGraph::AddTransition(const AnimatorTransition& t, size_t index) {
  const std::string where = "transition " + std::to_string(index) + " (\"" + t.from + "\" to \"" + t.to + "\")";
  const bool fromAny = t.from == AnimatorTransition::kAnyState;
  // For an any-state source -1 is no error, which is why the check below tests fromAny first.
  const int from = fromAny ? -1 : FindState(t.from);
  const int to = FindState(t.to);
  bool ok = true;
  if (!fromAny && from < 0) {
    problems_.push_back(where + ": no state \"" + t.from + "\"");
    ok = false;
  }
  if (to < 0) {
    problems_.push_back(where + ": no state \"" + t.to + "\"");
    ok = false;
  }
  Transition out{to, {}, t.hasExitTime, t.exitTime, t.canTransitionToSelf};
  for (const AnimatorCondition& c : t.conditions) {
    const int p = FindParameter(c.parameter);
    if (p < 0) {
      problems_.push_back(where + ": no parameter \"" + c.parameter + "\"");
      // Marks the transition as broken but goes on, so that one load reports all its bad
      // conditions.
      ok = false;
      continue;
    }
    if (parameters_[static_cast<size_t>(p)].trigger && !c.value) {
      problems_.push_back(where + ": trigger \"" + c.parameter + "\" can only be tested for being set");
      ok = false;
    }
    out.conditions.push_back({p, c.value});
  }
  // The whole transition is dropped, since keeping it without the broken condition would let it
  // fire too easily.
  if (!ok) return;
  if (fromAny)
    fromAny_.push_back(std::move(out));
  else
    fromState_[static_cast<size_t>(from)].push_back(std::move(out));
}

int AnimatorGraph::FindState(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorGraph::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace sundae
