#include "platform/render/BoxOnScreen.h"

#include <algorithm>

namespace sundae {

namespace {

// A corner this near the camera's plane, or behind it, has no place on the screen.
constexpr float kNearestW = 1e-4f;
constexpr float kNone = std::numeric_limits<float>::infinity();

struct Bounds {
  float x0 = kNone, y0 = kNone, x1 = -kNone, y1 = -kNone;
  void Take(const Vec4& clip) {
    const float inverse = 1 / clip.w, x = clip.x * inverse, y = clip.y * inverse;
    x0 = std::min(x0, x);
    x1 = std::max(x1, x);
    y0 = std::min(y0, y);
    y1 = std::max(y1, y);
  }
};

// The bounds of the part of a box that lies beyond the near plane, from its corners in clip
// space: a ray's hits lie between the near and the far plane (z >= -w in clip space on the
// near side), so the box's corners there and the points where its edges cross that plane
// bound all it can show. False when a crossing point is not in front of the camera (a view
// that is not a camera's).
bool NearSideBounds(const Vec4 (&clip)[8], Bounds& bounds) {
  auto side = [](const Vec4& c) { return c.z + c.w; };
  bounds = {};
  auto take = [&](const Vec4& c) {
    if (c.w <= kNearestW) return false;
    bounds.Take(c);
    return true;
  };
  for (int c = 0; c < 8; ++c) {
    const float a = side(clip[c]);
    if (a >= 0 && !take(clip[c])) return false;
    for (int axis = 1; axis < 8; axis <<= 1) {
      const int other = c | axis;  // each edge once, from its corner with the lower index
      if (other == c) continue;
      const float b = side(clip[other]);
      if ((a >= 0) != (b >= 0) && !take(clip[c] + (clip[other] - clip[c]) * (a / (a - b)))) return false;
    }
  }
  return true;  // wholly on the camera's side of the near plane: empty bounds
}

}  // namespace

BoxOnScreen ScreenBoundsOf(const Mat4& boxToClip, const Vec3& half, float farthest) {
  // The corners in clip space: the middle plus or minus each half edge.
  const Vec4 x = boxToClip[0] * half.x, y = boxToClip[1] * half.y, z = boxToClip[2] * half.z;
  const Vec4 low = boxToClip[3] - z, high = boxToClip[3] + z;
  const Vec4 clip[8] = {low - x - y,  low + x - y,  low - x + y,  low + x + y,
                        high - x - y, high + x - y, high - x + y, high + x + y};
  Bounds bounds;
  int behind = 0;
  bool allFar = true;
  for (const Vec4& corner : clip) {
    if (corner.w <= kNearestW) {
      ++behind;
      continue;
    }
    allFar = allFar && corner.w >= farthest;
    bounds.Take(corner);
  }
  BoxOnScreen out;
  if (behind == 8 || (allFar && behind == 0)) return out;
  out.clipped = behind > 0;
  if (out.clipped && !NearSideBounds(clip, bounds)) {
    out.reach = BoxOnScreen::Reach::Anywhere;
    return out;
  }
  out.reach = BoxOnScreen::Reach::Bounded;
  out.x0 = bounds.x0;
  out.y0 = bounds.y0;
  out.x1 = bounds.x1;
  out.y1 = bounds.y1;
  return out;
}

}  // namespace sundae
