/*
 * Draws a fixed list of random offsets when the shake begins, then turns eased progress into a
 * point on the path through them. Begin() stores the start value and fills the list; Apply() only
 * reads the two, so Begin() has to run first, which TweenCore sees to.
 */
#include "platform/tween/ShakeTween.h"

#include <algorithm>
#include <cmath>

namespace sundae {

namespace {

// splitmix64: a small private stream, so a shake never takes draws from the game's generator.
struct ShakeRandom {
  uint64_t state;
  uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1].
  float Value() { return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1); }
  Vec3 UnitVector() {
    const float z = 2 * Value() - 1;
    const float phi = 2 * math::kPi * Value();
    const float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return Vec3(r * std::cos(phi), r * std::sin(phi), z);
  }
};

// Expects a unit vector. A cross product of parallel vectors is zero and cannot be normalized, so
// v close to the x axis is crossed with y instead: (1, 0, 0) gives (0, 0, 1).
Vec3 AnyPerpendicular(const Vec3& v) {
  const Vec3 other = std::fabs(v.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
  return glm::normalize(glm::cross(v, other));
}

}  // namespace

ShakeTween::ShakeTween(Getter get, Setter set, const ShakeSettings& settings, uint64_t seed)
    : get_(std::move(get)), set_(std::move(set)), settings_(settings), seed_(seed) {
  settings_.duration = std::max(0.0f, settings_.duration);
  settings_.randomness = std::clamp(settings_.randomness, 0.0f, 180.0f);
  // A shake shakes evenly through time unless told otherwise.
  SetEase(Ease::Linear);
}

int ShakeTween::OffsetCount(float duration, int vibrato) {
  const long n = std::lround(static_cast<double>(std::max(0, vibrato)) * std::max(0.0f, duration));
  return static_cast<int>(std::max(1L, n));
}

void ShakeTween::MakeOffsets() {
  ShakeRandom rng{seed_};
  const int n = OffsetCount(settings_.duration, settings_.vibrato);
  offsets_.clear();
  offsets_.reserve(static_cast<size_t>(n));
  Vec3 direction = rng.UnitVector();
  for (int i = 0; i < n; ++i) {
    if (i > 0) {
      // Turn the previous direction's opposite by up to `randomness` degrees about a random
      // axis at right angles to it.
      const Vec3 opposite = -direction;
      const Vec3 base = AnyPerpendicular(opposite);
      // Spinning one perpendicular about `opposite` by a random part of a full turn can reach
      // every perpendicular axis, so the turn below favours no side.
      const Vec3 axis = glm::angleAxis(2 * math::kPi * rng.Value(), opposite) * base;
      const float angle = settings_.randomness * rng.Value() * math::kDeg2Rad;
      direction = glm::normalize(glm::angleAxis(angle, glm::normalize(axis)) * opposite);
    }
    const float share = settings_.fadeOut ? static_cast<float>(n - i) / static_cast<float>(n) : 1.0f;
    offsets_.push_back(direction * settings_.strength * share);
  }
}

void ShakeTween::Begin() {
  if (!TargetAlive() || !get_) return;
  start_ = get_();
  MakeOffsets();
}

void ShakeTween::Apply(float k, double, bool) {
  if (!TargetAlive() || !set_) return;
  // Easing curves that overshoot leave 0…1; there the start value is shown as it was read, without
  // arithmetic or snapping.
  if (k >= 1 || k <= 0 || offsets_.empty()) {
    set_(start_);
    return;
  }
  // The path start → offsets → start, in equal time slices.
  const int segments = static_cast<int>(offsets_.size()) + 1;
  // With 4 offsets there are 5 segments: k = 0.5 gives x = 2.5, so i = 2 and f = 0.5, halfway from
  // offsets_[1] to offsets_[2].
  const float x = k * static_cast<float>(segments);
  const int i = std::clamp(static_cast<int>(std::floor(x)), 0, segments - 1);
  const float f = x - static_cast<float>(i);
  const Vec3 from = i == 0 ? Vec3(0) : offsets_[static_cast<size_t>(i - 1)];
  const Vec3 to = i == segments - 1 ? Vec3(0) : offsets_[static_cast<size_t>(i)];
  Vec3 value = start_ + from + (to - from) * f;
  if (settings_.snapping) value = glm::round(value);
  set_(value);
}

// The base drops the target, after which TargetAlive() holds, so the null tests on get_ and set_
// are what stop later calls.
void ShakeTween::ReleaseRefs() {
  TweenCore::ReleaseRefs();
  get_ = nullptr;
  set_ = nullptr;
}

}  // namespace sundae
