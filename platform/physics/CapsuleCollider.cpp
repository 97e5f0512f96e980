/*
 * Keeps a capsule's radius, height and axis and describes them to the physics world through
 * LocalShape. The setters announce a change only when the value differs, and both SetDirection and
 * Reflect hold the axis to 0, 1 or 2.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"
#include "platform/content/WorldBounds.h"

namespace sundae {

void CapsuleCollider::SetRadius(float radius) {
  if (radius == radius_) return;
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  if (height == height_) return;
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  if (axis < 0 || axis > 2) {
    Log::Error("CapsuleCollider direction must be 0 (x), 1 (y) or 2 (z), not " + std::to_string(axis));
    return;
  }
  if (axis == direction_) return;
  direction_ = axis;
  ShapeChanged();
}

ColliderShape CapsuleCollider::LocalShape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.radius = radius_;
  // Caps included: with the defaults, height 2.0 and radius 0.5, the straight middle is 1.0 long.
  s.height = height_;
  s.axis = std::clamp(direction_, 0, 2);
  return s;
}

void CapsuleCollider::Reflect(FieldSink& f) {
  f.Field("radius", radius_, WorldBounds::kSize);
  f.Field("height", height_, WorldBounds::kSize);
  f.Field("direction", direction_);
  if (direction_ < 0 || direction_ > 2) {
    Log::Error("CapsuleCollider direction must be 0 (x), 1 (y) or 2 (z), not " + std::to_string(direction_) +
               "; using 1 (y)");
    // SetDirection can keep the old axis, but here the field has already overwritten it, so a
    // default takes its place.
    direction_ = 1;
  }
  Collider::Reflect(f);
}

SUNDAE_REGISTER_COMPONENT(CapsuleCollider)

}  // namespace sundae
