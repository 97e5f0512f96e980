#pragma once
// Small helpers for 2D textures.
namespace sundae::render {

// A new RGBA texture from tightly packed 8-bit pixels (rows bottom first), linearly filtered,
// clamped at the edges; with mipmaps when asked (pictures drawn smaller than their size).
unsigned UploadRgba(const unsigned char* pixels, int width, int height, bool mipmaps);

}  // namespace sundae::render
