/*
 * Boils a run's simulated players down to the figures of BalanceSummary. Of takes each content
 * folder and bot in turn, gathers its players with their timelines once, and hands that group to
 * four passes: levels, bands, unlocks and totals. Each pass walks the rows again and appends to
 * its own vector, so the passes do not depend on each other's order, but the order of the two
 * outer loops is the order of the results. Counts come from the rows, while first losses, first
 * interstitials and gaps come from the timelines. The lookups at the end search the finished
 * vectors.
 */
#include "balance/BalanceSummary.h"

#include <algorithm>
#include <map>
#include <set>

#include "balance/BalanceRun.h"
#include "balance/PlayerTimeline.h"

namespace sundae {

namespace {

// One player's part of one level.
struct PlayerAtLevel {
  int attempts = 0;
  int wins = 0;
  int coinsLeft = 0;
  double seconds = 0;
  int adverts = 0;
};

// Gathers one level over the whole group: `players` holds one entry per player who played the
// level, the other members sum or collect over all of them.
struct LevelAccumulator {
  std::vector<PlayerAtLevel> players;
  AdvertCounts advertsByKind;
  int coinsEarned = 0;
  int winsWithoutRevive = 0;
  int winsRevived = 0;
  std::vector<double> steering;  // per attempt that ran to the finish line
  int playersUnbeaten = 0;
  int firstLosses = 0;
  int firstInterstitials = 0;
  std::vector<double> gaps;
};

// One player of a group with its timeline.
struct GroupPlayer {
  // Points into the run's player list, so that list must not change while the group is in use.
  const BalancePlayer* player;
  PlayerTimeline timeline;
};

// This and WonByRevive split the won rows in two, so their counts add up to the wins.
bool WonWithoutRevive(const BalanceLevelRow& row) { return row.won && !row.revived; }
bool WonByRevive(const BalanceLevelRow& row) { return row.won && row.revived; }

// The result for an empty whole is NaN, which compares unequal to itself; test for it with
// std::isnan, not with ==.
double Ratio(double part, double whole) { return whole > 0 ? part / whole : kNoFigure; }

double MinOf(const std::vector<double>& v) { return v.empty() ? kNoFigure : *std::min_element(v.begin(), v.end()); }
// Takes a copy, since the values are handed on to Quartiles::Of; the caller's vector stays as it
// was.
double MedianOf(std::vector<double> v) { return v.empty() ? kNoFigure : Quartiles::Of(std::move(v)).median; }

int Sum(std::span<const AdvertsSeen> adverts) {
  int n = 0;
  for (const AdvertsSeen& a : adverts) n += a.count;
  return n;
}

int Sum(const AdvertCounts& counts) {
  int n = 0;
  for (const auto& [kind, seen] : counts) n += seen;
  return n;
}

// Counts are kept under the kind's name, so the same kind adds up across rows and players.
void Add(AdvertCounts& into, std::span<const AdvertsSeen> more) {
  for (const AdvertsSeen& a : more) into[RowNames::Name(a.kind)] += a.count;
}

// 30 coins in 45 seconds make 40 a minute. No time gives 0 here, not NaN as in Ratio.
double PerMinute(double amount, double seconds) { return seconds > 0 ? amount * 60.0 / seconds : 0; }

template <class F>
Quartiles QuartilesOf(const std::vector<PlayerAtLevel>& players, F value) {
  std::vector<double> v;
  for (const PlayerAtLevel& p : players) v.push_back(value(p));
  return Quartiles::Of(std::move(v));
}

// The players of one content folder and bot, in run order.
std::vector<GroupPlayer> Group(const BalanceRun& run, int content, const std::string& bot) {
  std::vector<GroupPlayer> group;
  for (const BalancePlayer& p : run.players)
    if (p.content == content && p.bot == bot) group.push_back({&p, PlayerTimeline::Of(p)});
  return group;
}

// What the player's timeline adds to the levels: where it had its first loss and its first
// interstitial, the levels it reached unbeaten, and its gaps between interstitials.
void AddTimeline(const GroupPlayer& gp, const std::map<int, PlayerAtLevel>& played,
                 std::map<int, LevelAccumulator>& byLevel) {
  const PlayerTimeline& t = gp.timeline;
  // The level of the first loss still counts as reached unbeaten: a player who played levels 1 to
  // 6 and first lost at 5 counts for 1 to 5, not for 6.
  for (const auto& [level, at] : played)
    if (!t.firstLoss || *t.firstLoss >= level) ++byLevel[level].playersUnbeaten;
  if (t.firstLoss) ++byLevel[*t.firstLoss].firstLosses;
  if (!t.interstitials.empty()) ++byLevel[t.interstitials.front().level].firstInterstitials;
  for (const InterstitialGap& gap : t.gaps) byLevel[gap.level].gaps.push_back(gap.seconds);
}

// Works in two steps. Each player's rows are first summed per level in `mine`, because the
// quartiles need one value per player and not one per attempt; sums over attempts go straight into
// `byLevel`. The second loop turns each level into a LevelSummary, and the map's order makes the
// levels ascend.
void SummarizeLevels(int content, const std::string& bot, const std::vector<GroupPlayer>& group, BalanceSummary& out) {
  std::map<int, LevelAccumulator> byLevel;
  for (const GroupPlayer& gp : group) {
    std::map<int, PlayerAtLevel> mine;
    gp.player->ForEachRow([&](const BalanceRowView& r) {
      const BalanceLevelRow& row = r.row;
      PlayerAtLevel& at = mine[row.level];
      LevelAccumulator& acc = byLevel[row.level];
      ++at.attempts;
      at.wins += row.won ? 1 : 0;
      acc.winsWithoutRevive += WonWithoutRevive(row) ? 1 : 0;
      acc.winsRevived += WonByRevive(row) ? 1 : 0;
      if (row.steering) acc.steering.push_back(*row.steering);
      // Overwritten by each attempt, so the last one at the level stands, while time and adverts
      // add up.
      at.coinsLeft = row.coins;
      at.seconds += row.seconds;
      // The shop visit's adverts with the level's (both count with the level).
      at.adverts += Sum(r.adverts);
      Add(acc.advertsByKind, r.adverts);
      acc.coinsEarned += row.paid;
      if (row.shop) {
        at.seconds += row.shopSeconds;
        acc.coinsEarned += row.shopCoinsGained;
      }
    });
    // Has to wait until all the player's rows are read; earlier, `mine` would hold unfinished
    // sums.
    for (const auto& [level, at] : mine) byLevel[level].players.push_back(at);
    AddTimeline(gp, mine, byLevel);
  }
  for (const auto& [level, acc] : byLevel) {
    LevelSummary s;
    s.content = content;
    s.bot = bot;
    s.level = level;
    s.players = static_cast<int>(acc.players.size());
    for (const PlayerAtLevel& p : acc.players) {
      s.attempts += p.attempts;
      s.wins += p.wins;
      s.secondsTotal += p.seconds;
      s.advertsTotal += p.adverts;
    }
    s.winRate = s.attempts > 0 ? static_cast<double>(s.wins) / s.attempts : 0;
    s.attemptsPerPlayer = s.players > 0 ? static_cast<double>(s.attempts) / s.players : 0;
    s.coins = QuartilesOf(acc.players, [](const PlayerAtLevel& p) { return p.coinsLeft; });
    s.seconds = QuartilesOf(acc.players, [](const PlayerAtLevel& p) { return p.seconds; });
    s.adverts = QuartilesOf(acc.players, [](const PlayerAtLevel& p) { return p.adverts; });
    s.advertsByKind = acc.advertsByKind;
    s.coinsEarned = acc.coinsEarned;
    s.coinsPerMinute = PerMinute(s.coinsEarned, s.secondsTotal);
    // 3 adverts in 600 seconds are 0.3 a minute, and so 3 in ten minutes.
    s.advertsPerTenMinutes = 10 * PerMinute(s.advertsTotal, s.secondsTotal);
    s.winsWithoutRevive = acc.winsWithoutRevive;
    s.winRateWithoutRevive = s.attempts > 0 ? static_cast<double>(s.winsWithoutRevive) / s.attempts : 0;
    s.winsRevived = acc.winsRevived;
    s.revivedShareOfWins = Ratio(s.winsRevived, s.wins);
    s.steered = static_cast<int>(acc.steering.size());
    s.steering = Quartiles::Of(acc.steering);
    s.advertsPerAttempt = s.attempts > 0 ? static_cast<double>(s.advertsTotal) / s.attempts : 0;
    s.playersUnbeaten = acc.playersUnbeaten;
    s.firstLosses = acc.firstLosses;
    s.firstInterstitials = acc.firstInterstitials;
    s.interstitialGaps = static_cast<int>(acc.gaps.size());
    s.interstitialGapMin = MinOf(acc.gaps);
    s.interstitialGapMedian = MedianOf(acc.gaps);
    out.levels.push_back(std::move(s));
  }
}

// Gives one entry per catalog item, also for an item nobody unlocked (unlockedBy is 0), and then
// one for each unlocked item the catalog lacks, in the order they turn up.
void SummarizeUnlocks(const BalanceRun& run, int content, const std::string& bot, const std::vector<GroupPlayer>& group,
                      BalanceSummary& out) {
  // The first level at which each player unlocked each item.
  std::vector<std::map<std::string, int>> firstLevel;
  std::vector<std::string> unknown;  // unlocked, yet not in the catalog read at the start
  // A copy, as `note` appends to it. `known` looks at the same list, so an item missing from the
  // catalog is appended once, however many players unlock it. The next bot starts from the plain
  // catalog again.
  std::vector<CatalogItem> items = run.contents[content].catalog;
  auto known = [&items](const std::string& name) {
    return std::any_of(items.begin(), items.end(), [&name](const CatalogItem& i) { return i.name == name; });
  };
  for (const GroupPlayer& gp : group) {
    // The reference holds for this player's turn only: the next emplace_back may move the maps.
    std::map<std::string, int>& mine = firstLevel.emplace_back();
    auto note = [&](const std::string& name, int level) {
      // emplace leaves an existing entry alone, so an item noted at level 4 and again at 7 stays
      // at 4.
      mine.emplace(name, level);
      if (!known(name)) items.push_back(CatalogItem{name, "", false, false});
    };
    gp.player->ForEachRow([&](const BalanceRowView& r) {
      for (RowName name : r.unlocked) note(RowNames::Name(name), r.row.level);
    });
  }
  for (const CatalogItem& item : items) {
    UnlockSummary u;
    u.content = content;
    u.bot = bot;
    u.item = item.name;
    u.kind = item.kind;
    u.legendary = item.legendary;
    u.ownedAtStart = item.ownedAtStart;
    u.players = static_cast<int>(group.size());
    std::vector<double> levels;
    for (const auto& mine : firstLevel) {
      auto it = mine.find(item.name);
      if (it != mine.end()) levels.push_back(it->second);
    }
    u.unlockedBy = static_cast<int>(levels.size());
    u.level = Quartiles::Of(std::move(levels));
    out.unlocks.push_back(std::move(u));
  }
}

// Reads the rows directly, without the adverts and unlocks that ForEachRow brings along, since a
// band needs neither.
void SummarizeBands(int content, const std::string& bot, const std::vector<GroupPlayer>& group, BalanceSummary& out) {
  for (const LevelBand& band : LevelBand::All()) {
    BandSummary b;
    b.content = content;
    b.bot = bot;
    b.band = band;
    std::vector<double> steering;
    for (const GroupPlayer& gp : group) {
      for (const BalanceLevelRow& row : gp.player->rows) {
        if (!band.Holds(row.level)) continue;
        ++b.attempts;
        b.wins += row.won ? 1 : 0;
        b.winsWithoutRevive += WonWithoutRevive(row) ? 1 : 0;
        b.winsRevived += WonByRevive(row) ? 1 : 0;
        if (row.steering) steering.push_back(*row.steering);
      }
    }
    // Drops a band nobody played, which also keeps the division below from having a zero divisor.
    // Band then returns null for it, so callers must expect that.
    if (b.attempts == 0) continue;
    b.winRateWithoutRevive = static_cast<double>(b.winsWithoutRevive) / b.attempts;
    b.steered = static_cast<int>(steering.size());
    b.steering = Quartiles::Of(std::move(steering));
    out.bands.push_back(std::move(b));
  }
}

// The first losses and interstitials of the group's players.
void SummarizeTimelines(const std::vector<GroupPlayer>& group, BotTotals& t) {
  std::vector<double> losses, firstLevels, firstSeconds, gaps;
  int played = 0;
  for (const GroupPlayer& gp : group) {
    // A player without rows is not counted in `played`; it would otherwise raise the number of
    // losses needed for the median.
    if (gp.player->rows.empty()) continue;
    ++played;
    const PlayerTimeline& line = gp.timeline;
    if (line.firstLoss) losses.push_back(*line.firstLoss);
    if (!line.interstitials.empty()) {
      firstLevels.push_back(line.interstitials.front().level);
      firstSeconds.push_back(line.interstitials.front().at);
    }
    for (const InterstitialGap& gap : line.gaps) gaps.push_back(gap.seconds);
  }
  // The level by which half the players had lost: a level some player lost at, never a
  // value between two; none while fewer than half have lost.
  std::sort(losses.begin(), losses.end());
  // Half is rounded up: of 5 players 3 must have lost. With first losses at levels 4, 7 and 9 the
  // figure is 9; with only two losses it stays NaN.
  const size_t half = (static_cast<size_t>(played) + 1) / 2;
  t.lostOnce = static_cast<int>(losses.size());
  // The check on `played` matters: with no players `half` is 0, the size test would pass, and half
  // - 1 would wrap round to a huge index.
  if (played > 0 && losses.size() >= half) t.firstLossMedian = losses[half - 1];
  t.sawInterstitial = static_cast<int>(firstLevels.size());
  t.firstInterstitialLevelMin = MinOf(firstLevels);
  t.firstInterstitialSecondsMin = MinOf(firstSeconds);
  t.firstInterstitialLevelMedian = MedianOf(firstLevels);
  t.firstInterstitialSecondsMedian = MedianOf(firstSeconds);
  t.interstitialGaps = static_cast<int>(gaps.size());
  t.interstitialGapMin = MinOf(gaps);
  t.interstitialGapMedian = MedianOf(gaps);
}

// Appends an entry even for a group without players, so Totals finds one for each folder and bot
// of the run.
void SummarizeTotals(int content, const std::string& bot, const std::vector<GroupPlayer>& group, BalanceSummary& out) {
  BotTotals t;
  t.content = content;
  t.bot = bot;
  t.players = static_cast<int>(group.size());
  std::vector<double> reached, coins;
  for (const GroupPlayer& gp : group) {
    const BalancePlayer* player = gp.player;
    t.finished += player->finished ? 1 : 0;
    player->ForEachRow([&t](const BalanceRowView& r) {
      const BalanceLevelRow& row = r.row;
      ++t.attempts;
      t.wins += row.won ? 1 : 0;
      t.winsWithoutRevive += WonWithoutRevive(row) ? 1 : 0;
      t.winsRevived += WonByRevive(row) ? 1 : 0;
      if (row.level >= 3) {
        ++t.attemptsFromLevel3;
        t.winsFromLevel3 += row.won ? 1 : 0;
      }
      t.seconds += row.seconds;
      Add(t.advertsByKind, r.adverts);
      t.coinsEarned += row.paid;
      if (row.shop) {
        t.seconds += row.shopSeconds;
        t.coinsEarned += row.shopCoinsGained;
      }
    });
    // back() needs a row. Such a player still counts in `players`, but not in the quartiles of
    // level reached and coins.
    if (player->rows.empty()) continue;
    const BalanceLevelRow& last = player->rows.back();
    // A win moves the player on: a last row at level 12 gives 13 if won and 12 if lost.
    reached.push_back(last.level + (last.won ? 1 : 0));
    coins.push_back(last.coins);
  }
  t.advertsTotal = Sum(t.advertsByKind);
  t.levelReached = Quartiles::Of(std::move(reached));
  t.coins = Quartiles::Of(std::move(coins));
  SummarizeTimelines(group, t);
  out.totals.push_back(std::move(t));
}

}  // namespace

// The names are compared letter for letter, capitals included, with the kinds found in the rows. A
// kind stays listed even if no player saw it, so the first columns do not depend on the run.
const std::vector<std::string>& StandardAdvertKinds() {
  static const std::vector<std::string> kinds = {"interstitial", "x2_coin_endlevel", "revive_endlevel",
                                                 "Legendary_ingredient_unlock", "shop_coins"};
  return kinds;
}

BalanceSummary BalanceSummary::Of(const BalanceRun& run) {
  BalanceSummary out;
  for (int c = 0; c < static_cast<int>(run.contents.size()); ++c) {
    for (const std::string& bot : run.settings.bots) {
      // Built once per folder and bot because it makes a timeline for each player. Players whose
      // bot is not in the settings fall into no group and are left out of the figures.
      const std::vector<GroupPlayer> group = Group(run, c, bot);
      SummarizeLevels(c, bot, group, out);
      SummarizeBands(c, bot, group, out);
      SummarizeUnlocks(run, c, bot, group, out);
      SummarizeTotals(c, bot, group, out);
    }
  }
  out.advertKinds = StandardAdvertKinds();
  // A set, so that a kind seen by several bots is added once and the extra kinds follow in name
  // order.
  std::set<std::string> others;
  for (const BotTotals& t : out.totals)
    for (const auto& [kind, seen] : t.advertsByKind)
      if (std::find(out.advertKinds.begin(), out.advertKinds.end(), kind) == out.advertKinds.end()) others.insert(kind);
  out.advertKinds.insert(out.advertKinds.end(), others.begin(), others.end());
  return out;
}

// The pointer leads into `totals`; it is null if nothing matches and no longer valid once that
// vector grows or the summary is gone. Level and Band work the same way with their vectors.
const BotTotals* BalanceSummary::Totals(int content, const std::string& bot) const {
  for (const BotTotals& t : totals)
    if (t.content == content && t.bot == bot) return &t;
  return nullptr;
}

// Null for a level that no player of this bot reached, which is common at high levels when two
// bots or folders are compared.
const LevelSummary* BalanceSummary::Level(int content, const std::string& bot, int level) const {
  for (const LevelSummary& s : levels)
    if (s.content == content && s.bot == bot && s.level == level) return &s;
  return nullptr;
}

// Bands are told apart by their first level alone, so two bands starting at the same level would
// be mixed up here.
const BandSummary* BalanceSummary::Band(int content, const std::string& bot, const LevelBand& band) const {
  for (const BandSummary& b : bands)
    if (b.content == content && b.bot == bot && b.band.first == band.first) return &b;
  return nullptr;
}

}  // namespace sundae
