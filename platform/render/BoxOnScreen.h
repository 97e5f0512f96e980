#pragma once
// Where a box falls on a camera's screen: the bounds, in the screen's normalised coordinates
// (-1 to 1 across it, and beyond for what lies outside), of everything the camera's rays can
// meet of the box between the near and the far plane.
#include <limits>

#include "platform/Math.h"

namespace sundae {

struct BoxOnScreen {
  enum class Reach {
    Nothing,   // wholly behind the camera, or wholly beyond the farthest it sees
    Bounded,   // within the bounds
    Anywhere,  // no bounds can be told (a view that is not a camera's)
  };
  Reach reach = Reach::Nothing;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // Part of the box lies behind the camera: the bounds are those of what lies beyond the near
  // plane, and their edges are new (worked out where the box's edges cross that plane).
  bool clipped = false;
};

// The box of half-size `half` (along its own axes, around its middle) given by its matrix into
// clip space; a box whose every corner is `farthest` or more ahead shows nothing.
BoxOnScreen ScreenBoundsOf(const Mat4& boxToClip, const Vec3& half,
                           float farthest = std::numeric_limits<float>::infinity());

}  // namespace sundae
