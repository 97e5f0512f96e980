/*
 * Caps the game's width by the drawable's height, then measures edge insets against the resulting
 * rectangle.
 */
#include "window/WindowLayout.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

namespace sundae {

render::Viewport GameViewport(int drawableWidth, int drawableHeight) {
  render::Viewport vp{0, 0, std::max(drawableWidth, 0), std::max(drawableHeight, 0)};
  if (vp.width == 0 || vp.height == 0) return vp;
  const int widest = static_cast<int>(std::lround(static_cast<float>(vp.height) * kWidestGameAspect));
  if (vp.width > widest) {
    // Needs the full width, so it comes before the narrowing: 1920x1080 gives widest 810 and x
    // 555.
    vp.x = (vp.width - widest) / 2;
    vp.width = widest;
  }
  return vp;
}

Vec4 ViewportInsets(Vec4 in, int drawableWidth, int drawableHeight, const render::Viewport& vp) {
  const auto right = static_cast<float>(drawableWidth - vp.x - vp.width);
  const auto top = static_cast<float>(drawableHeight - vp.y - vp.height);
  // Each inset loses the bar on its side; one smaller than its bar would go negative, hence the
  // clamp to zero.
  return glm::max(Vec4(in.x - static_cast<float>(vp.x), in.y - static_cast<float>(vp.y), in.z - right, in.w - top),
                  Vec4(0));
}

}  // namespace sundae
