#pragma once
// Conversions between the game's maths types and Bullet's. Internal to platform/physics.
#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "platform/Math.h"

namespace sundae::physics_detail {

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 FromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// A world position and rotation.
struct Pose {
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};

  btTransform ToBt() const { return btTransform(physics_detail::ToBt(rotation), physics_detail::ToBt(position)); }
  static Pose FromBt(const btTransform& t) {
    return {physics_detail::FromBt(t.getOrigin()), physics_detail::FromBt(t.getRotation())};
  }
  // Equal within what a round trip through a parent's matrices changes.
  bool NearlyEquals(const Pose& o) const {
    const Vec3 d = position - o.position;
    if (glm::dot(d, d) > 1e-10f) return false;
    const float sign = glm::dot(rotation, o.rotation) < 0 ? -1.0f : 1.0f;  // q and −q are one turn
    const Quat e = rotation - o.rotation * sign;
    return std::abs(e.x) < 1e-5f && std::abs(e.y) < 1e-5f && std::abs(e.z) < 1e-5f && std::abs(e.w) < 1e-5f;
  }
};

}  // namespace sundae::physics_detail
