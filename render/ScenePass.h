#pragma once
// Draws a finished DrawList with OpenGL: one instanced call per batch, lit by one directional
// light and the scene's ambient light, faded into the scene's fog.
#include "platform/Math.h"
#include "platform/render/RenderEnvironment.h"
#include "render/GlProgram.h"
#include "render/ShapeLibrary.h"

namespace sundae::render {

class DrawList;
struct DrawBatch;
class TextureCache;

struct SceneView {
  Mat4 view{1.0f};
  Mat4 projection{1.0f};
  Vec3 cameraPosition{0, 0, 0};
};

struct SceneLight {
  Vec3 direction{0, -1, 0};  // the way the light travels
  Vec3 color{0, 0, 0};       // colour times intensity; black without a light
};

class ScenePass {
 public:
  explicit ScenePass(TextureCache& textures);
  ~ScenePass();
  ScenePass(const ScenePass&) = delete;
  ScenePass& operator=(const ScenePass&) = delete;

  bool valid() const { return program_.valid(); }
  // Draws into the bound framebuffer with depth testing; the caller has cleared it. Returns
  // the number of triangles sent.
  size_t Draw(const DrawList& list, const SceneView& view, const SceneLight& light, const RenderEnvironment& env);
  // Right after Draw, with its depth and stencil in place: the list's silhouettes, flat and
  // see-through, wherever a cover is drawn in front of them.
  void DrawSilhouettes(const DrawList& list);

 private:
  // One instanced call for the batch's shape, facing and instances; returns its triangles.
  size_t DrawBatchShapes(const DrawBatch& batch);

  TextureCache& textures_;
  ShapeLibrary shapes_;
  GlProgram program_;
  unsigned instanceBuffer_ = 0;
  size_t instanceCapacity_ = 0;
  unsigned whiteTexture_ = 0;
  int uView_ = -1, uProjection_ = -1, uCamera_ = -1, uLightDir_ = -1, uLightColor_ = -1, uAmbient_ = -1;
  int uFogMode_ = -1, uFogColor_ = -1, uFogParams_ = -1, uTexture_ = -1, uSilhouette_ = -1;
};

}  // namespace sundae::render
