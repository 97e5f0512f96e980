/*
 * Plays a controller's state graph on an object by adding motion offsets to the transforms at or
 * below it. Each Update advances the time in the current state, fires at most one transition, then
 * applies the motions of the state it ended up in. Parameters live in values_, index for index
 * with the graph's parameters, or in loose_ when the graph does not declare them. The public calls
 * run Bind first, which rebuilds both after a change of controller or graph; the private helpers
 * of Update rely on that.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/World.h"
#include "platform/anim/AnimatorController.h"
#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"

namespace sundae {

SUNDAE_REGISTER_COMPONENT(Animator)

void Animator::Reflect(FieldSink& f) {
  f.Field("controller", controller_);
  f.Field("speed", speed_);
}

// Const because getters run it too. It also compares the graph, so the same controller handing out
// a different graph causes a rebuild, which restarts at the default state.
void Animator::Bind() const {
  if (bound_ == controller_ && (controller_ == nullptr || graph_ == controller_->sharedGraph())) return;
  // Values set so far survive for names the new controller declares; the rest stay loose.
  std::vector<LooseParameter> previous = std::move(loose_);
  // Here graph_ is still the old graph, the only one whose names match values_, so this must come
  // before the two are replaced.
  if (graph_)
    for (size_t i = 0; i < values_.size(); ++i) previous.push_back({graph_->parameters()[i].name, values_[i]});
  loose_.clear();
  values_.clear();
  bound_ = controller_;
  graph_ = controller_ ? controller_->sharedGraph() : nullptr;
  if (graph_)
    for (const AnimatorParameter& p : graph_->parameters()) values_.push_back(p.trigger ? 0 : char(p.defaultValue));
  for (LooseParameter& p : previous) {
    const int i = graph_ ? graph_->FindParameter(p.name) : -1;
    if (i >= 0)
      values_[static_cast<size_t>(i)] = p.value;
    else
      loose_.push_back(std::move(p));
  }
  Enter(graph_ ? graph_->defaultState() : -1, 0);
}

// Clearing targets_ makes ApplyMotions look them up for the new state. applied_ stays, as it
// records what the old state's motions added and must be taken back.
void Animator::Enter(int state, double normalizedTime) const {
  state_ = state;
  time_ = normalizedTime;
  targets_.clear();
}

// The pointer leads into values_ or loose_, so use it before another Bind or insertion. It is null
// only when `create` is false and the name is unknown.
char* Animator::Slot(const std::string& name, bool create) {
  Bind();
  if (graph_) {
    const int i = graph_->FindParameter(name);
    if (i >= 0) return &values_[static_cast<size_t>(i)];
  }
  for (LooseParameter& p : loose_)
    if (p.name == name) return &p.value;
  if (!create) return nullptr;
  if (controller_)
    Log::Warning("animator on \"" + gameObject()->name() + "\": parameter \"" + name +
                 "\" is not declared by controller \"" + controller_->assetName() + "\"");
  // Later calls find the name here, so the warning above is not repeated.
  loose_.push_back({name, 0});
  return &loose_.back().value;
}

void Animator::SetBool(const std::string& name, bool value) { *Slot(name, true) = value; }

bool Animator::GetBool(const std::string& name) const {
  char* v = const_cast<Animator*>(this)->Slot(name, false);
  return v && *v;
}

void Animator::SetTrigger(const std::string& name) { *Slot(name, true) = 1; }

void Animator::ResetTrigger(const std::string& name) {
  if (char* v = Slot(name, false)) *v = 0;
}

float Animator::normalizedTime() const {
  Bind();
  // Not wrapped: 2.25 in a looping state means a quarter into the third loop.
  return state_ < 0 ? 0.0f : static_cast<float>(time_);
}

bool Animator::IsInState(const std::string& name) const {
  Bind();
  return state_ >= 0 && graph_->states()[static_cast<size_t>(state_)].name == name;
}

std::string Animator::currentStateName() const {
  Bind();
  return state_ < 0 ? std::string() : graph_->states()[static_cast<size_t>(state_)].name;
}

void Animator::Play(const std::string& state, float normalizedTime) {
  Bind();
  const int i = graph_ ? graph_->FindState(state) : -1;
  if (i < 0) {
    Log::Warning("animator on \"" + gameObject()->name() + "\": no state \"" + state + "\" to play");
    return;
  }
  Enter(i, normalizedTime);
}

void Animator::Update() {
  Bind();
  if (state_ < 0) return;
  const AnimatorState& s = graph_->states()[static_cast<size_t>(state_)];
  // Time counts in lengths of the state: a delta of 0.5 at speeds 1 and 2 with length 4 adds 0.25.
  time_ += static_cast<double>(world().deltaTime()) * speed_ * s.speed / s.length;
  TryTransitions();
  ApplyMotions();
}

bool Animator::Ready(const AnimatorGraph::Transition& t) const {
  // Compared with the unwrapped time, so an exit time of 0.75 still holds at 2.1, in a later loop.
  if (t.hasExitTime && time_ < t.exitTime) return false;
  for (const AnimatorGraph::Condition& c : t.conditions)
    if ((values_[static_cast<size_t>(c.parameter)] != 0) != c.value) return false;
  return true;
}

// Any-state transitions go before the state's own, and the first ready one in list order wins.
bool Animator::TryTransitions() {
  const AnimatorGraph::Transition* fired = nullptr;
  for (const AnimatorGraph::Transition& t : graph_->anyStateTransitions())
    if ((t.to != state_ || t.canTransitionToSelf) && Ready(t)) {
      fired = &t;
      break;
    }
  if (!fired)
    for (const AnimatorGraph::Transition& t : graph_->TransitionsFrom(state_))
      if (Ready(t)) {
        fired = &t;
        break;
      }
  if (!fired) return false;
  // The transition consumes the triggers it tested.
  for (const AnimatorGraph::Condition& c : fired->conditions)
    if (graph_->parameters()[static_cast<size_t>(c.parameter)].trigger) values_[static_cast<size_t>(c.parameter)] = 0;
  Enter(fired->to, 0);
  return true;
}

void Animator::ApplyMotions() {
  const AnimatorState& s = graph_->states()[static_cast<size_t>(state_)];
  if (targets_.size() != s.motions.size()) {
    targets_.clear();
    for (const AnimatorMotion& m : s.motions) {
      Transform* t = m.target.empty() ? &transform() : transform().Find(m.target);
      if (!t && std::find(warned_.begin(), warned_.end(), m.target) == warned_.end()) {
        warned_.push_back(m.target);
        Log::Warning("animator on \"" + gameObject()->name() + "\": state \"" + s.name + "\" moves \"" + m.target +
                     "\", which is not below it");
      }
      // A missing target still gets an empty entry, keeping targets_ in step with the motions.
      targets_.push_back(t ? t->gameObject()->Self() : Ref<GameObject>());
    }
  }

  // Clip position: the fraction within a loop, or clamped to the end of a single play.
  const float t = s.loop ? static_cast<float>(time_ - std::floor(time_)) : math::Clamp01(static_cast<float>(time_));
  // Offsets that no current motion asks for go back to zero, which undoes the previous state's.
  for (AppliedOffset& a : applied_) a.wanted = Vec3(0);
  for (size_t i = 0; i < s.motions.size(); ++i) {
    if (!targets_[i]) continue;
    const AnimatorMotion& m = s.motions[i];
    auto it = std::find_if(applied_.begin(), applied_.end(),
                           [&](const AppliedOffset& a) { return a.target == targets_[i] && a.property == m.property; });
    if (it == applied_.end()) it = applied_.insert(applied_.end(), {targets_[i], m.property, Vec3(0), Vec3(0)});
    it->wanted += m.Sample(t);
  }

  // Only the change of offset is applied, so whatever else moved the object this frame stays.
  for (AppliedOffset& a : applied_) {
    if (!a.target || a.wanted == a.offset) continue;
    Transform& tr = a.target->transform();
    switch (a.property) {
      case MotionProperty::Position:
        // At 5 with an old offset of 2, a wanted 3 gives 6: the base of 3 is kept.
        tr.SetLocalPosition(tr.localPosition() + a.wanted - a.offset);
        break;
      case MotionProperty::Scale:
        tr.SetLocalScale(tr.localScale() + a.wanted - a.offset);
        break;
      case MotionProperty::Rotation:
        // Rotations do not commute, so the old offset is undone on the right, where it was
        // applied, before the new one goes on.
        tr.SetLocalRotation(tr.localRotation() * glm::inverse(math::Euler(a.offset)) * math::Euler(a.wanted));
        break;
    }
    a.offset = a.wanted;
  }
  std::erase_if(applied_, [](const AppliedOffset& a) { return !a.target; });
}

}  // namespace sundae
