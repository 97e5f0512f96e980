#pragma once
// The figures of a balance run: per level, per bot and content folder (the rows of
// summary.csv); per catalog item, when players unlocked it; and per bot, the whole run.
//
// A level's figures take every attempt at that level number: a lost level is replayed under
// the same number. Per-player figures (coins, seconds, adverts) are over the players who
// played the level at least once. A shop visit counts with the level it followed.
#include <string>
#include <vector>

#include "balance/BalancePlayer.h"
#include "balance/Quartiles.h"

namespace sundae {

struct BalanceRun;

// Kinds of adverts in the order the files list them; kinds not listed follow by name.
const std::vector<std::string>& StandardAdvertKinds();

struct LevelSummary {
  int content = 0;
  std::string bot;
  int level = 0;
  int players = 0;  // who played it at least once
  int attempts = 0;
  int wins = 0;
  double winRate = 0;  // wins per attempt
  double attemptsPerPlayer = 0;
  Quartiles coins;    // held when the player left the level (after its last attempt)
  Quartiles seconds;  // a player's time at the level: its attempts and the shop visits after them
  double secondsTotal = 0;
  Quartiles adverts;  // a player's adverts at the level, every kind
  int advertsTotal = 0;
  AdvertCounts advertsByKind;
  int coinsEarned = 0;  // paid by the attempts, and gained in the shop visits after them
  double coinsPerMinute = 0;
  double advertsPerTenMinutes = 0;
};

struct UnlockSummary {
  int content = 0;
  std::string bot;
  std::string item;
  std::string kind;
  bool legendary = false;
  bool ownedAtStart = false;
  int players = 0;     // every player of the bot and content
  int unlockedBy = 0;  // how many of them unlocked it
  Quartiles level;     // the level at which they did (of those who did)
};

struct BotTotals {
  int content = 0;
  std::string bot;
  int players = 0;
  int finished = 0;  // played every level asked for
  int attempts = 0;
  int wins = 0;
  double seconds = 0;
  AdvertCounts advertsByKind;
  int advertsTotal = 0;
  int coinsEarned = 0;
  Quartiles levelReached;  // the level a player would play next at the end
  Quartiles coins;         // held at the end
};

struct BalanceSummary {
  std::vector<LevelSummary> levels;  // by content, bot (in the run's order), level
  std::vector<UnlockSummary> unlocks;
  std::vector<BotTotals> totals;
  std::vector<std::string> advertKinds;  // the standard ones, then any other seen

  static BalanceSummary Of(const BalanceRun& run);

  const BotTotals* Totals(int content, const std::string& bot) const;
  const LevelSummary* Level(int content, const std::string& bot, int level) const;
};

}  // namespace sundae
