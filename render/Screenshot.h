#pragma once
// Reads what was drawn and writes it as a PNG file.
#include <string>
#include <vector>

#include "render/Viewport.h"

namespace sundae::render {

// The pixels of a rectangle of the bound framebuffer, RGBA, rows top first.
std::vector<unsigned char> ReadPixels(const Viewport& area);
// Writes RGBA pixels (rows top first) as a PNG; false and `error` on failure.
bool WritePng(const std::string& file, const std::vector<unsigned char>& rgba, int width, int height,
              std::string& error);
// Both at once: the rectangle as a PNG.
bool SaveScreenshot(const std::string& file, const Viewport& area, std::string& error);

}  // namespace sundae::render
