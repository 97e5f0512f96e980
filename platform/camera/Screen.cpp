/*
 * Stores a new pixel size only when both sides are at least 1, so the height that aspect() divides
 * by stays nonzero.
 */
#include "platform/camera/Screen.h"

#include <string>

#include "platform/Log.h"

namespace sundae {

bool Screen::SetSize(int width, int height) {
  if (width < 1 || height < 1) {
    Log::Error("Screen: refused size " + std::to_string(width) + "x" + std::to_string(height) + "; keeping " +
               std::to_string(width_) + "x" + std::to_string(height_));
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

}  // namespace sundae
