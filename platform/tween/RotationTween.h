#pragma once
// Turns an object to Euler angles (degrees), in world space or relative to its parent.
#include "platform/Math.h"
#include "platform/tween/TweenCore.h"

namespace sundae {

enum class RotateMode {
  Fast,   // the shortest way to the end orientation, never more than a full turn
  Euler,  // each angle runs from its start value to the given one: (0, 720, 0) turns twice
};

class RotationTween final : public TweenCore {
 public:
  RotationTween(Ref<GameObject> target, const Vec3& endEuler, float duration, RotateMode mode, bool local);

  double CycleDuration() const override { return duration_; }

 protected:
  void Begin() override;
  void Apply(float k, double position, bool jump) override;

 private:
  Quat Read() const;
  void Write(const Quat& q) const;

  Vec3 endEuler_;
  Quat endRotation_;
  Quat startRotation_ = math::Identity();
  Vec3 startEuler_{0, 0, 0};
  float duration_;
  RotateMode mode_;
  bool local_;
};

}  // namespace sundae
