#pragma once
// What one visit of the autoplay bot to the shop did: the coins on arrival and on leaving,
// and the items it unlocked (asset names, in the order the progress record lists them).
#include <string>
#include <vector>

namespace sundae {

struct ShopVisit {
  int coinsBefore = 0;
  int coinsAfter = 0;
  std::vector<std::string> unlocked;
  bool previewed = false;       // an entry was tapped and its preview run ended
  bool boughtCasual = false;    // the casual unlock was pressed and its shuffle ended
  bool tookCoinReward = false;  // the coin reward button was pressed
  // Empty when the visit went through; otherwise what went wrong.
  std::string error;

  bool ok() const { return error.empty(); }
  // {"shop":true,"coins_before":A,"coins_after":B,"unlocked":[names]}
  std::string ToJsonLine() const;
};

}  // namespace sundae
