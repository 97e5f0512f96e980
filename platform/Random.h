#pragma once
// A seeded random generator. Every world owns one (World::random()), the stream its game draws
// from, so two worlds in one program draw independently. Whole-number ranges exclude the upper
// bound, float ranges include both bounds. The same seed gives the same sequence on every
// machine.
#include <cstdint>

namespace sundae {

class Random {
 public:
  static constexpr uint64_t kDefaultSeed = 12345;

  explicit Random(uint64_t seed = kDefaultSeed) { Seed(seed); }

  void Seed(uint64_t seed);
  // Whole number in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Float in [min, max].
  float Range(float minInclusive, float maxInclusive);
  // Float in [0, 1].
  float Value();
  // Raw 64-bit draw, for engine internals (shakes, particles) that need their own streams.
  uint64_t Next();
  // The seed last given to Seed (kDefaultSeed before that). Engine parts derive private streams
  // from it, so they repeat with the seed without taking draws from the game's sequence.
  uint64_t CurrentSeed() const { return seed_; }

 private:
  // xoshiro256** seeded through splitmix64: small, fast and identical on every platform.
  uint64_t s_[4];
  uint64_t seed_ = kDefaultSeed;
};

}  // namespace sundae
