#pragma once
// The geometry of one collider in its object's local units, before the object's scale.
// Colliders describe themselves with it; the physics world turns it into a simulation shape,
// scaled by the object's lossy scale, and rebuilds it when a setting or the scale changes.
#include <vector>

#include "platform/Math.h"

namespace sundae {

struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, Cylinder, Cone, ConvexHull };

  Kind kind = Kind::Box;
  Vec3 size{1, 1, 1};        // Box: full edge lengths
  float radius = 0.5f;       // Sphere, Capsule, Cylinder, Cone
  float height = 2.0f;       // Capsule (end to end, caps included), Cylinder, Cone
  int axis = 1;              // Capsule, Cylinder, Cone: 0 = x, 1 = y, 2 = z
  std::vector<Vec3> points;  // ConvexHull: the hull's points
};

}  // namespace sundae
