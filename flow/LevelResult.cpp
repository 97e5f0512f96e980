/*
 * Turns the lists that compare a served stack with its order into a win flag and a coin amount,
 * and picks the step for the unlock progress. The functions keep no state of their own;
 * DrawUnlockStep draws an index and leaves the choice to UnlockStep.
 */
#include "flow/LevelResult.h"

#include <algorithm>
#include <limits>

#include "platform/Random.h"

namespace sundae {

bool LevelResult::IsWin(const DataList& complete, bool serveable, const DataList& others) {
  return !complete.empty() && serveable && others.size() < complete.size();
}

int32_t LevelResult::EarnedCoins(const DataList& complete, const DataList& others) {
  int64_t coins = 0;
  for (const IData* entry : complete)
    if (entry) coins += kCoinsPerEntry + (entry->IsLegendary() ? kCoinsPerLegendary : 0);
  for (const IData* other : others)
    if (other) coins -= kCoinsPerOtherItem + (other->IsBadItem() ? kCoinsPerBadItem : 0);
  // Two entries, one legendary, earn 30; one bad other item costs 55, so the sum of -25 becomes 0.
  return static_cast<int32_t>(std::clamp<int64_t>(coins, 0, std::numeric_limits<int32_t>::max()));
}

int32_t LevelResult::UnlockStep(int32_t level, int drawnIndex) {
  if (level <= kEarlyLevelLimit) return kEarlyStep;
  // An index of 9 is held at 6.
  const int i = std::clamp(drawnIndex, 0, static_cast<int>(kUnlockSteps.size()) - 1);
  return kUnlockSteps[static_cast<size_t>(i)];
}

int32_t LevelResult::DrawUnlockStep(Random& random, int32_t level) {
  const int drawn = random.Range(0, static_cast<int>(kUnlockSteps.size()));
  return UnlockStep(level, drawn);
}

int32_t LevelResult::SaturatingAdd(int32_t a, int64_t b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  return static_cast<int32_t>(
      std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace sundae
