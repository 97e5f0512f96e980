/*
 * Creates a 2D texture and leaves it bound to the active texture unit, with the unpack alignment
 * still at 1; the caller owns the returned name and has to delete it.
 */
#include "render/GlTexture.h"

#include "render/Gl.h"

namespace sundae::render {

unsigned UploadRgba(const unsigned char* pixels, int width, int height, bool mipmaps) {
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Works from the level uploaded above; without the smaller levels, the mipmap filter would leave
  // the texture incomplete.
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  return tex;
}

}  // namespace sundae::render
