#pragma once
// The figures of a balance run: per level, per bot and content folder (the rows of
// summary.csv); per catalog item, when players unlocked it; and per bot, the whole run.
//
// A level's figures take every attempt at that level number: a lost level is replayed under
// the same number. Per-player figures (coins, seconds, adverts) are over the players who
// played the level at least once. A shop visit counts with the level it followed.
//
// A win without the revive is an attempt won at the first judgement; a win that needed the
// revive was won only once the revive had removed the wrong pieces. A player's first loss is
// its first attempt not won without the revive. Interstitials count where PlayerTimeline puts
// them. A figure that has nothing to be taken from (a share of no wins, the gaps of a player
// who saw one interstitial) is NaN, an empty cell in the files.
#include <limits>
#include <string>
#include <vector>

#include "balance/BalancePlayer.h"
#include "balance/LevelBand.h"
#include "balance/Quartiles.h"

namespace sundae {

struct BalanceRun;

inline constexpr double kNoFigure = std::numeric_limits<double>::quiet_NaN();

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

  int winsWithoutRevive = 0;
  double winRateWithoutRevive = 0;  // per attempt
  int winsRevived = 0;              // wins that needed the revive
  double revivedShareOfWins = kNoFigure;
  int steered = 0;               // attempts that ran to the finish line
  Quartiles steering;            // their seconds from the Go press to the finish line
  double advertsPerAttempt = 0;  // full-screen adverts per finished level
  int playersUnbeaten = 0;       // reached the level without a loss before it
  int firstLosses = 0;           // players whose first loss was here
  int firstInterstitials = 0;    // players who saw their first interstitial here
  int interstitialGaps = 0;      // gaps that ended with an interstitial here
  double interstitialGapMin = kNoFigure;
  double interstitialGapMedian = kNoFigure;
};

// A band of levels (LevelBand) for one bot and content folder, every attempt in it together.
struct BandSummary {
  int content = 0;
  std::string bot;
  LevelBand band;
  int attempts = 0;
  int wins = 0;
  int winsWithoutRevive = 0;
  double winRateWithoutRevive = 0;
  int winsRevived = 0;
  int steered = 0;
  Quartiles steering;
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

  int winsWithoutRevive = 0;
  int winsRevived = 0;
  int attemptsFromLevel3 = 0;  // the idle bot's test: does a player who never steers still win?
  int winsFromLevel3 = 0;
  int lostOnce = 0;                              // players with a first loss
  double firstLossMedian = kNoFigure;            // the level by which half the players had had theirs
  int sawInterstitial = 0;                       // players who saw at least one
  double firstInterstitialLevelMin = kNoFigure;  // of every player's first interstitial
  double firstInterstitialSecondsMin = kNoFigure;
  double firstInterstitialLevelMedian = kNoFigure;  // over the players who saw one
  double firstInterstitialSecondsMedian = kNoFigure;
  int interstitialGaps = 0;
  double interstitialGapMin = kNoFigure;
  double interstitialGapMedian = kNoFigure;
};

struct BalanceSummary {
  std::vector<LevelSummary> levels;  // by content, bot (in the run's order), level
  std::vector<BandSummary> bands;    // by content, bot, band; only bands that were played
  std::vector<UnlockSummary> unlocks;
  std::vector<BotTotals> totals;
  std::vector<std::string> advertKinds;  // the standard ones, then any other seen

  static BalanceSummary Of(const BalanceRun& run);

  const BotTotals* Totals(int content, const std::string& bot) const;
  const LevelSummary* Level(int content, const std::string& bot, int level) const;
  const BandSummary* Band(int content, const std::string& bot, const LevelBand& band) const;
};

}  // namespace sundae
