#include "platform/Random.h"

namespace sundae {

namespace {
// xoshiro256** seeded through splitmix64: small, fast and identical on every platform.
struct Generator {
  uint64_t s[4];
  explicit Generator(uint64_t seed) { Reseed(seed); }
  void Reseed(uint64_t seed) {
    for (auto& v : s) {
      seed += 0x9E3779B97F4A7C15ull;
      uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      v = z ^ (z >> 31);
    }
  }
  static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  uint64_t Next() {
    const uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
  }
};
constexpr uint64_t kDefaultSeed = 12345;
Generator g_gen(kDefaultSeed);
uint64_t g_seed = kDefaultSeed;
}  // namespace

void Random::Seed(uint64_t seed) {
  g_seed = seed;
  g_gen.Reseed(seed);
}
uint64_t Random::CurrentSeed() { return g_seed; }
uint64_t Random::Next() { return g_gen.Next(); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(minInclusive + static_cast<int64_t>(g_gen.Next() % span));
}

float Random::Value() {
  // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
  return static_cast<float>(g_gen.Next() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace sundae
