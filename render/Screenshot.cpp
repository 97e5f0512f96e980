#include "render/Screenshot.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <string>

#include "platform/SafeFile.h"
#include "render/Gl.h"

namespace sundae::render {

std::vector<unsigned char> ReadPixels(const Viewport& area) {
  const int w = std::max(area.width, 0), h = std::max(area.height, 0);
  std::vector<unsigned char> bottomFirst(static_cast<size_t>(w) * h * 4);
  if (w == 0 || h == 0) return bottomFirst;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(area.x, area.y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomFirst.data());
  std::vector<unsigned char> topFirst(bottomFirst.size());
  const size_t row = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y)
    std::copy_n(bottomFirst.data() + static_cast<size_t>(y) * row, row,
                topFirst.data() + static_cast<size_t>(h - 1 - y) * row);
  // A screenshot is opaque whatever alpha the frame left behind.
  for (size_t i = 3; i < topFirst.size(); i += 4) topFirst[i] = 255;
  return topFirst;
}

bool WritePng(const std::string& file, const std::vector<unsigned char>& rgba, int width, int height,
              std::string& error) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
    error = "nothing to write";
    return false;
  }
  // A screenshot is written at start-up's end, where its time shows. stb by default compresses
  // at level 8 and tries every row filter on every row; level 4 with the "up" filter for all
  // rows encodes a frame in about 60 % of that time, to a file hardly larger. Set once: the
  // settings are stb's own globals.
  static const bool settingsChosen = [] {
    stbi_write_png_compression_level = 4;
    stbi_write_force_png_filter = 2;
    return true;
  }();
  (void)settingsChosen;
  // Encoded in memory, then written as every file of the program is: whole or not at all, and
  // never into whatever stands at the path (a FIFO would hold the game up).
  std::string png;
  const auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
    error = "cannot encode " + file;
    return false;
  }
  std::string why;
  if (!SafeFile::WriteAtomically(file, png, why)) {
    error = "cannot write " + file + ": " + why;
    return false;
  }
  return true;
}

bool SaveScreenshot(const std::string& file, const Viewport& area, std::string& error) {
  return WritePng(file, ReadPixels(area), area.width, area.height, error);
}

}  // namespace sundae::render
