/*
 * Reads the start orientation in Begin, then writes a blend of start and end in each Apply, either
 * between quaternions or angle by angle. Both do nothing once the target is gone.
 */
#include "platform/tween/RotationTween.h"

namespace sundae {

RotationTween::RotationTween(Ref<GameObject> target, const Vec3& endEuler, float duration, RotateMode mode, bool local)
    : endEuler_(endEuler),
      endRotation_(glm::normalize(math::Euler(endEuler))),
      duration_(duration > 0 ? duration : 0),
      mode_(mode),
      local_(local) {
  SetTarget(std::move(target));
}

Quat RotationTween::Read() const {
  const Transform& t = target()->transform();
  return local_ ? t.localRotation() : t.rotation();
}

void RotationTween::Write(const Quat& q) const {
  Transform& t = target()->transform();
  if (local_)
    t.SetLocalRotation(q);
  else
    t.SetRotation(q);
}

void RotationTween::Begin() {
  if (!TargetAlive()) return;
  startRotation_ = Read();
  // A quaternion keeps no count of turns, so the Euler mode starts from the angles recovered here.
  startEuler_ = math::ToEuler(startRotation_);
}

void RotationTween::Apply(float k, double, bool) {
  if (!TargetAlive()) return;
  if (k == 1) {
    Write(endRotation_);
    return;
  }
  if (k == 0) {
    Write(startRotation_);
    return;
  }
  if (mode_ == RotateMode::Fast) {
    // glm's slerp turns along the shorter arc (it flips the sign of one end when needed).
    Write(glm::slerp(startRotation_, endRotation_, k));
  } else {
    // From 0 to 720 degrees, k = 0.25 gives 180; blending quaternions would lose the two turns.
    Write(math::Euler(startEuler_ + (endEuler_ - startEuler_) * k));
  }
}

}  // namespace sundae
