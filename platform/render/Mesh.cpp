#include "platform/render/Mesh.h"

#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"

namespace sundae {

SUNDAE_REGISTER_ASSET(Mesh)

Mesh::Bounds Mesh::bounds() const {
  Bounds b;
  bool first = true;
  for (const MeshPart& p : parts) {
    const Vec3 half = p.extent() * 0.5f;
    // The corners of the part's box, turned and moved into the mesh's space.
    for (int c = 0; c < 8; ++c) {
      const Vec3 corner((c & 1) ? half.x : -half.x, (c & 2) ? half.y : -half.y, (c & 4) ? half.z : -half.z);
      const Vec3 v = p.offset + p.rotation * corner;
      b.min = first ? v : glm::min(b.min, v);
      b.max = first ? v : glm::max(b.max, v);
      first = false;
    }
  }
  return b;
}

void Mesh::Reflect(FieldSink& f) { f.Field("parts", parts); }

}  // namespace sundae
