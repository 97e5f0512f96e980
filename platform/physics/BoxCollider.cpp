/*
 * Describes a box for the physics world and announces a new size only when it differs from the old
 * one.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"
#include "platform/content/WorldBounds.h"

namespace sundae {

void BoxCollider::SetSize(const Vec3& size) {
  if (size == size_) return;
  size_ = size;
  ShapeChanged();
}

ColliderShape BoxCollider::LocalShape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.size = size_;
  return s;
}

void BoxCollider::Reflect(FieldSink& f) {
  f.Field("size", size_, WorldBounds::kSize);
  // Comes last: the base announces the shape change, so the new size must already be in place.
  Collider::Reflect(f);
}

SUNDAE_REGISTER_COMPONENT(BoxCollider)

}  // namespace sundae
