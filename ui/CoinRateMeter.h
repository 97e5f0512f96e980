#pragma once
// The rules of the win screen's coin-rate meter: a needle sweeps a bar in a loop, its
// position t (0 ≤ t < 1 within the loop) read from the meter's animator. Stopping it in the
// best zone, 0.7 to 0.8 with both ends included, triples the coins; anywhere else doubles them.
namespace sundae {

class CoinRateMeter {
 public:
  static constexpr float kBestZoneStart = 0.7f;
  static constexpr float kBestZoneEnd = 0.8f;

  static bool InBestZone(float t) { return t >= kBestZoneStart && t <= kBestZoneEnd; }
  // The coin multiplier for a needle stopped at t: 3 in the best zone, else 2.
  static int Multiplier(float t) { return InBestZone(t) ? 3 : 2; }
  // The value the meter's label shows for `coins` earned. While the needle sweeps the value
  // climbs with it (in single precision, rounded down), jumps to three times the coins in the
  // best zone and falls back behind it; once stopped it is the coins times the multiplier.
  static int ShownValue(float t, int coins, bool sweeping);
  // The fractional part of an animator's normalised time: the needle's place in its loop.
  static float LoopPosition(float normalizedTime);
};

}  // namespace sundae
