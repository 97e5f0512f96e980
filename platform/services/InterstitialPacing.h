#pragma once
// Frequency capping of interstitials, as real ad mediation does on its side: none until the
// player has played a while and finished a few levels, and a minimum gap between two. The
// game asks once per finished level whether an interstitial is ready (the ask is the
// opportunity); the pacing answers no while a cap holds. With every setting 0 it never says no.
//
// A player's life spans app runs, so the play time, the opportunities and the time of the last
// interstitial are kept in a small file of the data folder when there is one.
#include <string>

namespace sundae {

struct InterstitialPacingSettings {
  float minGapSeconds = 0;          // play time from one interstitial to the next
  float noneBeforeSeconds = 0;      // play time of the player's life before the first
  int noneBeforeOpportunities = 0;  // asks (finished levels) before the first
};

class InterstitialPacing {
 public:
  static constexpr const char* kFileName = "ads-pacing.json";

  void Configure(const InterstitialPacingSettings& settings) { settings_ = settings; }
  const InterstitialPacingSettings& settings() const { return settings_; }
  // Where the player's pacing is kept; empty keeps it in memory only. Reads what is there.
  void UseFile(const std::string& path);

  // One ask at `runSeconds` of this run's play: counts the opportunity and says whether the
  // caps let an interstitial show now.
  bool Allows(double runSeconds);
  // An interstitial was shown at `runSeconds`.
  void Shown(double runSeconds);

  double LifeSeconds(double runSeconds) const { return lifeBefore_ + runSeconds; }
  int opportunities() const { return opportunities_; }

 private:
  void Save(double runSeconds) const;

  InterstitialPacingSettings settings_;
  std::string path_;
  double lifeBefore_ = 0;  // play time of earlier runs
  int opportunities_ = 0;
  double lastShownLife_ = -1;  // none yet
};

}  // namespace sundae
