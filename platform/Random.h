#pragma once
// The one seeded random generator of a run. Whole-number ranges exclude the upper bound,
// float ranges include both bounds. The same seed gives the same sequence on every machine.
#include <cstdint>

namespace sundae {

class Random {
 public:
  static void Seed(uint64_t seed);
  // Whole number in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Float in [min, max].
  static float Range(float minInclusive, float maxInclusive);
  // Float in [0, 1].
  static float Value();
  // Raw 64-bit draw, for engine internals (shakes, particles) that need their own streams.
  static uint64_t Next();
  // The seed last given to Seed (12345 before that). Engine parts derive private streams from
  // it, so they repeat with the seed without taking draws from the game's sequence.
  static uint64_t CurrentSeed();
};

}  // namespace sundae
