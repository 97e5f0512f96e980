#pragma once
// One row of the designers' unlock chart: the settings of one level. Readers use the first
// row whose levelNumber equals the current level; a level without a row keeps its random
// choices.
#include "data/IData.h"
#include "platform/content/FieldSink.h"

namespace sundae {

struct UnlockChart {
  const IData* dataToUnlock = nullptr;  // offered as the next unlock on reaching levelNumber
  int levelNumber = 0;
  int chunkCount = 0;  // chunk count of the level instead of a random one
  int orderCount = 0;  // number of order entries instead of a random one

  void Reflect(FieldSink& f) {
    f.Field("dataToUnlock", dataToUnlock);
    f.Field("levelNumber", levelNumber);
    // Every chunk is built when the level starts; an order needs at least its first scoop.
    f.Field("chunkCount", chunkCount, FieldSink::Range<int>{0, 100});
    f.Field("orderCount", orderCount, FieldSink::Range<int>{1, 100});
  }
};

}  // namespace sundae
