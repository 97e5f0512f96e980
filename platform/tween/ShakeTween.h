#pragma once
// Shakes a vector property (a local position or a local scale) around its start value.
//
// Over duration D with V vibrations the shake makes n = max(1, round(V·D)) random offsets,
// evenly spread in time, and returns to the start value at the end: the property passes
// start, offset 1, …, offset n, start, moving in a straight line between them. The first
// offset points anywhere; each next one points within `randomness` degrees of the previous
// one's opposite. Each offset has length 1 scaled per axis by the strength; with fade-out the
// offsets shrink linearly, offset i (1-based) getting (n − i + 1)/n of the strength, so the
// shake dies away to nothing at its end. Snapping rounds the values shown to whole units.
// Whatever happens on the way, the property ends exactly on its start value.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Math.h"
#include "platform/tween/TweenCore.h"

namespace sundae {

struct ShakeSettings {
  float duration = 1;
  Vec3 strength{1, 1, 1};
  int vibrato = 10;
  float randomness = 90;  // degrees, 0…180
  bool snapping = false;
  bool fadeOut = true;
};

class ShakeTween final : public TweenCore {
 public:
  using Getter = std::function<Vec3()>;
  using Setter = std::function<void(const Vec3&)>;

  // `seed` fixes the random offsets, so the same seed shakes the same way.
  ShakeTween(Getter get, Setter set, const ShakeSettings& settings, uint64_t seed);

  double CycleDuration() const override { return settings_.duration; }
  // The offsets from the start value, in order (filled when the shake starts).
  const std::vector<Vec3>& offsets() const { return offsets_; }
  static int OffsetCount(float duration, int vibrato);

  void ReleaseRefs() override;

 protected:
  void Begin() override;
  void Apply(float k, double position, bool jump) override;

 private:
  void MakeOffsets();

  Getter get_;
  Setter set_;
  ShakeSettings settings_;
  uint64_t seed_;
  Vec3 start_{0, 0, 0};
  std::vector<Vec3> offsets_;
};

}  // namespace sundae
