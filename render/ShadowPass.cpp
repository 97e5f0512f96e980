/*
 * Turns blobs into flat quads just above y = 0 and blends them over the finished scene in one draw
 * call. Draw rebuilds the vertex list on the CPU for each call, uploads it to a single streamed
 * buffer, and lets the fragment shader round off each quad and fade it with distance. It depends
 * on the depth and stencil of the scene pass and writes neither.
 */
#include "render/ShadowPass.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/RenderEnvironment.h"
#include "render/Gl.h"
#include "render/ScenePass.h"
#include "render/StencilBits.h"

namespace sundae::render {

namespace {

// Both shaders start without a version line here; the quad corners are already in world space, so
// there is no model matrix.
const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;  // on the ground, in the world
layout(location = 1) in vec3 aBlob;      // x, y across the blob (-1..1), z its strength
uniform mat4 uViewProjection;
out vec3 vBlob;
out vec3 vWorld;
void main() {
  vBlob = aBlob;
  vWorld = aPosition;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Strength is full out to a quarter of the radius and reaches zero at 1, so the quad's corners (r
// about 1.41) are discarded and the square never shows.
const char* kFragment = R"(
in vec3 vBlob;
in vec3 vWorld;
uniform vec3 uCamera;
uniform vec2 uFog;  // distance where the fog starts and where it hides everything
out vec4 fragColor;
void main() {
  float r = length(vBlob.xy);
  float shade = vBlob.z * (1.0 - smoothstep(0.25, 1.0, r));
  float d = distance(vWorld, uCamera);
  shade *= 1.0 - clamp((d - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
  if (shade <= 0.002) discard;
  // Blended by taking the darker: white where there is no shadow.
  fragColor = vec4(vec3(1.0 - shade), 1.0);
}
)";

// Just above the ground, so the blob is not lost in the floor's own depth.
constexpr float kLift = 0.012f;
// How dark a blob is at the ground, and the height at which it has faded out.
constexpr float kStrength = 0.38f;
// Strength falls linearly: a blob at height 1.75 gets 0.38 * 0.5 = 0.19.
constexpr float kFadeHeight = 3.5f;
// A blob reaches a little past the thing's footprint, and spreads as the thing rises.
constexpr float kMargin = 0.06f;
constexpr float kSpreadPerUnit = 0.3f;
// Least half-extent before spreading, so that a very thin thing still casts a visible blob.
constexpr float kSmallest = 0.1f;

}  // namespace

ShadowPass::ShadowPass() : program_(kVertex, kFragment, "shadow") {
  uViewProjection_ = program_.Uniform("uViewProjection");
  uCamera_ = program_.Uniform("uCamera");
  uFog_ = program_.Uniform("uFog");
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // Six floats per vertex, position then blob, matching the order in which Draw appends them.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glBindVertexArray(0);
}

ShadowPass::~ShadowPass() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &buffer_);
}

void ShadowPass::Draw(const std::vector<ShadowBlob>& blobs, const SceneView& view, const RenderEnvironment& env) {
  if (!program_.valid() || blobs.empty()) return;
  vertices_.clear();
  for (const ShadowBlob& b : blobs) {
    const float strength = kStrength * std::clamp(1.0f - b.height / kFadeHeight, 0.0f, 1.0f);
    if (strength <= 0) continue;
    // A half-extent of 0.5 at height 1 becomes 0.5 * 1.3 + 0.06 = 0.71.
    const Vec2 half = glm::max(b.half, Vec2(kSmallest)) * (1.0f + kSpreadPerUnit * b.height) + kMargin;
    const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners) {
      vertices_.insert(vertices_.end(),
                       {b.center.x + c[0] * half.x, kLift, b.center.y + c[1] * half.y, c[0], c[1], strength});
    }
  }
  if (vertices_.empty()) return;
  // Without fog both distances stay huge, so the shader's fog term clamps to 0 and the shade is
  // untouched.
  float fogStart = 1e30f, fogEnd = 1e30f;
  if (env.fog) {
    fogEnd = FullyFoggedDistance(env);
    // Only linear fog has a start distance; the other modes fade from the camera on. The min keeps
    // the start from passing the end.
    fogStart = env.fogMode == FogMode::Linear ? std::min(env.fogStart, fogEnd) : 0.0f;
  }
  program_.Use();
  const Mat4 viewProjection = view.projection * view.view;
  glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(uCamera_, 1, glm::value_ptr(view.cameraPosition));
  glUniform2f(uFog_, fogStart, fogEnd);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
               GL_STREAM_DRAW);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Depth is tested but not written, so nearer things hide a blob while overlapping blobs do not
  // hide each other.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // GL_MIN ignores the blend factors, so none are set here.
  glBlendEquation(GL_MIN);
  glEnable(GL_STENCIL_TEST);
  // Only the drawn bit is compared: a pixel that also carries the cover bit (value 3) still
  // passes.
  glStencilFunc(GL_EQUAL, kStencilDrawn, kStencilDrawn);
  glStencilMask(0);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size() / 6));
  glDisable(GL_STENCIL_TEST);
  // glClear obeys the stencil and depth masks, so both must be opened again or later clears would
  // leave old values behind.
  glStencilMask(0xFF);
  glBlendEquation(GL_FUNC_ADD);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

}  // namespace sundae::render
