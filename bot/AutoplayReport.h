#pragma once
// What the autoplay prints for one finished level: a single line of compact JSON with the
// keys in a fixed order. A shop visit has a line of its own (AutoplayShopLine).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sundae {

struct AutoplaySpan;
struct ShopVisit;

struct AutoplayReport {
  int32_t level = 0;                // the level number played
  bool replay = false;              // the level repeated the one before (same order and track)
  std::vector<std::string> order;   // asset names
  std::vector<std::string> chunks;  // resource paths, first chunk first
  bool won = false;
  bool revived = false;
  std::vector<std::string> complete;  // asset names of the complete entries
  std::vector<std::string> other;     // asset names of the other items
  int32_t earned = 0;                 // coins of the level before the multiplier
  int32_t rate = 1;                   // the multiplier paid, 1 for plain coins
  int32_t coins = 0;                  // the balance after the level
  int32_t unlockPercent = 0;
  std::optional<std::string> toUnlock;
  std::optional<std::string> unlocked;
  uint64_t frames = 0;
  double seconds = 0;                  // of play since the line before, adverts included
  std::map<std::string, int> adverts;  // full-screen adverts seen since the line before, by kind
  std::string bot = "skilled";         // the bot's style
  std::optional<double> firstPickup;   // game seconds from the order-start press to the first piece stacked
  std::optional<double> steering;      // game seconds from the order-start press to the finish line
  std::map<std::string, std::vector<double>> advertsAt;  // when each advert began, in seconds of play
  int32_t pickups = 0;                                   // scoops and fruits the runner stacked in the level

  // What the stretch since the line before cost: its seconds and its adverts.
  void Take(const AutoplaySpan& span);
  std::string ToJsonLine() const;
};

// The visit's own line with what the visit took: its seconds, the adverts seen and the coins
// gained (rewards) and spent (unlocks).
std::string AutoplayShopLine(const ShopVisit& visit, const AutoplaySpan& span);

}  // namespace sundae
