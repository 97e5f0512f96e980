#pragma once
// Triangle meshes of the simple shapes meshes are made of, built once on the CPU at unit size
// (the extents MeshPart.h describes, for a size of 1 on every axis) and scaled per part when
// drawn. Triangles wind clockwise seen from outside, the front faces of this left-handed world.
#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/render/MeshPart.h"

namespace sundae::render {

struct ShapeVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

struct ShapeGeometry {
  std::vector<ShapeVertex> vertices;
  std::vector<uint32_t> indices;  // three per triangle
};

// Round shapes come in levels of detail, from 0 (coarse, for things far away) to
// kDetailLevels - 1 (fine); flat-sided shapes look the same at every level.
constexpr int kDetailLevels = 3;
bool HasDetailLevels(MeshShape shape);

// The unit shape. A capsule is built for `capsuleHeight`, its total height over its diameter
// (at least 1), so its caps stay round however tall it is; the other shapes ignore it.
ShapeGeometry BuildShape(MeshShape shape, float capsuleHeight = 2.0f, int detail = kDetailLevels - 1);

// The scale that stretches the unit shape to a part's size. For a capsule the unit shape was
// built for the part's proportions, so its height scales like its diameter; flat shapes keep
// their unused axis at 1.
Vec3 ShapeScale(MeshShape shape, const Vec3& size);
// The capsule proportion a part needs, rounded so that similar capsules share one mesh.
float CapsuleHeightFor(const Vec3& size);

}  // namespace sundae::render
