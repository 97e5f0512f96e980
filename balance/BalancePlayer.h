#pragma once
// One simulated player of a balance run: who played (content folder, bot, number, seed), where
// its autoplay lines are kept (PlayerLines), and the figures the summary takes from them: one
// row per finished level, with the shop visit that followed it, if any.
//
// The lines themselves stay out of memory: a run of 10,000 players over 100 levels has a
// million of them. A row holds numbers only, and its lists (adverts by kind, the interstitials'
// times, the items unlocked) lie in the player's pools, row after row; ForEachRow hands each row
// its part of them.
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "balance/RowNames.h"

namespace sundae {

// Adverts seen, by kind: "interstitial" or a rewarded video's placement name.
using AdvertCounts = std::map<std::string, int>;

struct AdvertsSeen {
  RowName kind = 0;
  int count = 0;
};

struct BalanceLevelRow {
  int level = 0;
  bool won = false;
  bool revived = false;  // the revive removed the wrong pieces before the last judgement
  bool shop = false;     // a shop visit followed
  int paid = 0;          // the level's coins times the multiplier
  int coins = 0;
  double seconds = 0;
  std::optional<double> steering;  // seconds from the Go press to the finish line
  int shopCoinsGained = 0;
  double shopSeconds = 0;
  // How many entries of each of the player's pools are this row's:
  uint32_t advertKinds = 0;        // adverts: the level's kinds, then the shop visit's
  uint32_t interstitials = 0;      // interstitialsAt: the level's, in seconds of the player's play time
  uint32_t shopInterstitials = 0;  // then the shop visit's
  uint32_t unlocks = 0;            // unlocked: the level's unlock, then the shop visit's
};

// A row with its part of the player's pools.
struct BalanceRowView {
  const BalanceLevelRow& row;
  std::span<const AdvertsSeen> adverts;
  std::span<const double> interstitials;
  std::span<const double> shopInterstitials;
  std::span<const RowName> unlocked;
};

// Where a player's line (as a shard's players.jsonl holds it) is kept: in file `file` of the
// run's PlayerLines, `size` bytes from `offset`.
struct KeptLine {
  int file = -1;
  uint64_t offset = 0;
  uint64_t size = 0;
};

struct BalancePlayer {
  int content = 0;  // index of the run's content folder
  std::string bot;
  int number = 0;  // 1 to the players per bot
  uint64_t seed = 0;
  std::vector<BalanceLevelRow> rows;
  std::vector<AdvertsSeen> adverts;
  std::vector<double> interstitialsAt;
  std::vector<RowName> unlocked;
  bool finished = false;  // played every level it was asked to
  std::string error;      // why it stopped early, if something went wrong
  KeptLine line;

  // Reads one line the autoplay printed; `read`, if given, gets the line as parsed. False, with
  // `error` naming the fault, for a line that is not an autoplay line (the player is then left
  // as it was).
  bool AddLine(const std::string& text, std::string& error, nlohmann::ordered_json* read = nullptr);
  // The same for a line parsed already.
  bool AddParsed(const nlohmann::ordered_json& line, std::string& error);
  // Gives back the room the rows and pools grew beyond what they hold, once every line is read.
  void Compact();

  template <class F>
  void ForEachRow(F&& visit) const {
    size_t advert = 0, time = 0, unlock = 0;
    for (const BalanceLevelRow& row : rows) {
      const std::span<const double> times(interstitialsAt.data() + time, row.interstitials + row.shopInterstitials);
      visit(BalanceRowView{row, std::span(adverts.data() + advert, row.advertKinds), times.first(row.interstitials),
                           times.last(row.shopInterstitials), std::span(unlocked.data() + unlock, row.unlocks)});
      advert += row.advertKinds;
      time += times.size();
      unlock += row.unlocks;
    }
  }
};

}  // namespace sundae
