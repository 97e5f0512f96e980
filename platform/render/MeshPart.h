#pragma once
// One simple shape of a mesh, placed by an offset and a rotation within the mesh.
//
// `size` is the shape's extent along its own axes:
//   Box       width x, height y, depth z
//   Sphere    diameters x, y, z (an ellipsoid when they differ)
//   Cylinder  diameter x and z, height y, axis along y
//   Cone      base diameter x and z, height y, base at -y/2 and tip at +y/2
//   Capsule   diameter x and z, total height y (caps included), axis along y
//   Plane     x by z in the xz plane, facing +y (y unused)
//   Quad      x by y in the xy plane, facing -z, towards a camera that looks along +z (z unused)
#include "platform/Math.h"

namespace sundae {

class FieldSink;

// Written in content as its number.
enum class MeshShape { Box = 0, Sphere = 1, Cylinder = 2, Cone = 3, Capsule = 4, Plane = 5, Quad = 6 };

struct MeshPart {
  MeshShape shape = MeshShape::Box;
  Vec3 size{1, 1, 1};
  Vec3 offset{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  int material = 0;  // index into the renderer's materials (the last one when beyond the list)

  // The extent the shape really uses (flat shapes have no thickness), never negative.
  Vec3 extent() const;
  void Reflect(FieldSink& f);
};

}  // namespace sundae
