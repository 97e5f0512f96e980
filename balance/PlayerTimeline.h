#pragma once
// What happened to one simulated player over its run, in order: the level of its first loss
// (the first attempt not won without the revive) and the interstitials it saw, each at the
// level it came at and the moment of its play time it began.
//
// An interstitial comes as a level opens. One seen during the shop visit after a level came
// as the next level opened (the visit starts from there), so it counts at that next level:
// the level after a win, the same level after a loss.
#include <optional>
#include <vector>

namespace sundae {

struct BalancePlayer;

struct TimedInterstitial {
  int level = 0;
  double at = 0;  // seconds of play, adverts included
};

struct InterstitialGap {
  int level = 0;       // the level of the later interstitial
  double seconds = 0;  // from the start of one to the start of the next
};

struct PlayerTimeline {
  std::optional<int> firstLoss;
  std::vector<TimedInterstitial> interstitials;  // in the order they began
  std::vector<InterstitialGap> gaps;             // between consecutive interstitials

  static PlayerTimeline Of(const BalancePlayer& player);
};

}  // namespace sundae
