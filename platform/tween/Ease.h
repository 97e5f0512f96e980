#pragma once
// Easing curves: how a tween's progress (0 at the start, 1 at the end of its duration) maps to
// the share of the way from its start value to its end value. Back and elastic curves leave
// the 0…1 range on the way; every curve is exactly 0 at the start and exactly 1 at the end.
#include <string_view>

namespace sundae {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The ease every tween uses unless told otherwise.
constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased share at progress t; t is clamped to 0…1.
float EaseValue(Ease ease, float t);
// The curve's name as designers write it ("OutQuad").
std::string_view EaseName(Ease ease);
// Finds a curve by its name; false when there is none of that name.
bool EaseFromName(std::string_view name, Ease& out);

}  // namespace sundae
