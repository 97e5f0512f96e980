#pragma once
// Where one element of a canvas lies, as worked out by UiLayout: its rectangle in its own
// space (the pivot is the origin) and the matrix from that space to canvas space.
#include "platform/Math.h"

namespace sundae {

struct UiFrame {
  Mat4 toCanvas{1.0f};
  Vec2 size{0, 0};
  Vec2 pivot{0.5f, 0.5f};
  // How far the screen reaches beyond each edge of the rectangle (left, bottom, right, top), in
  // its own units: non-zero only on the edges that lie on the safe area's edge, where the
  // screen goes on under a notch or a home bar. Pictures are drawn on to the screen's edge
  // there; presses still count inside the rectangle alone.
  Vec4 bleed{0};

  // Bottom-left corner of the rectangle in the element's own space.
  Vec2 min() const { return -pivot * size; }
  Vec2 max() const { return min() + size; }
  Vec2 center() const { return min() + size * 0.5f; }
  bool Contains(Vec2 local) const {
    const Vec2 lo = min(), hi = max();
    return local.x >= lo.x && local.x <= hi.x && local.y >= lo.y && local.y <= hi.y;
  }
};

}  // namespace sundae
