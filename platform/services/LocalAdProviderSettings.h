#pragma once
// How the local ad provider behaves: how often a load fills, how long loads and start-up
// take, how long a full-screen advert runs, and how often a show fails.
#include <cstdint>
#include <map>
#include <string>

namespace sundae {

struct LocalAdProviderSettings {
  float fillRate = 1.0f;         // chance that a load fills, 0..1
  float loadLatency = 1.0f;      // seconds from a load request to its answer
  float initLatency = 0.5f;      // seconds from Initialize to the ready notification
  float showDuration = 3.0f;     // seconds a full-screen advert runs before it can reward
  float displayFailRate = 0.0f;  // chance that showing a ready advert fails, 0..1
  uint64_t seed = 1;             // with the run's seed, starts the provider's own random stream
  // Frequency caps of the full-screen adverts (AdPacing.h); 0 or absent caps nothing.
  float interstitialMinGap = 0.0f;              // seconds of play from one interstitial to the next
  float interstitialNoneBefore = 0.0f;          // seconds of a player's play before the first
  int interstitialNoneBeforeLevels = 0;         // finished levels (the game's asks) before the first
  int interstitialFromLevel = 0;                // the player's level (as the game reports it) of the first
  std::map<std::string, float> rewardedMinGap;  // placement: seconds of play from one video to the next
  float fullScreenMinGap = 0.0f;  // seconds from any full-screen advert to the next interstitial or paced video

  static bool ValidChance(float v) { return v >= 0.0f && v <= 1.0f; }  // false for NaN too
  static bool ValidSeconds(float v) { return v >= 0.0f && v <= 3600.0f; }
};

}  // namespace sundae
