/*
 * Computes the label's number from needle position and coins, keeping no state.
 */
#include "ui/CoinRateMeter.h"

#include <cmath>

namespace sundae {

int CoinRateMeter::ShownValue(float t, int coins, bool sweeping) {
  if (InBestZone(t)) return 3 * coins;
  if (!sweeping) return 2 * coins;
  const float c = static_cast<float>(coins);
  // With 100 coins, t = 0.5 shows 150; just past 0.8, about 110.
  const float product = t > kBestZoneEnd ? (t - kBestZoneStart + 1.0f) * c : (t + 1.0f) * c;
  return static_cast<int>(std::floor(product));
}

// Floor rounds towards minus infinity, so -0.25 gives 0.75.
float CoinRateMeter::LoopPosition(float normalizedTime) { return normalizedTime - std::floor(normalizedTime); }

}  // namespace sundae
