/*
 * Holds the view's size and works out the safe area from the edge insets. The insets are stored as
 * given and cleaned on every read, so they fit again after a resize. Origin and size both go
 * through safeInsets() and therefore agree.
 */
#include "platform/camera/Screen.h"

#include <algorithm>
#include <cmath>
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

Vec4 Screen::safeInsets() const {
  auto usable = [](float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; };
  Vec4 in(usable(insets_.x), usable(insets_.y), usable(insets_.z), usable(insets_.w));
  // Each axis keeps at least a pixel; the insets of a side are cut in proportion.
  auto fit = [](float& a, float& b, float extent) {
    const float room = std::max(extent - 1.0f, 0.0f);
    if (a + b > room) {
      // Width 100 with insets 80 and 40: room is 99, k is 0.825, and they become 66 and 33,
      // leaving one pixel.
      const float k = room / (a + b);
      a *= k;
      b *= k;
    }
  };
  fit(in.x, in.z, static_cast<float>(width_));
  fit(in.y, in.w, static_cast<float>(height_));
  return in;
}

Vec2 Screen::safeOrigin() const {
  const Vec4 in = safeInsets();
  return {in.x, in.y};
}

Vec2 Screen::safeSize() const {
  const Vec4 in = safeInsets();
  return {static_cast<float>(width_) - in.x - in.z, static_cast<float>(height_) - in.y - in.w};
}

}  // namespace sundae
