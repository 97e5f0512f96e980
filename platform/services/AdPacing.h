#pragma once
// Frequency capping of full-screen adverts, as real ad mediation does on its side.
//
// Interstitials: none until the player has played a while, finished a few levels and reached a
// level (the game reports the player's level as each level starts; a player who replays the
// same early level again and again is still a new player), and a minimum gap between two. The
// game asks once per finished level whether an interstitial is ready (the ask is the
// opportunity); the pacing answers no while a cap holds.
//
// Rewarded videos: a placement named in the settings has a minimum gap from one of its videos
// to the next; a placement not named is never held back (the revive: a player's second chance
// does not wait for a cap).
//
// Both: a shared minimum gap from any full-screen advert (whatever its kind or placement) to
// the next interstitial or paced video.
//
// Gaps are counted in seconds of play, start to start. With every setting 0 or absent
// nothing is ever held back. A player's life spans app runs, so the play time, the
// opportunities and the times of the last adverts are kept in a small file of the data folder
// when there is one.
#include <map>
#include <string>

namespace sundae {

struct AdPacingSettings {
  float minGapSeconds = 0;                             // interstitials: play time from one to the next
  float noneBeforeSeconds = 0;                         // interstitials: play time of the player's life before the first
  int noneBeforeOpportunities = 0;                     // interstitials: asks (finished levels) before the first
  int fromPlayerLevel = 0;                             // interstitials: none while the player's level is below
  std::map<std::string, float> rewardedMinGapSeconds;  // placement: play time from one video to the next
  float fullScreenMinGapSeconds = 0;  // from any full-screen advert to the next interstitial or paced video
};

class AdPacing {
 public:
  static constexpr const char* kFileName = "ads-pacing.json";

  void Configure(const AdPacingSettings& settings) { settings_ = settings; }
  const AdPacingSettings& settings() const { return settings_; }
  // Where the player's pacing is kept; empty keeps it in memory only. Reads what is there.
  void UseFile(const std::string& path);

  // One interstitial ask at `runSeconds` of this run's play: counts the opportunity and says
  // whether the caps let an interstitial show now.
  bool AllowsInterstitial(double runSeconds);
  // Whether the caps let a rewarded video with `placement` show at `runSeconds`; only asks.
  bool AllowsRewarded(const std::string& placement, double runSeconds) const;
  // A full-screen advert was shown at `runSeconds`.
  void InterstitialShown(double runSeconds);
  void RewardedShown(const std::string& placement, double runSeconds);
  // The player's level, as the game last reported it (0 until it does).
  void SetPlayerLevel(int level) { playerLevel_ = level; }

  double LifeSeconds(double runSeconds) const { return lifeBefore_ + runSeconds; }
  int opportunities() const { return opportunities_; }

 private:
  static constexpr double kNever = -1;
  // At least `gap` seconds of play since `last` (kNever: none yet).
  static bool Since(double last, double life, float gap) { return last < 0 || life - last >= gap; }
  void Save(double runSeconds) const;

  AdPacingSettings settings_;
  std::string path_;
  double lifeBefore_ = 0;  // play time of earlier runs
  int opportunities_ = 0;
  int playerLevel_ = 0;
  double lastInterstitialLife_ = kNever;
  double lastFullScreenLife_ = kNever;
  std::map<std::string, double> lastRewardedLife_;  // by placement
};

}  // namespace sundae
