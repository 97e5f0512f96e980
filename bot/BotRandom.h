#pragma once
// The autoplay bot's own random stream (splitmix64): seeded from the run's seed, it repeats
// with it and takes no draws from the game's generator.
#include <cstdint>

namespace sundae {

class BotRandom {
 public:
  explicit BotRandom(uint64_t seed) : state_(seed ^ 0x5eedb07u) {}

  uint64_t Next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  // A float in [0, 1).
  float Value() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }
  float Range(float lo, float hi) { return lo + (hi - lo) * Value(); }
  bool Chance(float p) { return Value() < p; }

 private:
  uint64_t state_;
};

}  // namespace sundae
