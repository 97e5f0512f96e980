/*
 * Reads the current GL state into members on construction and writes it back on destruction, so
 * the object's scope marks the span in which state may be changed. The same context must be
 * current at both ends. Only the state listed in the constructor is covered; a nested draw that
 * changes more needs a matching pair of lines here.
 */
#include "render/GlStateKeeper.h"

namespace sundae::render {

namespace {
void Switch(GLenum cap, GLboolean on) {
  if (on)
    glEnable(cap);
  else
    glDisable(cap);
}
}  // namespace

GlStateKeeper::GlStateKeeper() {
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer_);
  glGetIntegerv(GL_VIEWPORT, viewport_);
  glGetIntegerv(GL_CURRENT_PROGRAM, &program_);
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray_);
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer_);
  glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture_);
  // Texture bindings belong to a unit, so unit 0 is selected to read its binding. The active unit
  // has to be saved before this, and unit 0 stays selected after the constructor.
  glActiveTexture(GL_TEXTURE0);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture_);
  glGetIntegerv(GL_DEPTH_FUNC, &depthFunc_);
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask_);
  glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrcRgb_);
  glGetIntegerv(GL_BLEND_DST_RGB, &blendDstRgb_);
  glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSrcAlpha_);
  glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDstAlpha_);
  blend_ = glIsEnabled(GL_BLEND);
  depthTest_ = glIsEnabled(GL_DEPTH_TEST);
  stencilTest_ = glIsEnabled(GL_STENCIL_TEST);
  cullFace_ = glIsEnabled(GL_CULL_FACE);
  scissorTest_ = glIsEnabled(GL_SCISSOR_TEST);
}

GlStateKeeper::~GlStateKeeper() {
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer_));
  glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
  glUseProgram(static_cast<GLuint>(program_));
  glBindVertexArray(static_cast<GLuint>(vertexArray_));
  glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer_));
  // The texture goes back to unit 0 before the saved unit is made active again; in the reverse
  // order it could be bound to the wrong unit.
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture_));
  glActiveTexture(static_cast<GLenum>(activeTexture_));
  glDepthFunc(static_cast<GLenum>(depthFunc_));
  glDepthMask(depthMask_);
  glBlendFuncSeparate(static_cast<GLenum>(blendSrcRgb_), static_cast<GLenum>(blendDstRgb_),
                      static_cast<GLenum>(blendSrcAlpha_), static_cast<GLenum>(blendDstAlpha_));
  Switch(GL_BLEND, blend_);
  Switch(GL_DEPTH_TEST, depthTest_);
  Switch(GL_STENCIL_TEST, stencilTest_);
  Switch(GL_CULL_FACE, cullFace_);
  Switch(GL_SCISSOR_TEST, scissorTest_);
}

}  // namespace sundae::render
