/*
 * Draws the instanced meshes of a DrawList with one lit shader and, in a second step, flat
 * silhouettes of parts hidden behind a cover. Draw uploads the instances and the frame's uniforms
 * once, then issues one instanced call per batch. DrawSilhouettes reuses that buffer and those
 * matrices, so it must follow a Draw of the same list. It also tests against the depth and the
 * cover marks Draw left, and those marks are written only if the caller turned the stencil test
 * on. Both send their batches through DrawBatchShapes, which sets culling and binds the batch's
 * instances.
 */
#include "render/ScenePass.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "render/DrawList.h"
#include "render/Gl.h"
#include "render/GlTexture.h"
#include "render/StencilBits.h"
#include "render/TextureCache.h"

namespace sundae::render {

namespace {

// Locations 0 to 2 are the mesh's own vertex data; 3 to 11 come from the instance. Normals have
// their own matrix columns because the model matrix would tilt them under uneven scaling. vDepth
// is the distance along the view's z axis, which the fog uses.
const char* kVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aNormal0;
layout(location = 8) in vec4 aNormal1;
layout(location = 9) in vec4 aNormal2;
layout(location = 10) in vec4 aColor;
layout(location = 11) in vec4 aEmission;
uniform mat4 uView;
uniform mat4 uProjection;
out vec3 vNormal;
out vec3 vWorld;
out float vDepth;
out vec2 vUv;
out vec4 vColor;
out vec4 vEmission;
void main() {
  vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
  vec4 viewPosition = uView * world;
  gl_Position = uProjection * viewPosition;
  vNormal = mat3(aNormal0.xyz, aNormal1.xyz, aNormal2.xyz) * aNormal;
  vWorld = world.xyz;
  vDepth = viewPosition.z;
  vUv = aUv;
  vColor = aColor;
  vEmission = aEmission;
}
)";

// The alpha of uSilhouette picks the flat branch, which skips light and fog. In the lit branch
// shininess sets both the exponent and the strength of the highlight: 0.5 gives an exponent of 52
// and halves the highlight. With linear fog from 10 to 30, a depth of 15 keeps (30 - 15) / 20 =
// 0.75 of the colour; the clamp leaves things nearer than the start unfogged.
const char* kFragment = R"(in vec3 vNormal;
in vec3 vWorld;
in float vDepth;
in vec2 vUv;
in vec4 vColor;
in vec4 vEmission;
uniform vec3 uCamera;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uFogMode;     // -1 none, 0 linear, 1 exponential, 2 exponential squared
uniform vec3 uFogColor;
uniform vec3 uFogParams;  // start, end, density
uniform sampler2D uTexture;
uniform vec4 uSilhouette;  // rgb the tint, a the opacity; a of 0 for the lit scene
out vec4 fragColor;
void main() {
  if (uSilhouette.a > 0.0) {
    // Flat: the thing's own colour, lightened, so a player reads what it is through the stack.
    fragColor = vec4(mix(vColor.rgb, uSilhouette.rgb, 0.2), uSilhouette.a);
    return;
  }
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;  // flat shapes are seen from both sides
  vec4 base = vColor * texture(uTexture, vUv);
  vec3 toLight = -normalize(uLightDir);
  float diffuse = max(dot(n, toLight), 0.0);
  vec3 toEye = normalize(uCamera - vWorld);
  float shininess = vEmission.w;
  float specular = 0.0;
  if (shininess > 0.0 && diffuse > 0.0)
    specular = pow(max(dot(n, normalize(toLight + toEye)), 0.0), mix(8.0, 96.0, shininess)) * shininess;
  vec3 color = base.rgb * (uAmbient + uLightColor * diffuse) + uLightColor * specular * 0.6 + vEmission.rgb;
  if (uFogMode >= 0) {
    float d = max(vDepth, 0.0);
    float keep;
    if (uFogMode == 0) keep = (uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 1e-4);
    else if (uFogMode == 1) keep = exp(-uFogParams.z * d);
    else keep = exp(-(uFogParams.z * d) * (uFogParams.z * d));
    color = mix(uFogColor, color, clamp(keep, 0.0, 1.0));
  }
  fragColor = vec4(color, base.a);
}
)";

Vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

// Silhouettes: a light tint at this opacity over the stack.
constexpr float kSilhouetteTint[3] = {1.0f, 1.0f, 1.0f};
// Has to stay above 0, since the shader takes an alpha of 0 to mean the lit scene.
constexpr float kSilhouetteOpacity = 0.8f;

}  // namespace

ScenePass::ScenePass(TextureCache& textures) : textures_(textures), program_(kVertex, kFragment, "scene") {
  uView_ = program_.Uniform("uView");
  uProjection_ = program_.Uniform("uProjection");
  uCamera_ = program_.Uniform("uCamera");
  uLightDir_ = program_.Uniform("uLightDir");
  uLightColor_ = program_.Uniform("uLightColor");
  uAmbient_ = program_.Uniform("uAmbient");
  uFogMode_ = program_.Uniform("uFogMode");
  uFogColor_ = program_.Uniform("uFogColor");
  uFogParams_ = program_.Uniform("uFogParams");
  uTexture_ = program_.Uniform("uTexture");
  uSilhouette_ = program_.Uniform("uSilhouette");
  glGenBuffers(1, &instanceBuffer_);
  const unsigned char white[4] = {255, 255, 255, 255};
  // Used where a batch has no texture: it samples as 1 in each channel, so the instance colour
  // comes through unchanged.
  whiteTexture_ = UploadRgba(white, 1, 1, false);
}

ScenePass::~ScenePass() {
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteTextures(1, &whiteTexture_);
}

size_t ScenePass::Draw(const DrawList& list, const SceneView& view, const SceneLight& light,
                       const RenderEnvironment& env) {
  if (!program_.valid() || list.instances().empty()) return 0;
  const auto& instances = list.instances();
  const size_t bytes = instances.size() * sizeof(MeshInstance);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // A fresh store every frame, so the driver need not wait for last frame's draws to finish
  // with the old one.
  instanceCapacity_ = std::max(instanceCapacity_, bytes);
  // The capacity grows to the largest list so far, so a smaller frame asks for the same size again
  // and fills only the front.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());

  program_.Use();
  glUniformMatrix4fv(uView_, 1, GL_FALSE, glm::value_ptr(view.view));
  glUniformMatrix4fv(uProjection_, 1, GL_FALSE, glm::value_ptr(view.projection));
  glUniform3fv(uCamera_, 1, glm::value_ptr(view.cameraPosition));
  glUniform3fv(uLightDir_, 1, glm::value_ptr(light.direction));
  glUniform3fv(uLightColor_, 1, glm::value_ptr(light.color));
  const Vec3 ambient = Rgb(env.ambientColor);
  glUniform3fv(uAmbient_, 1, glm::value_ptr(ambient));
  // The enum's number goes to the shader as it is, so its values have to match the 0, 1 and 2
  // tested there.
  glUniform1i(uFogMode_, env.fog ? static_cast<int>(env.fogMode) : -1);
  const Vec3 fogColor = Rgb(env.fogColor);
  glUniform3fv(uFogColor_, 1, glm::value_ptr(fogColor));
  glUniform3f(uFogParams_, env.fogStart, env.fogEnd, env.fogDensity);
  glUniform4f(uSilhouette_, 0, 0, 0, 0);
  glUniform1i(uTexture_, 0);
  glActiveTexture(GL_TEXTURE0);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  size_t triangles = 0;
  for (const DrawBatch& batch : list.batches()) {
    // With the stencil test on (the caller's choice), every drawn pixel is marked, and a
    // cover's pixels twice; whatever is drawn later in front of a cover marks it plain again.
    glStencilFunc(GL_ALWAYS, batch.cover ? kStencilDrawn | kStencilCover : kStencilDrawn, 0xFF);
    if (batch.transparent) {
      glEnable(GL_BLEND);
      // Alpha has its own factors so that it builds up as coverage: 0.5 over a clear target gives
      // 0.5, where the colour factors would give 0.25. Icons, drawn on a clear background, depend
      // on this.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      // Transparent parts are still tested against depth but write none, so they do not block what
      // is drawn behind them later.
      glDepthMask(GL_FALSE);
    } else {
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
    }
    const unsigned texture = batch.texture.empty() ? 0 : textures_.Get(batch.texture).texture;
    glBindTexture(GL_TEXTURE_2D, texture ? texture : whiteTexture_);
    triangles += DrawBatchShapes(batch);
  }
  glBindVertexArray(0);
  // A depth clear obeys this mask, so a transparent last batch would otherwise keep the next clear
  // from resetting the depth.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  return triangles;
}

void ScenePass::DrawSilhouettes(const DrawList& list) {
  if (!program_.valid() || list.silhouetteBatches().empty()) return;
  // Right after Draw: the program, its uniforms and the instances are still in place.
  program_.Use();
  glUniform4f(uSilhouette_, kSilhouetteTint[0], kSilhouetteTint[1], kSilhouetteTint[2], kSilhouetteOpacity);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_GREATER);  // only what lies behind the cover drawn there
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Only on the cover's pixels, and once per pixel: the nearest silhouette clears the mark.
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_EQUAL, kStencilCover, kStencilCover);
  glStencilOp(GL_KEEP, GL_KEEP, GL_ZERO);
  // Limits the zeroing to the cover bit, so the drawn mark stays in place.
  glStencilMask(kStencilCover);
  for (const DrawBatch& batch : list.silhouetteBatches()) DrawBatchShapes(batch);
  // Stencil clears obey the mask as well, so all bits have to be writable again before the next
  // frame's clear.
  glStencilMask(0xFF);
  glDisable(GL_STENCIL_TEST);
  glUniform4f(uSilhouette_, 0, 0, 0, 0);
  glBindVertexArray(0);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
}

size_t ScenePass::DrawBatchShapes(const DrawBatch& batch) {
  const GpuShape& shape = shapes_.Get(batch.shape);
  if (shape.closed) {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Front faces wind clockwise on screen in this left-handed world; a mirroring matrix
    // turns them round.
    glFrontFace(batch.mirrored ? GL_CCW : GL_CW);
  } else {
    glDisable(GL_CULL_FACE);
  }
  glBindVertexArray(shape.vao);
  // The batch's first instance is chosen here because GL 3.3 and ES 3.0 have no draw call with a
  // base instance. The vertex array must be bound before this, since it is what stores the
  // attribute pointers.
  ShapeLibrary::BindInstances(instanceBuffer_, batch.first);
  glDrawElementsInstanced(GL_TRIANGLES, shape.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(batch.count));
  // Three indices make a triangle, so 36 indices drawn for 10 instances count as 120.
  return static_cast<size_t>(shape.indexCount / 3) * batch.count;
}

}  // namespace sundae::render
