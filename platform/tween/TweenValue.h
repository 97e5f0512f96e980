#pragma once
// How the kinds of value a tween can drive are blended. Blending at exactly 0 or 1 gives the
// start or end value itself, so a finished tween lands on its end value bit for bit. Colours
// are blended per channel without clamping: what is shown is clamped where it is drawn.
#include <type_traits>

#include "platform/Math.h"

namespace sundae {

template <class T>
inline constexpr bool kTweenable = std::is_same_v<T, float> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
                                   std::is_same_v<T, Vec4> || std::is_same_v<T, Color>;

template <class T>
T BlendTweenValue(const T& from, const T& to, float k) {
  static_assert(kTweenable<T>, "tweens drive float, Vec2, Vec3, Vec4 or Color values");
  if (k == 0) return from;
  if (k == 1) return to;
  if constexpr (std::is_same_v<T, Color>) {
    return Color{from.r + (to.r - from.r) * k, from.g + (to.g - from.g) * k, from.b + (to.b - from.b) * k,
                 from.a + (to.a - from.a) * k};
  } else {
    return from + (to - from) * k;
  }
}

}  // namespace sundae
