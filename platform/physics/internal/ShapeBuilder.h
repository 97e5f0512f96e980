#pragma once
// Builds the Bullet shape of a collider from its local geometry and its object's lossy scale.
// Internal to platform/physics.
#include <btBulletDynamicsCommon.h>

#include <memory>

#include "platform/physics/ColliderShape.h"

namespace sundae::physics_detail {

// Sizes are taken as magnitudes and never drop below a millimetre, so a collider scaled to
// zero (a scale tween starting from nothing) still has a valid shape.
std::unique_ptr<btCollisionShape> BuildShape(const ColliderShape& shape, const Vec3& lossyScale);

// Gives a shape made by BuildShape from `local` a new lossy scale in place, where its kind
// allows (spheres take their new radius, convex hulls keep their points unscaled), with the
// result a new build would have; false when it must be built anew.
bool RescaleShape(btCollisionShape& shape, const ColliderShape& local, const Vec3& lossyScale);

// Builds the shape of `local` into `shape`, reusing the one there when it is a sphere (its
// radius is all it has).
void MakeShape(std::unique_ptr<btCollisionShape>& shape, const ColliderShape& local, const Vec3& lossyScale);

}  // namespace sundae::physics_detail
