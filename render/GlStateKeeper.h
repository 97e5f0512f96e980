#pragma once
// Keeps the GL state that a nested draw changes (an off-screen picture drawn while another pass
// is under way) and puts it back when it goes out of scope: the framebuffer, viewport,
// program, vertex array, array buffer, the bound texture of unit 0 and the switches and
// functions of blending, depth, stencil, culling and scissor. A pass that was interrupted
// goes on as if nothing had happened (with WebGL, uniforms set for the wrong program are
// errors, not silent).
#include "render/Gl.h"

namespace sundae::render {

class GlStateKeeper {
 public:
  GlStateKeeper();
  ~GlStateKeeper();
  GlStateKeeper(const GlStateKeeper&) = delete;
  GlStateKeeper& operator=(const GlStateKeeper&) = delete;

 private:
  GLint framebuffer_ = 0, program_ = 0, vertexArray_ = 0, arrayBuffer_ = 0, texture_ = 0, activeTexture_ = 0;
  GLint viewport_[4] = {0, 0, 0, 0};
  GLint depthFunc_ = 0, blendSrcRgb_ = 0, blendDstRgb_ = 0, blendSrcAlpha_ = 0, blendDstAlpha_ = 0;
  GLboolean depthMask_ = GL_TRUE;
  GLboolean blend_ = GL_FALSE, depthTest_ = GL_FALSE, stencilTest_ = GL_FALSE, cullFace_ = GL_FALSE,
            scissorTest_ = GL_FALSE;
};

}  // namespace sundae::render
