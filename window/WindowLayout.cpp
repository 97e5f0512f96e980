/*
 * Fits the game's viewport into the drawable, limiting only its width.
 */
#include "window/WindowLayout.h"

#include <algorithm>
#include <cmath>

namespace sundae {

render::Viewport GameViewport(int drawableWidth, int drawableHeight) {
  render::Viewport vp{0, 0, std::max(drawableWidth, 0), std::max(drawableHeight, 0)};
  if (vp.width == 0 || vp.height == 0) return vp;
  const int widest = static_cast<int>(std::lround(static_cast<float>(vp.height) * kWidestGameAspect));
  // For 1920x1080, widest is 810, so x becomes 555 and width 810.
  if (vp.width > widest) {
    vp.x = (vp.width - widest) / 2;
    vp.width = widest;
  }
  return vp;
}

}  // namespace sundae
