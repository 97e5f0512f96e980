#pragma once
// Everything a balance run gathered: what was asked for, the content folders played, and
// every simulated player with its rows.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "balance/BalancePlayer.h"
#include "balance/CatalogItem.h"

namespace sundae {

struct BalanceContent {
  std::string label;  // short name for legends and the files' content column
  std::string path;
  std::vector<CatalogItem> catalog;  // empty if it could not be read
  std::string digest;                // Fingerprint::OfFolder, where the run needs it (shards)
};

struct BalanceSettings {
  int players = 0;  // per bot and content folder
  int levels = 0;   // finished levels each player plays (won or lost)
  int shopEvery = 0;
  uint64_t seed = 0;
  std::vector<std::string> bots;
  int casualUnlockPrice = 0;      // the shop's price of a casual unlock, marked on the coins chart; 0: none
  std::optional<double> adsFill;  // the adverts' fill rate the players were given; none: the content's
};

struct BalanceRun {
  BalanceSettings settings;
  std::vector<BalanceContent> contents;  // the first is the main one, the second the comparison
  std::vector<BalancePlayer> players;    // by content, then bot, then number
  bool interrupted = false;              // stopped by Ctrl-C before every player was done
  std::string program;                   // Fingerprint::OfFile of the program, where the run needs it
};

}  // namespace sundae
