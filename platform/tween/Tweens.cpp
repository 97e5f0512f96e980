/*
 * Builds tweens for transforms, shakes and getter/setter pairs, and steps them once per frame
 * until they end. The transform and shake calls wrap a property of the target in lambdas or a core
 * object, and the result joins running_, where it waits for the tween phase. OnPhase then advances
 * the list in order of creation and lets Prune drop what is over. A tween placed in a sequence is
 * skipped here, because its sequence drives it. Kills only mark entries; removal waits for Prune,
 * so indexes hold during a pass.
 */
#include "platform/tween/Tweens.h"

#include <algorithm>

#include "platform/World.h"

namespace sundae {

Tweens::Tweens(World& world) : world_(world) {}

Tweens::~Tweens() {
  // Handles share ownership of the cores and may outlive the service, so each tween is ended and
  // its captures dropped here.
  for (auto& t : running_) {
    t->Kill();
    t->ReleaseRefs();
  }
}

Tween Tweens::Add(std::shared_ptr<TweenCore> core) {
  // The list takes its copy before the move; the other way round it would store an empty pointer.
  running_.push_back(core);
  return Tween(std::move(core));
}

Tween Tweens::Add(std::shared_ptr<TweenCore> core, GameObject& target) {
  core->SetTarget(target.Self());
  return Add(std::move(core));
}

// ---------------------------------------------------------------- position

Tween Tweens::Move(GameObject& target, const Vec3& to, float duration) {
  // The lambdas use r without testing it; OnPhase checks the tween's target before each step. The
  // setter writes the whole vector, so of two such tweens on one object, the later in running_
  // decides what the frame shows.
  Ref<GameObject> r = target.Self();
  return Add(std::make_shared<PropertyTween<Vec3>>([r] { return r->transform().position(); },
                                                   [r](const Vec3& v) { r->transform().SetPosition(v); }, to, duration),
             target);
}

Tween Tweens::LocalMove(GameObject& target, const Vec3& to, float duration) {
  Ref<GameObject> r = target.Self();
  return Add(
      std::make_shared<PropertyTween<Vec3>>([r] { return r->transform().localPosition(); },
                                            [r](const Vec3& v) { r->transform().SetLocalPosition(v); }, to, duration),
      target);
}

// One axis only: the other two are read afresh at every step, so whatever else moves them
// (the runner running forward while it is pushed sideways) keeps its effect.
Tween Tweens::MoveAxis(GameObject& target, int axis, float to, float duration, bool local) {
  Ref<GameObject> r = target.Self();
  auto get = [r, axis, local] {
    const Transform& t = r->transform();
    return (local ? t.localPosition() : t.position())[axis];
  };
  // With axis 0 and v = 3, a position of (2, 5, 9) becomes (3, 5, 9), so MoveX and MoveY can run
  // on one object together.
  auto set = [r, axis, local](const float& v) {
    Transform& t = r->transform();
    Vec3 p = local ? t.localPosition() : t.position();
    p[axis] = v;
    if (local)
      t.SetLocalPosition(p);
    else
      t.SetPosition(p);
  };
  return Add(std::make_shared<PropertyTween<float>>(get, set, to, duration), target);
}

Tween Tweens::MoveX(GameObject& target, float to, float duration) { return MoveAxis(target, 0, to, duration, false); }
Tween Tweens::MoveY(GameObject& target, float to, float duration) { return MoveAxis(target, 1, to, duration, false); }
Tween Tweens::MoveZ(GameObject& target, float to, float duration) { return MoveAxis(target, 2, to, duration, false); }
Tween Tweens::LocalMoveX(GameObject& target, float to, float duration) {
  return MoveAxis(target, 0, to, duration, true);
}
Tween Tweens::LocalMoveY(GameObject& target, float to, float duration) {
  return MoveAxis(target, 1, to, duration, true);
}
Tween Tweens::LocalMoveZ(GameObject& target, float to, float duration) {
  return MoveAxis(target, 2, to, duration, true);
}

// ---------------------------------------------------------------- rotation and scale

Tween Tweens::Rotate(GameObject& target, const Vec3& euler, float duration, RotateMode mode) {
  return Add(std::make_shared<RotationTween>(target.Self(), euler, duration, mode, false));
}

Tween Tweens::LocalRotate(GameObject& target, const Vec3& euler, float duration, RotateMode mode) {
  return Add(std::make_shared<RotationTween>(target.Self(), euler, duration, mode, true));
}

Tween Tweens::Scale(GameObject& target, const Vec3& to, float duration) {
  Ref<GameObject> r = target.Self();
  return Add(
      std::make_shared<PropertyTween<Vec3>>([r] { return r->transform().localScale(); },
                                            [r](const Vec3& v) { r->transform().SetLocalScale(v); }, to, duration),
      target);
}

Tween Tweens::Scale(GameObject& target, float uniform, float duration) {
  return Scale(target, Vec3(uniform), duration);
}

Tween Tweens::ScaleAxis(GameObject& target, int axis, float to, float duration) {
  Ref<GameObject> r = target.Self();
  auto get = [r, axis] { return r->transform().localScale()[axis]; };
  auto set = [r, axis](const float& v) {
    Vec3 s = r->transform().localScale();
    s[axis] = v;
    r->transform().SetLocalScale(s);
  };
  return Add(std::make_shared<PropertyTween<float>>(get, set, to, duration), target);
}

Tween Tweens::ScaleX(GameObject& target, float to, float duration) { return ScaleAxis(target, 0, to, duration); }
Tween Tweens::ScaleY(GameObject& target, float to, float duration) { return ScaleAxis(target, 1, to, duration); }
Tween Tweens::ScaleZ(GameObject& target, float to, float duration) { return ScaleAxis(target, 2, to, duration); }

// ---------------------------------------------------------------- shakes

Tween Tweens::Shake(GameObject& target, const ShakeSettings& settings, bool scale) {
  Ref<GameObject> r = target.Self();
  ShakeTween::Getter get;
  ShakeTween::Setter set;
  if (scale) {
    get = [r] { return r->transform().localScale(); };
    set = [r](const Vec3& v) { r->transform().SetLocalScale(v); };
  } else {
    get = [r] { return r->transform().localPosition(); };
    set = [r](const Vec3& v) { r->transform().SetLocalPosition(v); };
  }
  // Each shake gets its own stream, derived from the run's seed and the count of shakes so far.
  const uint64_t seed = world_.random().CurrentSeed() * 0x9E3779B97F4A7C15ull + (++shakesMade_) * 0xD1B54A32D192ED03ull;
  // The count rises before use, so the first shake multiplies by 1 and the second by 2, and the
  // sum wraps at 64 bits. Repeating a run's shakes therefore needs the same order of creation as
  // well as the same seed.
  return Add(std::make_shared<ShakeTween>(std::move(get), std::move(set), settings, seed), target);
}

Tween Tweens::ShakePosition(GameObject& target, float duration, float strength, int vibrato, float randomness,
                            bool snapping, bool fadeOut) {
  return ShakePosition(target, duration, Vec3(strength), vibrato, randomness, snapping, fadeOut);
}

Tween Tweens::ShakePosition(GameObject& target, float duration, const Vec3& strength, int vibrato, float randomness,
                            bool snapping, bool fadeOut) {
  // Filled by position, so the values must follow the field order of ShakeSettings; swapping the
  // two bools would still compile.
  return Shake(target, ShakeSettings{duration, strength, vibrato, randomness, snapping, fadeOut}, false);
}

Tween Tweens::ShakeScale(GameObject& target, float duration, float strength, int vibrato, float randomness,
                         bool fadeOut) {
  return ShakeScale(target, duration, Vec3(strength), vibrato, randomness, fadeOut);
}

Tween Tweens::ShakeScale(GameObject& target, float duration, const Vec3& strength, int vibrato, float randomness,
                         bool fadeOut) {
  // Snapping stays off for scales: rounding to whole units would show 1.3 as 1.
  return Shake(target, ShakeSettings{duration, strength, vibrato, randomness, false, fadeOut}, true);
}

// ---------------------------------------------------------------- generic values

Tween Tweens::ToAlpha(std::function<Color()> get, std::function<void(const Color&)> set, float alpha, float duration) {
  auto getAlpha = [get] { return get().a; };
  auto setAlpha = [get, set](const float& a) {
    Color c = get();
    c.a = a;
    set(c);
  };
  // No object is tied here, so Kill by object cannot find this tween until SetTarget is called on
  // the handle.
  return Add(std::make_shared<PropertyTween<float>>(getAlpha, setAlpha, alpha, duration));
}

// Fill the sequence before its first step: that step marks it as touched, after which it refuses
// additions, and an empty one without a delay completes at once.
Sequence Tweens::CreateSequence() {
  auto core = std::make_shared<SequenceTween>();
  running_.push_back(core);
  return Sequence(std::move(core));
}

// ---------------------------------------------------------------- running

int Tweens::Kill(const GameObject& target, bool complete) {
  int killed = 0;
  // By index: a completion call may start new tweens.
  for (size_t i = 0; i < running_.size(); ++i) {
    // The copy keeps the tween reachable if a completion call makes running_ grow and move. The
    // size is read anew each turn, so tweens such a call starts on the same object are killed too.
    std::shared_ptr<TweenCore> t = running_[i];
    // A sequence matches through the tweens inside it, so killing for one object also stops its
    // parts that drive other objects, and counts as one.
    if (t->nested() || !t->active() || !t->Targets(target)) continue;
    // Must precede Kill, since Complete does nothing on a killed tween.
    if (complete) t->Complete();
    t->Kill();
    ++killed;
  }
  return killed;
}

// Nested and finished tweens can linger in the list until Prune, so its size alone would count too
// many.
size_t Tweens::ActiveCount() const {
  return static_cast<size_t>(
      std::count_if(running_.begin(), running_.end(), [](const auto& t) { return !t->nested() && t->active(); }));
}

void Tweens::OnPhase(FramePhase phase, float dt) {
  if (phase != FramePhase::Tweens) return;
  // While set, OnObjectSwept leaves ReleaseRefs to Prune, as a tween's callbacks may still be
  // executing.
  stepping_ = true;
  // Tweens created by callbacks during the pass are appended and wait for the next frame.
  const size_t count = running_.size();
  for (size_t i = 0; i < count; ++i) {
    // The list holds each tween until Prune, after the pass: no copy of the handle is needed
    // (the list itself may grow and move meanwhile).
    TweenCore* t = running_[i].get();
    // Stepping a nested tween here would move it a second time, beside its sequence. Tweens killed
    // by an earlier callback in this pass are also passed over.
    if (t->nested() || !t->active()) continue;
    if (!t->TargetsAlive()) {
      t->Kill();  // its object is gone: no completion call
      continue;
    }
    // The returned remainder goes unused: a tween needing 0.010 s of a 0.016 s frame leaves 0.006
    // s that no other tween receives.
    t->Advance(dt);
  }
  stepping_ = false;
  Prune();
}

void Tweens::Prune() {
  auto finished = [](const std::shared_ptr<TweenCore>& t) { return t->nested() || !t->active(); };
  // Nested tweens leave the list with their captures intact, because the sequence still needs them
  // and releases them with its own.
  for (auto& t : running_)
    if (!t->nested() && !t->active()) t->ReleaseRefs();
  // remove_if preserves the order of the survivors, and with it the order of stepping.
  running_.erase(std::remove_if(running_.begin(), running_.end(), finished), running_.end());
}

void Tweens::OnObjectSwept(GameObject& object) {
  for (auto& t : running_) {
    // Targets compares addresses, so it still matches an object whose handle no longer reads as
    // alive.
    if (t->nested() || !t->Targets(object)) continue;
    t->Kill();
    // The entry itself stays until the next Prune; only its references go now.
    if (!stepping_) t->ReleaseRefs();
  }
}

}  // namespace sundae
