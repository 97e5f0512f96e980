/*
 * Ranks how far each bot's figures moved between contents 0 and 1 of a run. Biggest walks the bots
 * and feeds paired figures from the summary into one Ranking: levels in ascending order, then
 * unlocks, then end-of-run totals. Ranking turns a pair into display text and a score that puts
 * rates and amounts on one scale, and Take sorts and cuts the list once everything is in. The
 * order of the calls matters, because it settles ties.
 */
#include "balance/BalanceCompare.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "balance/BalanceCsv.h"
#include "balance/BalanceRun.h"
#include "balance/BalanceSummary.h"

namespace sundae {

namespace {

// The sign is decided on the rounded text too: 0.04 at one decimal prints as "0", not "+0".
// Negative values bring their own minus.
std::string Signed(double v, int decimals, const std::string& unit) {
  const std::string n = BalanceCsv::Number(v, decimals);
  return (v > 0 && n != "0" ? "+" : "") + n + unit;
}

class Ranking {
 public:
  // A rate (0 to 1): shown in per cent, the change in points. Ten points rank with a change of
  // a fifth in an amount: a rate is what a designer tunes first.
  void Rate(const std::string& metric, const std::string& bot, const std::string& where, double a, double b) {
    // From 0.8 to 0.45 this shows "80%", "45%" and "-35 points", and scores 0.7. The cap at 1
    // keeps a rate from outranking an amount that appeared from zero.
    Add({metric, bot, where, BalanceCsv::Number(100 * a, 1) + "%", BalanceCsv::Number(100 * b, 1) + "%",
         Signed(100 * (b - a), 1, " points"), std::min(1.0, 2 * std::fabs(b - a))});
  }
  // An amount: the change relative to the larger of the two.
  void Amount(const std::string& metric, const std::string& bot, const std::string& where, double a, double b,
              int decimals = 1) {
    const double larger = std::max(std::fabs(a), std::fabs(b));
    // Both values are zero, so there is no change and the score would divide by zero.
    if (larger <= 0) return;
    // The text is relative to the first value but the score to the larger: 100 to 140 shows "+40%"
    // and scores 40/140, about 0.29. From zero no percentage exists, hence "new", with score 1.
    const std::string change = std::fabs(a) > 0 ? Signed(100 * (b - a) / std::fabs(a), 0, "%") : "new";
    Add({metric, bot, where, BalanceCsv::Number(a, decimals), BalanceCsv::Number(b, decimals), change,
         std::fabs(b - a) / larger});
  }

  std::vector<BalanceDifference> Take(size_t count) {
    // Ties keep the order the figures were added in: level figures, unlocks, totals.
    std::stable_sort(all_.begin(), all_.end(),
                     [](const BalanceDifference& x, const BalanceDifference& y) { return x.score > y.score; });
    if (all_.size() > count) all_.resize(count);
    // Moves the list out, so a Ranking is used up after one Take.
    return std::move(all_);
  }

 private:
  void Add(BalanceDifference d) {
    if (d.score >= 0.01) all_.push_back(std::move(d));
  }
  std::vector<BalanceDifference> all_;
};

}  // namespace

std::vector<BalanceDifference> BalanceCompare::Biggest(const BalanceRun& run, const BalanceSummary& summary,
                                                       size_t count) {
  Ranking ranking;
  if (run.contents.size() < 2) return {};
  for (const std::string& bot : run.settings.bots) {
    // A set, so levels come once and ascending, which the comparison with the level before relies
    // on.
    std::set<int> levels;
    for (const LevelSummary& s : summary.levels)
      if (s.bot == bot) levels.insert(s.level);
    // No real pair of counts is negative, so the first level is always offered to the ranking.
    std::pair<int, int> reachedBefore{-1, -1};
    for (int level : levels) {
      const LevelSummary* a = summary.Level(0, bot, level);
      const LevelSummary* b = summary.Level(1, bot, level);
      const std::string where = "level " + std::to_string(level);
      // Players who stop at one level are missing from every level after it: told once.
      const std::pair<int, int> reached{a ? a->players : 0, b ? b->players : 0};
      if (reached != reachedBefore)
        ranking.Amount("Players who reached the level", bot, where, reached.first, reached.second, 0);
      reachedBefore = reached;
      if (!a || !b) continue;
      ranking.Rate("Win rate", bot, where, a->winRate, b->winRate);
      ranking.Amount("Attempts per player", bot, where, a->attemptsPerPlayer, b->attemptsPerPlayer, 2);
      ranking.Amount("Median coins held", bot, where, a->coins.median, b->coins.median, 0);
      ranking.Amount("Median minutes at the level", bot, where, a->seconds.median / 60, b->seconds.median / 60, 2);
      ranking.Amount("Coins per minute", bot, where, a->coinsPerMinute, b->coinsPerMinute, 1);
      ranking.Amount("Adverts per 10 minutes", bot, where, a->advertsPerTenMinutes, b->advertsPerTenMinutes, 1);
    }
    for (const UnlockSummary& ua : summary.unlocks) {
      if (ua.content != 0 || ua.bot != bot || ua.ownedAtStart) continue;
      for (const UnlockSummary& ub : summary.unlocks) {
        if (ub.content != 1 || ub.bot != bot || ub.item != ua.item) continue;
        // An entry with no players counts as a share of 0 rather than dividing by zero.
        const double shareA = ua.players ? static_cast<double>(ua.unlockedBy) / ua.players : 0;
        const double shareB = ub.players ? static_cast<double>(ub.unlockedBy) / ub.players : 0;
        ranking.Rate("Players who unlock it", bot, ua.item, shareA, shareB);
        // The level is compared only when somebody unlocked the item on both sides; otherwise the
        // share above alone tells the change.
        if (ua.unlockedBy && ub.unlockedBy)
          ranking.Amount("Median level it unlocks at", bot, ua.item, ua.level.median, ub.level.median, 1);
      }
    }
    const BotTotals* ta = summary.Totals(0, bot);
    const BotTotals* tb = summary.Totals(1, bot);
    if (ta && tb) {
      ranking.Amount("Median level reached", bot, "end of the run", ta->levelReached.median, tb->levelReached.median,
                     1);
      ranking.Amount("Median coins held", bot, "end of the run", ta->coins.median, tb->coins.median, 0);
    }
  }
  return ranking.Take(count);
}

}  // namespace sundae
