/*
 * Maps a tween's progress to its eased share through one table that holds each curve's enum value,
 * name and function. EaseValue settles both ends itself and calls the curve only for progress
 * strictly between 0 and 1. Lookup by enum is a plain index, so the table must keep the enum's
 * order, which is checked at compile time; lookup by name walks the table.
 */
#include "platform/tween/Ease.h"

#include <cmath>
#include <iterator>

namespace sundae {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;  // overshoot of the back curves (about 10 %)
// Each half of the in-out curve is drawn at half height, so it needs about 20 % overshoot to show
// the same 10 %.
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElastic = 2 * kPi / 3;  // period 0.3 of the elastic curves
constexpr float kElasticInOut = 2 * kPi / 4.5f;

float Linear(float t) { return t; }
float InQuad(float t) { return t * t; }
float OutQuad(float t) { return 1 - (1 - t) * (1 - t); }
// The second half mirrors the first and they meet at 0.5; t = 0.75 gives 1 - 0.5² / 2 = 0.875.
float InOutQuad(float t) { return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2; }
float InCubic(float t) { return t * t * t; }
float OutCubic(float t) { return 1 - std::pow(1 - t, 3.0f); }
float InOutCubic(float t) { return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2; }
float InSine(float t) { return 1 - std::cos(t * kPi / 2); }
float OutSine(float t) { return std::sin(t * kPi / 2); }
float InOutSine(float t) { return -(std::cos(kPi * t) - 1) / 2; }
float InBack(float t) { return (kBack + 1) * t * t * t - kBack * t * t; }
// InBack turned round, 1 - InBack(1 - t); at t = 0.5 it is already past the end, at about 1.088.
float OutBack(float t) {
  const float u = t - 1;
  return 1 + (kBack + 1) * u * u * u + kBack * u * u;
}
float InOutBack(float t) {
  const float c = kBackInOut;
  return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c + 1) * 2 * t - c)) / 2
                  : (std::pow(2 * t - 2, 2.0f) * ((c + 1) * (t * 2 - 2) + c) + 2) / 2;
}
float InElastic(float t) { return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * kElastic); }
// At t = 1 the formula itself gives about 1.0005, so the exact end comes from the pin in
// EaseValue.
float OutElastic(float t) { return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * kElastic) + 1; }
float InOutElastic(float t) {
  return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * kElasticInOut)) / 2
                  : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * kElasticInOut)) / 2 + 1;
}
// Four parabolas that each touch 1 where they meet. n is d squared, so the first gets there
// exactly at t = 1 / d.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    // Moves t to the middle of this arc, its lowest point: t = 0.5 becomes about -0.045, which
    // gives 0.7656.
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
float InBounce(float t) { return 1 - OutBounce(1 - t); }
float InOutBounce(float t) { return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2; }

struct EaseEntry {
  Ease ease;
  std::string_view name;
  float (*curve)(float);
};

// The one table of curves, in the order of the enum.
constexpr EaseEntry kEases[] = {
    {Ease::Linear, "Linear", Linear},
    {Ease::InQuad, "InQuad", InQuad},
    {Ease::OutQuad, "OutQuad", OutQuad},
    {Ease::InOutQuad, "InOutQuad", InOutQuad},
    {Ease::InCubic, "InCubic", InCubic},
    {Ease::OutCubic, "OutCubic", OutCubic},
    {Ease::InOutCubic, "InOutCubic", InOutCubic},
    {Ease::InSine, "InSine", InSine},
    {Ease::OutSine, "OutSine", OutSine},
    {Ease::InOutSine, "InOutSine", InOutSine},
    {Ease::InBack, "InBack", InBack},
    {Ease::OutBack, "OutBack", OutBack},
    {Ease::InOutBack, "InOutBack", InOutBack},
    {Ease::InElastic, "InElastic", InElastic},
    {Ease::OutElastic, "OutElastic", OutElastic},
    {Ease::InOutElastic, "InOutElastic", InOutElastic},
    {Ease::InBounce, "InBounce", InBounce},
    {Ease::OutBounce, "OutBounce", OutBounce},
    {Ease::InOutBounce, "InOutBounce", InOutBounce},
};

constexpr bool TableFollowsEnum() {
  for (size_t i = 0; i < std::size(kEases); ++i)
    if (static_cast<size_t>(kEases[i].ease) != i) return false;
  // Relies on InOutBounce being the last enumerator; a curve added after it must take its place
  // here.
  return std::size(kEases) == static_cast<size_t>(Ease::InOutBounce) + 1;
}
static_assert(TableFollowsEnum(), "the ease table must list every curve in enum order");

const EaseEntry& Entry(Ease ease) {
  // A value outside the enum, even a negative one, becomes an index past the table and gets the
  // default curve.
  const auto i = static_cast<size_t>(ease);
  return i < std::size(kEases) ? kEases[i] : kEases[static_cast<size_t>(kDefaultEase)];
}

}  // namespace

// The negated test also sends NaN to 0.
float EaseValue(Ease ease, float t) {
  // The ends are pinned so that a finished tween lands exactly on its end value.
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  return Entry(ease).curve(t);
}

std::string_view EaseName(Ease ease) { return Entry(ease).name; }

// The match is exact, including case; `out` is left alone when nothing matches.
bool EaseFromName(std::string_view name, Ease& out) {
  for (const EaseEntry& e : kEases)
    if (e.name == name) {
      out = e.ease;
      return true;
    }
  return false;
}

}  // namespace sundae
