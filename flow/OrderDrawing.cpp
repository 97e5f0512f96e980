#include "flow/OrderDrawing.h"

#include <algorithm>

#include "data/IcecreamData.h"
#include "data/ItemData.h"
#include "data/PlayerData.h"
#include "data/PowderData.h"
#include "data/SauceData.h"
#include "platform/Random.h"

namespace sundae {

namespace {

template <class T>
void Append(DataList& to, const std::vector<const T*>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

// Removes the drawn candidate: a sauce, powder or topping item takes every candidate of its
// kind with it, so the order holds at most one of each; a scoop or fruit goes alone.
void Shrink(DataList& candidates, size_t drawn) {
  const IData* d = candidates[drawn];
  if (!d || d->Kind() == DataKind::Icecream) {
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(drawn));
    return;
  }
  candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                  [kind = d->Kind()](const IData* c) { return c && c->Kind() == kind; }),
                   candidates.end());
}

}  // namespace

int OrderDrawing::OrderCount(Random& random, const std::vector<UnlockChart>& chart, int level) {
  int count = random.Range(kMinCount, kMaxCount + 1);
  for (const UnlockChart& row : chart)
    if (row.levelNumber == level) {
      count = row.orderCount;
      break;
    }
  return count;
}

void OrderDrawing::Draw(Random& random, const PlayerData& progress, const std::vector<UnlockChart>& chart,
                        DataList& order) {
  const int count = OrderCount(random, chart, progress.Level());

  // Scoops and fruits first, so the first draw (limited to them) always yields one; then
  // sauces, topping items and powders.
  DataList candidates;
  Append(candidates, progress.IcecreamsData());
  Append(candidates, progress.SaucesData());
  Append(candidates, progress.ItemsData());
  Append(candidates, progress.PowdersData());
  const int scoopsAndFruits = static_cast<int>(progress.IcecreamsData().size());

  for (int i = 0; i < count; ++i) {
    const int range = i == 0 ? scoopsAndFruits : static_cast<int>(candidates.size());
    // Nothing left to draw (or no scoop or fruit to start with): the order stays shorter.
    if (range <= 0 || candidates.empty()) break;
    const size_t drawn = static_cast<size_t>(random.Range(0, range));
    order.push_back(candidates[drawn]);
    Shrink(candidates, drawn);
  }
}

}  // namespace sundae
