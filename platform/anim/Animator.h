#pragma once
// Plays an AnimatorController on its object: named bool and trigger parameters drive the
// transitions between states; the current state's clock and its simple motions advance every
// frame while the animator is active and enabled.
//
// Time: the current state's normalised time grows by frame time × speed × state speed / clip
// length; its fractional part is the position within a looping clip. Speed 0 freezes it (the
// transitions are still tested). A disabled animator does not advance and keeps its state, its
// parameters and the pose it last gave its objects.
//
// Parameters: bools hold their value; a trigger stays set until a transition that tests it
// fires. A name the controller does not declare is still kept (so game code that toggles a
// value reads it back), and a warning names it once.
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/anim/AnimatorGraph.h"
#include "platform/anim/AnimatorMotion.h"

namespace sundae {

class AnimatorController;

class Animator : public Component {
 public:
  const AnimatorController* controller() const { return controller_; }
  // Takes effect at the next use: the default state at time 0, parameters at their defaults
  // (values set for names the new controller declares are kept).
  void SetController(const AnimatorController* controller) { controller_ = controller; }
  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }

  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);

  // Normalised time of the current state on layer 0 (the only layer); 0 without a state.
  float normalizedTime() const;
  bool IsInState(const std::string& name) const;
  // Name of the current state; empty without a controller or states.
  std::string currentStateName() const;
  // Jumps to a state at the given normalised time; an unknown name is logged and ignored.
  void Play(const std::string& state, float normalizedTime = 0);

  void Reflect(FieldSink& f) override;

 protected:
  // Every frame while active and enabled: advance the current state's clock, take at most one
  // transition, then pose the objects the state's motions drive.
  void Update() override;

 private:
  struct LooseParameter {  // a name the controller does not declare
    std::string name;
    char value;
  };
  struct AppliedOffset {
    Ref<GameObject> target;
    MotionProperty property;
    Vec3 offset;
    Vec3 wanted;
  };

  // Brings the runtime state in line with the controller; a no-op when already bound.
  void Bind() const;
  void Enter(int state, double normalizedTime) const;
  // Takes the first transition that is ready (any-state ones first); true when one fired.
  bool TryTransitions();
  bool Ready(const AnimatorGraph::Transition& t) const;
  void ApplyMotions();
  // The value of a parameter; an undeclared name is added (with a warning) when `create`.
  char* Slot(const std::string& name, bool create);

  const AnimatorController* controller_ = nullptr;
  float speed_ = 1.0f;

  // Runtime state; bound lazily to the controller, so it may change inside const queries.
  mutable const AnimatorController* bound_ = nullptr;
  mutable std::shared_ptr<const AnimatorGraph> graph_;
  mutable std::vector<char> values_;  // one per declared parameter
  mutable std::vector<LooseParameter> loose_;
  mutable int state_ = -1;
  mutable double time_ = 0;
  mutable std::vector<Ref<GameObject>> targets_;  // per motion of the current state
  std::vector<AppliedOffset> applied_;
  std::vector<std::string> warned_;
};

}  // namespace sundae
