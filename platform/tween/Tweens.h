#pragma once
// The tween service of a world: owns every running tween and advances it by the frame time
// in the tween phase of the frame (after timed calls and routines, before LateUpdate; see
// World.h). Get it with `world.Service<Tweens>()`.
//
// A tween created before the tween phase of a frame gets that frame's time; one created
// during the phase (in a completion callback) starts in the next frame. A tween reads its
// start value when it starts running (after its delay), so what moves a property between its
// creation and its start is kept. Tweens of an object hold a handle to it and die silently,
// without their completion call, when the object is destroyed.
//
// Transform tweens take world values unless named Local…; rotations take Euler angles in
// degrees. Anything else goes through getter and setter functions (To, ToAlpha), so thin
// helpers for images, labels, materials or cameras live with those types.
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Math.h"
#include "platform/World.h"
#include "platform/tween/PropertyTween.h"
#include "platform/tween/RotationTween.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/ShakeTween.h"
#include "platform/tween/Tween.h"

namespace sundae {

class Tweens : public WorldService {
 public:
  explicit Tweens(World& world);
  ~Tweens() override;

  // ---- position
  Tween Move(GameObject& target, const Vec3& to, float duration);
  Tween MoveX(GameObject& target, float to, float duration);
  Tween MoveY(GameObject& target, float to, float duration);
  Tween MoveZ(GameObject& target, float to, float duration);
  Tween LocalMove(GameObject& target, const Vec3& to, float duration);
  Tween LocalMoveX(GameObject& target, float to, float duration);
  Tween LocalMoveY(GameObject& target, float to, float duration);
  Tween LocalMoveZ(GameObject& target, float to, float duration);

  // ---- rotation to Euler angles (degrees)
  Tween Rotate(GameObject& target, const Vec3& euler, float duration, RotateMode mode = RotateMode::Fast);
  Tween LocalRotate(GameObject& target, const Vec3& euler, float duration, RotateMode mode = RotateMode::Fast);

  // ---- local scale
  Tween Scale(GameObject& target, const Vec3& to, float duration);
  Tween Scale(GameObject& target, float uniform, float duration);
  Tween ScaleX(GameObject& target, float to, float duration);
  Tween ScaleY(GameObject& target, float to, float duration);
  Tween ScaleZ(GameObject& target, float to, float duration);

  // ---- shakes of the local position or the local scale (see ShakeTween.h)
  Tween ShakePosition(GameObject& target, float duration, float strength, int vibrato = 10, float randomness = 90,
                      bool snapping = false, bool fadeOut = true);
  Tween ShakePosition(GameObject& target, float duration, const Vec3& strength, int vibrato = 10, float randomness = 90,
                      bool snapping = false, bool fadeOut = true);
  Tween ShakeScale(GameObject& target, float duration, float strength, int vibrato = 10, float randomness = 90,
                   bool fadeOut = true);
  Tween ShakeScale(GameObject& target, float duration, const Vec3& strength, int vibrato = 10, float randomness = 90,
                   bool fadeOut = true);

  // ---- any value through a getter and a setter: float, Vec2, Vec3, Vec4 or Color.
  //   tweens.To([&] { return cam.fieldOfView(); }, [&](float v) { cam.SetFieldOfView(v); }, 40.f, 1.f)
  //         .SetTarget(cam.gameObject());
  // Without SetTarget the tween is tied to no object: kill it by its handle when its owner goes.
  template <class T, class Get, class Set>
  Tween To(Get&& get, Set&& set, const T& to, float duration) {
    static_assert(kTweenable<T>, "To drives float, Vec2, Vec3, Vec4 or Color values; write 255.f, not 255");
    return Add(std::make_shared<PropertyTween<T>>(typename PropertyTween<T>::Getter(std::forward<Get>(get)),
                                                  typename PropertyTween<T>::Setter(std::forward<Set>(set)), to,
                                                  duration));
  }
  // The alpha of a colour property; the other channels are left as they are at every step.
  // The end value is not clamped: what is shown is clamped where it is drawn.
  Tween ToAlpha(std::function<Color()> get, std::function<void(const Color&)> set, float alpha, float duration);

  // ---- sequences
  Sequence CreateSequence();

  // ---- killing
  // Kills every tween of the object (and every sequence with a tween of it); with `complete`,
  // each jumps to its end and makes its completion call first. Returns how many were killed.
  int Kill(const GameObject& target, bool complete = false);
  // Tweens waiting or running (a sequence counts once).
  size_t ActiveCount() const;

  // Tween phase: advances every free-running tween by dt.
  void OnPhase(FramePhase phase, float dt) override;
  // End-of-frame sweep: tweens of an object leaving the world let go of it at once, so its
  // memory can be reclaimed in the same sweep.
  void OnObjectSwept(GameObject& object) override;

 private:
  Tween Add(std::shared_ptr<TweenCore> core);
  Tween Add(std::shared_ptr<TweenCore> core, GameObject& target);
  Tween MoveAxis(GameObject& target, int axis, float to, float duration, bool local);
  Tween ScaleAxis(GameObject& target, int axis, float to, float duration);
  Tween Shake(GameObject& target, const ShakeSettings& settings, bool scale);
  void Prune();

  World& world_;
  std::vector<std::shared_ptr<TweenCore>> running_;
  uint64_t shakesMade_ = 0;
  bool stepping_ = false;
};

}  // namespace sundae
