#pragma once
// Soft round shadows on the ground: each blob of the draw list darkens the ground (y = 0) under
// the thing that cast it, fainter and wider the higher the thing floats, fading out with the
// fog. Blobs that overlap take the darker of the two instead of adding up, so a tall stack
// casts one shadow, not ten. They only land on drawn geometry (the stencil the scene pass
// leaves), never on the sky, and whatever stands in front of them hides them.
#include <vector>

#include "render/DrawList.h"
#include "render/GlProgram.h"

namespace sundae {
struct RenderEnvironment;
}

namespace sundae::render {

struct SceneView;

class ShadowPass {
 public:
  ShadowPass();
  ~ShadowPass();
  ShadowPass(const ShadowPass&) = delete;
  ShadowPass& operator=(const ShadowPass&) = delete;

  bool valid() const { return program_.valid(); }
  // Draws the blobs over the scene just drawn (its depth and stencil still in place).
  void Draw(const std::vector<ShadowBlob>& blobs, const SceneView& view, const RenderEnvironment& env);

 private:
  GlProgram program_;
  unsigned vao_ = 0;
  unsigned buffer_ = 0;
  int uViewProjection_ = -1, uCamera_ = -1, uFog_ = -1;
  std::vector<float> vertices_;
};

}  // namespace sundae::render
