#pragma once
// Where the local ad provider's adverts appear in the game's viewport: the banner strip (top
// or bottom) and the full-screen advert's close button. The window's input and the renderer
// both ask here, so the button is pressed where it is drawn. Boxes are (min x, min y, max x,
// max y) in viewport pixels, origin bottom-left. With safe-area insets (left, bottom, right,
// top: a phone's notch and home bar, Screen::safeInsets) the banner's advert and the close
// button keep out of them; the banner's strip still runs on to the screen's edge.
#include "platform/Math.h"
#include "render/Viewport.h"

namespace sundae::render {

struct AdLayout {
  Vec4 banner{0};        // the whole strip, from the screen's edge
  Vec4 bannerAdvert{0};  // the part of it that shows the advert, in the safe area
  Vec4 closeButton{0};
  Vec4 title{0};
  Vec4 countdown{0};
  Vec4 hint{0};
};

AdLayout LayoutAds(const Viewport& viewport, bool bannerAtTop, Vec4 safeInsets = Vec4(0));
bool BoxContains(const Vec4& box, Vec2 point);

}  // namespace sundae::render
