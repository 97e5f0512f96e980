#pragma once
// The arithmetic of a level's end: whether a served stack wins, the coins it earns, and the
// step by which the unlock progress grows after a win.
#include <array>
#include <cstdint>

#include "data/IData.h"

namespace sundae {

class Random;

class LevelResult {
 public:
  static constexpr int32_t kCoinsPerEntry = 10;
  static constexpr int32_t kCoinsPerOtherItem = 5;
  static constexpr int32_t kCoinsPerBadItem = 50;
  static constexpr int32_t kCoinsPerLegendary = 10;
  // The unlock progress grows by one of these after every win...
  static constexpr std::array<int32_t, 7> kUnlockSteps{20, 25, 30, 35, 40, 45, 50};
  // ...except on the first levels, where it always grows by the largest step.
  static constexpr int32_t kEarlyLevelLimit = 4;
  static constexpr int32_t kEarlyStep = 50;
  static constexpr int32_t kUnlocked = 100;

  // A stack wins when it completes at least one entry, can be served, and carries fewer
  // other items than complete entries.
  static bool IsWin(const DataList& complete, bool serveable, const DataList& others);
  // 10 per complete entry and 10 more per legendary one, minus 5 per other item and 50 more
  // per bad one; never below 0.
  static int32_t EarnedCoins(const DataList& complete, const DataList& others);
  // The step for `level` (the level number already advanced by the win) given the drawn
  // index into kUnlockSteps.
  static int32_t UnlockStep(int32_t level, int drawnIndex);
  // Draws the index (always, whatever the level) and returns the step.
  static int32_t DrawUnlockStep(Random& random, int32_t level);
  // a + b, held at the limits of 32 bits instead of overflowing.
  static int32_t SaturatingAdd(int32_t a, int64_t b);
};

}  // namespace sundae
