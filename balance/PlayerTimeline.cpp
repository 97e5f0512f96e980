#include "balance/PlayerTimeline.h"

#include <algorithm>

#include "balance/BalancePlayer.h"

namespace sundae {

namespace {

void AddInterstitials(const AdvertTimes& times, int level, std::vector<TimedInterstitial>& into) {
  const auto it = times.find("interstitial");
  if (it == times.end()) return;
  for (double at : it->second) into.push_back({level, at});
}

}  // namespace

PlayerTimeline PlayerTimeline::Of(const BalancePlayer& player) {
  PlayerTimeline t;
  for (const BalanceLevelRow& row : player.rows) {
    if (!t.firstLoss && !(row.won && !row.revived)) t.firstLoss = row.level;
    AddInterstitials(row.advertsAt, row.level, t.interstitials);
    if (row.shop) AddInterstitials(row.shop->advertsAt, row.level + (row.won ? 1 : 0), t.interstitials);
  }
  std::stable_sort(t.interstitials.begin(), t.interstitials.end(),
                   [](const TimedInterstitial& a, const TimedInterstitial& b) { return a.at < b.at; });
  for (size_t i = 1; i < t.interstitials.size(); ++i)
    t.gaps.push_back({t.interstitials[i].level, t.interstitials[i].at - t.interstitials[i - 1].at});
  return t;
}

}  // namespace sundae
