#pragma once
// One simulated player of a balance run: who played (content folder, bot, number, seed) and
// the autoplay lines it printed, read into one row per finished level, each with the shop
// visit that followed it, if any.
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace sundae {

// Adverts seen, by kind: "interstitial" or a rewarded video's placement name.
using AdvertCounts = std::map<std::string, int>;
// When each advert began, by kind, in seconds of the player's play time (adverts included).
using AdvertTimes = std::map<std::string, std::vector<double>>;

// (The JSON member makes tidy suspect the implicit moves of throwing; its moves do not.)
struct BalanceShopVisit {       // NOLINT(bugprone-exception-escape)
  nlohmann::ordered_json line;  // as printed
  std::vector<std::string> unlocked;
  int coinsGained = 0;
  double seconds = 0;
  AdvertCounts adverts;
  AdvertTimes advertsAt;
};

struct BalanceLevelRow {        // NOLINT(bugprone-exception-escape): as above
  nlohmann::ordered_json line;  // as printed
  int level = 0;
  bool won = false;
  bool revived = false;  // the revive removed the wrong pieces before the last judgement
  int paid = 0;          // the level's coins times the multiplier
  int coins = 0;
  double seconds = 0;
  std::optional<double> steering;  // seconds from the Go press to the finish line
  AdvertCounts adverts;
  AdvertTimes advertsAt;
  std::optional<std::string> unlocked;
  std::optional<BalanceShopVisit> shop;
};

struct BalancePlayer {
  int content = 0;  // index of the run's content folder
  std::string bot;
  int number = 0;  // 1 to the players per bot
  uint64_t seed = 0;
  std::vector<BalanceLevelRow> rows;
  bool finished = false;  // played every level it was asked to
  std::string error;      // why it stopped early, if something went wrong

  // Reads one line the autoplay printed. False, with `error` naming the fault, for a line
  // that is not an autoplay line (the player is then left as it was).
  bool AddLine(const std::string& text, std::string& error);
};

}  // namespace sundae
