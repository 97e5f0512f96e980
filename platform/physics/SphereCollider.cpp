/*
 * Keeps a sphere's radius, reports changes to it through ShapeChanged, and describes the sphere on
 * request as a ColliderShape.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"
#include "platform/content/WorldBounds.h"

namespace sundae {

void SphereCollider::SetRadius(float radius) {
  // An unchanged radius returns early, so repeated sets never reach ShapeChanged.
  if (radius == radius_) return;
  radius_ = radius;
  ShapeChanged();
}

ColliderShape SphereCollider::LocalShape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  // The radius as set; the object's scale is not applied here.
  s.radius = radius_;
  return s;
}

void SphereCollider::Reflect(FieldSink& f) {
  f.Field("radius", radius_, WorldBounds::kSize);
  Collider::Reflect(f);
}

SUNDAE_REGISTER_COMPONENT(SphereCollider)

}  // namespace sundae
