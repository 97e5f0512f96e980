/*
 * Turns a primitive name and a bounding size, or a list of hull points, into the shape the physics
 * world simulates. LocalShape picks the geometry afresh on each call, and hull points win over the
 * primitive as long as there are any. Setters and Reflect store the values and then announce the
 * change.
 */
#include "platform/physics/MeshCollider.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"
#include "platform/content/WorldBounds.h"

namespace sundae {

namespace {
constexpr float kPlaneThickness = 0.02f;
}

void MeshCollider::SetMesh(const std::string& primitive) {
  if (primitive == m_mesh) return;
  m_mesh = primitive;
  // A new name earns a new warning; LocalShape can run many times for the same one.
  warnedUnknown_ = false;
  ShapeChanged();
}

void MeshCollider::SetSize(const Vec3& size) {
  if (size == m_size) return;
  m_size = size;
  ShapeChanged();
}

void MeshCollider::SetHullPoints(std::vector<Vec3> points) {
  hullPoints_ = std::move(points);
  ShapeChanged();
}

ColliderShape MeshCollider::LocalShape() const {
  ColliderShape s;
  if (!hullPoints_.empty()) {
    s.kind = ColliderShape::Kind::ConvexHull;
    s.points = hullPoints_;
    return s;
  }
  const float across = std::max(std::abs(m_size.x), std::abs(m_size.z));  // round shapes stand along y
  // Size (2, 4, 1) gives a sphere of radius 2, from the largest edge, while a cylinder gets radius
  // 1, from the wider of x and z, and height 4.
  if (m_mesh == "sphere") {
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = 0.5f * std::max(across, std::abs(m_size.y));
  } else if (m_mesh == "cylinder" || m_mesh == "cone" || m_mesh == "capsule") {
    s.kind = m_mesh == "cylinder" ? ColliderShape::Kind::Cylinder
             : m_mesh == "cone"   ? ColliderShape::Kind::Cone
                                  : ColliderShape::Kind::Capsule;
    s.radius = 0.5f * across;
    s.height = m_size.y;
    s.axis = 1;
  } else if (m_mesh == "plane") {
    s.kind = ColliderShape::Kind::Box;
    // The y size is ignored: (10, 5, 4) becomes a slab of 10 by 0.02 by 4.
    s.size = Vec3(m_size.x, kPlaneThickness, m_size.z);
  } else {
    if (m_mesh != "box" && !warnedUnknown_) {
      warnedUnknown_ = true;
      Log::Warning("MeshCollider on " + (gameObject() ? gameObject()->name() : std::string("?")) +
                   ": unknown primitive \"" + m_mesh + "\", using a box");
    }
    s.kind = ColliderShape::Kind::Box;
    s.size = m_size;
  }
  return s;
}

void MeshCollider::Reflect(FieldSink& f) {
  f.Field("m_mesh", m_mesh);
  f.Field("m_size", m_size, WorldBounds::kSize);
  warnedUnknown_ = false;
  Collider::Reflect(f);
}

SUNDAE_REGISTER_COMPONENT(MeshCollider)

}  // namespace sundae
