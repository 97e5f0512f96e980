#pragma once
// The GPU copies of the unit shapes, made on first use and kept for the renderer's life. Each
// shape has its vertex array with the per-vertex attributes bound; the per-instance attributes
// (locations 3 to 11, see MeshInstance) are pointed at the frame's instance buffer per batch.
#include <map>

#include "render/DrawList.h"

namespace sundae::render {

struct GpuShape {
  unsigned vao = 0;
  unsigned vertexBuffer = 0;
  unsigned indexBuffer = 0;
  int indexCount = 0;
  bool closed = true;  // a solid shape whose back faces can be skipped
};

class ShapeLibrary {
 public:
  ShapeLibrary() = default;
  ~ShapeLibrary();
  ShapeLibrary(const ShapeLibrary&) = delete;
  ShapeLibrary& operator=(const ShapeLibrary&) = delete;

  const GpuShape& Get(const ShapeKey& key);
  // Points the instance attributes of the bound vertex array at `buffer`, from instance `first`.
  static void BindInstances(unsigned buffer, uint32_t first);

 private:
  std::map<ShapeKey, GpuShape> shapes_;
};

}  // namespace sundae::render
