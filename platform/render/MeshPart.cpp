/*
 * Works out the room a part's shape takes up from its size, and hands its fields to a sink by
 * name.
 */
#include "platform/render/MeshPart.h"

#include "platform/content/FieldSink.h"
#include "platform/content/WorldBounds.h"

namespace sundae {

Vec3 MeshPart::extent() const {
  // A Plane of size (-2, 3, 1) gives (2, 0, 1); `size` itself stays as written.
  Vec3 e = glm::abs(size);
  if (shape == MeshShape::Plane) e.y = 0;
  if (shape == MeshShape::Quad) e.z = 0;
  return e;
}

void MeshPart::Reflect(FieldSink& f) {
  f.Field("shape", shape);
  f.Field("size", size, WorldBounds::kSize);
  f.Field("offset", offset, WorldBounds::kPosition);
  f.Field("rotation", rotation);
  f.Field("material", material);
}

}  // namespace sundae
