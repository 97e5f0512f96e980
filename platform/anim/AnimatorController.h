#pragma once
// The state machine an Animator plays: its parameters, states and transitions, as the
// designers write them. Content example:
//
//   "parameters": [{"name": "Walk"}, {"name": "PickUp", "trigger": true}],
//   "defaultState": "Idle",
//   "states": [{"name": "Idle", "length": 2},
//              {"name": "Walk", "length": 0.5,
//               "motions": [{"target": "Body", "amplitude": [0, 0.05, 0], "cycles": 2}]}],
//   "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walk"}]},
//                   {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Walk", "value": false}]},
//                   {"from": "*", "to": "PickUp", "conditions": [{"parameter": "PickUp"}]}]
//
// Names are resolved once, on first use; every broken reference is logged once, naming the
// controller, and the broken transition is left out.
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimatorParameter.h"
#include "platform/anim/AnimatorState.h"
#include "platform/anim/AnimatorTransition.h"
#include "platform/content/Asset.h"

namespace sundae {

class AnimatorGraph;

class AnimatorController : public Asset {
 public:
  AnimatorController();
  ~AnimatorController() override;

  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::string defaultState;  // empty: the first state

  void Reflect(FieldSink& f) override;

  // The resolved form the animators play; built on first use. Call Changed() after editing
  // the lists by hand once an animator has used the controller.
  const AnimatorGraph& graph() const { return *sharedGraph(); }
  const std::shared_ptr<const AnimatorGraph>& sharedGraph() const;
  void Changed() { graph_.reset(); }

 private:
  // Shared, so an animator still playing the old form stays valid after Changed().
  mutable std::shared_ptr<const AnimatorGraph> graph_;
};

}  // namespace sundae
