#pragma once
// Where one element of a canvas lies, as worked out by UiLayout: its rectangle in its own
// space (the pivot is the origin) and the matrix from that space to canvas space.
#include "platform/Math.h"

namespace sundae {

struct UiFrame {
  Mat4 toCanvas{1.0f};
  Vec2 size{0, 0};
  Vec2 pivot{0.5f, 0.5f};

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
