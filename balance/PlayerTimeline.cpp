/*
 * Gathers a player's first loss and interstitials in one pass over its rows, then sorts the
 * interstitials by time and derives the gaps from neighbours.
 */
#include "balance/PlayerTimeline.h"

#include <algorithm>

#include "balance/BalancePlayer.h"

namespace sundae {

namespace {

void AddInterstitials(std::span<const double> times, int level, std::vector<TimedInterstitial>& into) {
  for (double at : times) into.push_back({level, at});
}

}  // namespace

PlayerTimeline PlayerTimeline::Of(const BalancePlayer& player) {
  PlayerTimeline t;
  player.ForEachRow([&t](const BalanceRowView& r) {
    const BalanceLevelRow& row = r.row;
    // A win that needed the revive counts as a loss here.
    if (!t.firstLoss && !(row.won && !row.revived)) t.firstLoss = row.level;
    AddInterstitials(r.interstitials, row.level, t.interstitials);
    if (row.shop) AddInterstitials(r.shopInterstitials, row.level + (row.won ? 1 : 0), t.interstitials);
  });
  // Must come before the gaps, which subtract neighbours: starts at 30 and 95 give 65 seconds,
  // counted at the later one's level.
  std::stable_sort(t.interstitials.begin(), t.interstitials.end(),
                   [](const TimedInterstitial& a, const TimedInterstitial& b) { return a.at < b.at; });
  for (size_t i = 1; i < t.interstitials.size(); ++i)
    t.gaps.push_back({t.interstitials[i].level, t.interstitials[i].at - t.interstitials[i - 1].at});
  return t;
}

}  // namespace sundae
