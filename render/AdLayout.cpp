/*
 * Derives each advert box from the viewport size alone, so equal viewports give equal boxes.
 */
#include "render/AdLayout.h"

#include <algorithm>

namespace sundae::render {

AdLayout LayoutAds(const Viewport& vp, bool bannerAtTop) {
  const auto w = static_cast<float>(vp.width), h = static_cast<float>(vp.height);
  AdLayout l;
  // A phone banner is 320 x 50 points, as wide as the screen.
  const float bannerHeight = std::min(w * 50.0f / 320.0f, h * 0.15f);
  l.banner = bannerAtTop ? Vec4(0, h - bannerHeight, w, h) : Vec4(0, 0, w, bannerHeight);
  // The shorter side sets the size in either orientation, never under 32 pixels: 1080 x 1920 gives
  // a button of 129.6 and a margin of 38.88.
  const float button = std::max(std::min(w, h) * 0.12f, 32.0f);
  const float margin = button * 0.3f;
  l.closeButton = Vec4(w - margin - button, h - margin - button, w - margin, h - margin);
  l.title = Vec4(0, h * 0.55f, w, h * 0.70f);
  l.countdown = Vec4(0, h * 0.35f, w, h * 0.55f);
  l.hint = Vec4(0, h * 0.25f, w, h * 0.35f);
  return l;
}

// Edges count as inside, so a box of zero size still contains its own corner.
bool BoxContains(const Vec4& box, Vec2 p) { return p.x >= box.x && p.x <= box.z && p.y >= box.y && p.y <= box.w; }

}  // namespace sundae::render
