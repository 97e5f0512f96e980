#pragma once
// The rules by which a level's order is drawn from the player's unlocked records.
//
// The order starts with a scoop or fruit, holds at most one sauce, one powder and one topping
// item, and has as many entries as the level's order count: the unlock chart's orderCount
// for the current level, or else a draw of 2, 3 or 4. When the candidates run out first the
// order is simply shorter.
#include <vector>

#include "data/IData.h"
#include "data/UnlockChart.h"

namespace sundae {

class PlayerData;
class Random;

class OrderDrawing {
 public:
  static constexpr int kMinCount = 2;
  static constexpr int kMaxCount = 4;

  // The order count of `level`: the default count is drawn on every call, then the first
  // chart row for the level, if any, replaces it.
  static int OrderCount(Random& random, const std::vector<UnlockChart>& chart, int level);

  // Appends a newly drawn order to `order` (which the caller has cleared).
  static void Draw(Random& random, const PlayerData& progress, const std::vector<UnlockChart>& chart, DataList& order);
};

}  // namespace sundae
