#pragma once
// A convex collider shaped like a mesh.
//
// Until meshes carry their own geometry, the shape comes from a primitive named in `m_mesh`
// ("box", "sphere", "cylinder", "cone", "capsule" or "plane") fitted to `m_size`, the mesh's
// bounding size in local units: a sphere takes the largest half size as its radius, cylinder,
// cone and capsule stand along local y, and a plane is a thin slab in the local x–z plane.
// SetHullPoints gives the collider a hull of its own (for example a mesh's vertices), which
// then replaces the primitive. An unknown primitive name is logged once and treated as "box".
#include <string>
#include <vector>

#include "platform/physics/Collider.h"

namespace sundae {

class MeshCollider : public Collider {
 public:
  const std::string& mesh() const { return m_mesh; }
  void SetMesh(const std::string& primitive);
  const Vec3& size() const { return m_size; }
  void SetSize(const Vec3& size);
  // A convex hull in local units; an empty list goes back to the primitive.
  void SetHullPoints(std::vector<Vec3> points);

  ColliderShape LocalShape() const override;
  void Reflect(FieldSink& f) override;

 private:
  std::string m_mesh = "box";
  Vec3 m_size{1, 1, 1};
  std::vector<Vec3> hullPoints_;
  mutable bool warnedUnknown_ = false;
};

}  // namespace sundae
