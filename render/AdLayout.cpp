/*
 * Turns a viewport size and safe-area insets into pixel boxes for both the banner and the
 * full-screen advert, keeping no state between calls.
 */
#include "render/AdLayout.h"

#include <algorithm>
#include <glm/common.hpp>

namespace sundae::render {

AdLayout LayoutAds(const Viewport& vp, bool bannerAtTop, Vec4 in) {
  const auto w = static_cast<float>(vp.width), h = static_cast<float>(vp.height);
  in = glm::max(in, Vec4(0));
  AdLayout l;
  // A phone banner is 320 x 50 points, as wide as the safe area.
  const float safeWidth = std::max(w - in.x - in.z, 1.0f);
  // The cap stops a wide, low window from losing much of its height: 800 x 400 without insets asks
  // for 125 pixels and gets 60, while 400 x 800 gets its full 62.5.
  const float bannerHeight = std::min(safeWidth * 50.0f / 320.0f, h * 0.15f);
  if (bannerAtTop) {
    l.bannerAdvert = Vec4(in.x, h - in.w - bannerHeight, w - in.z, h - in.w);
    l.banner = Vec4(0, l.bannerAdvert.y, w, h);
  } else {
    l.bannerAdvert = Vec4(in.x, in.y, w - in.z, in.y + bannerHeight);
    l.banner = Vec4(0, 0, w, l.bannerAdvert.w);
  }
  // The floor of 32 pixels takes over once the shorter side is below about 267.
  const float button = std::max(std::min(w, h) * 0.12f, 32.0f);
  const float margin = button * 0.3f;
  const float right = w - in.z - margin, top = h - in.w - margin;
  l.closeButton = Vec4(right - button, top - button, right, top);
  l.title = Vec4(0, h * 0.55f, w, h * 0.70f);
  l.countdown = Vec4(0, h * 0.35f, w, h * 0.55f);
  l.hint = Vec4(0, h * 0.25f, w, h * 0.35f);
  return l;
}

bool BoxContains(const Vec4& box, Vec2 p) { return p.x >= box.x && p.x <= box.z && p.y >= box.y && p.y <= box.w; }

}  // namespace sundae::render
