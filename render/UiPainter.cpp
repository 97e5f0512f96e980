/*
 * Draws every quad with one shader program and one unit square, which the vertex shader stretches
 * to the wanted rectangle. Begin binds the program and the square and sets the blend and depth
 * state, Quad then sets the uniforms and draws, and End undoes part of that state. Quad relies on
 * Begin having run and on nothing rebinding the program or vertex array in between. It writes the
 * whole style each time, so nothing carries over from the quad before.
 */
#include "render/UiPainter.h"

#include <glm/gtc/type_ptr.hpp>

#include "render/Gl.h"
#include "render/GlTexture.h"

namespace sundae::render {

namespace {

// The corner serves as texture coordinate and as blend factor: with min (10, 20) and max (30, 60),
// corner (1, 0) lands at (30, 20).
const char* kVertex = R"(layout(location = 0) in vec2 aCorner;  // 0..1
uniform mat4 uMatrix;
uniform vec4 uRect;  // min x, min y, max x, max y in the local plane
out vec2 vUv;
void main() {
  vUv = aCorner;
  gl_Position = uMatrix * vec4(mix(uRect.xy, uRect.zw, aCorner), 0.0, 1.0);
}
)";

const char* kFragment = R"(in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform int uShape;        // 0 rectangle, 1 ellipse, 2 rounded rectangle, 3..5 marks
uniform float uRadius;     // rounded corners, fraction of the shorter side
uniform vec2 uPixels;      // size on screen
uniform int uFill;         // 0 none, 1 horizontal, 2 vertical, 3 radial
uniform float uFillAmount;
uniform int uFillOrigin;
uniform int uClockwise;
out vec4 fragColor;
const float PI = 3.14159265358979;
// Distance from p to the segment a-b.
float Segment(vec2 p, vec2 a, vec2 b) {
  vec2 pa = p - a, ba = b - a;
  float h = clamp(dot(pa, ba) / max(dot(ba, ba), 1e-6), 0.0, 1.0);
  return length(pa - ba * h);
}
// Distance (in units of the disc's radius) to the stroke of a mark: 3 tick, 4 cross,
// 5 exclamation mark.
float MarkDistance(int shape, vec2 q) {
  if (shape == 3)
    return min(Segment(q, vec2(-0.46, 0.02), vec2(-0.14, -0.32)), Segment(q, vec2(-0.14, -0.32), vec2(0.46, 0.36)));
  if (shape == 4)
    return min(Segment(q, vec2(-0.36, -0.36), vec2(0.36, 0.36)), Segment(q, vec2(-0.36, 0.36), vec2(0.36, -0.36)));
  return min(Segment(q, vec2(0.0, 0.5), vec2(0.0, -0.06)), length(q - vec2(0.0, -0.4)));
}
void main() {
  if (uFill != 0) {
    if (uFillAmount <= 0.0) discard;
    if (uFill == 1) {
      float x = uFillOrigin == 0 ? vUv.x : 1.0 - vUv.x;
      if (x > uFillAmount) discard;
    } else if (uFill == 2) {
      float y = uFillOrigin == 0 ? vUv.y : 1.0 - vUv.y;
      if (y > uFillAmount) discard;
    } else if (uFill == 3 && uFillAmount < 1.0) {
      // Origins 0 bottom, 1 right, 2 top, 3 left; the slice sweeps from there.
      float start = uFillOrigin == 0 ? -0.5 * PI : uFillOrigin == 1 ? 0.0 : uFillOrigin == 2 ? 0.5 * PI : PI;
      vec2 d = vUv - 0.5;
      float a = atan(d.y, d.x);
      float sweep = uClockwise == 1 ? start - a : a - start;
      sweep = mod(sweep, 2.0 * PI);
      if (sweep > uFillAmount * 2.0 * PI) discard;
    }
  }
  float coverage = 1.0;
  vec2 halfSize = max(uPixels * 0.5, vec2(0.5));
  vec2 p = (vUv - 0.5) * uPixels;
  if (uShape == 1) {
    float d = length(p / halfSize);
    coverage = clamp((1.0 - d) * min(halfSize.x, halfSize.y) + 0.5, 0.0, 1.0);
  } else if (uShape == 2) {
    float r = clamp(uRadius, 0.0, 0.5) * min(uPixels.x, uPixels.y);
    vec2 q = abs(p) - halfSize + r;
    float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    coverage = clamp(0.5 - dist, 0.0, 1.0);
  }
  vec4 c = uColor * texture(uTexture, vUv);
  if (uShape >= 3) {
    // A mark: a disc in the colour with a white stroke on it.
    float radius = min(halfSize.x, halfSize.y);
    coverage = clamp((1.0 - length(p / halfSize)) * radius + 0.5, 0.0, 1.0);
    float stroke = (MarkDistance(uShape, p / halfSize) - 0.13) * radius;
    c.rgb = mix(c.rgb, vec3(1.0), clamp(0.5 - stroke, 0.0, 1.0));
  }
  c.a *= coverage;
  if (c.a <= 0.0) discard;
  fragColor = c;
}
)";

}  // namespace

UiPainter::UiPainter() : program_(kVertex, kFragment, "interface") {
  uMatrix_ = program_.Uniform("uMatrix");
  uRect_ = program_.Uniform("uRect");
  uColor_ = program_.Uniform("uColor");
  uTexture_ = program_.Uniform("uTexture");
  uShape_ = program_.Uniform("uShape");
  uRadius_ = program_.Uniform("uRadius");
  uPixels_ = program_.Uniform("uPixels");
  uFill_ = program_.Uniform("uFill");
  uFillAmount_ = program_.Uniform("uFillAmount");
  uFillOrigin_ = program_.Uniform("uFillOrigin");
  uClockwise_ = program_.Uniform("uClockwise");
  // Two triangles sharing the diagonal from (0, 0) to (1, 1); Quad draws these six vertices.
  const float corners[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glBindVertexArray(0);
  const unsigned char white[4] = {255, 255, 255, 255};
  // Untextured quads sample this single white pixel, which leaves their colour unchanged, so the
  // shader needs no separate path without a texture.
  white_ = UploadRgba(white, 1, 1, false);
}

UiPainter::~UiPainter() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &buffer_);
  glDeleteTextures(1, &white_);
}

void UiPainter::Begin(bool depthTest) {
  program_.Use();
  glBindVertexArray(vao_);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that drawing over an opaque target keeps it opaque: 0.5 over 1
  // gives 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  // Quads do not write depth, so among themselves the drawing order alone decides what is on top.
  glDepthMask(GL_FALSE);
  if (depthTest) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glActiveTexture(GL_TEXTURE0);
  glUniform1i(uTexture_, 0);
}

void UiPainter::Quad(const Mat4& localToClip, Vec2 min, Vec2 max, Vec2 pixels, const QuadStyle& s) {
  if (!program_.valid() || s.color.a <= 0.0f) return;
  glUniformMatrix4fv(uMatrix_, 1, GL_FALSE, glm::value_ptr(localToClip));
  glUniform4f(uRect_, min.x, min.y, max.x, max.y);
  glUniform4fv(uColor_, 1, glm::value_ptr(s.color));
  // Shape and fill go over as plain integers that the shader compares with literals, so the enum
  // values and the shader's numbers must change together.
  glUniform1i(uShape_, static_cast<int>(s.shape));
  glUniform1f(uRadius_, s.cornerRadius);
  glUniform2f(uPixels_, pixels.x, pixels.y);
  glUniform1i(uFill_, static_cast<int>(s.fill));
  glUniform1f(uFillAmount_, s.fillAmount);
  glUniform1i(uFillOrigin_, s.fillOrigin);
  glUniform1i(uClockwise_, s.fillClockwise ? 1 : 0);
  glBindTexture(GL_TEXTURE_2D, s.texture ? s.texture : white_);
  glDrawArrays(GL_TRIANGLES, 0, 6);
}

void UiPainter::End() {
  glBindVertexArray(0);
  // Depth writes must come back on, since glClear also obeys the mask and would leave the depth
  // buffer untouched. Culling and the depth test stay as Begin set them.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace sundae::render
