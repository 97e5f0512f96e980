/*
 * Moves a run's state from one world's data manager to another's. Take copies the plain values and
 * turns the order's records into asset names, because the record pointers belong to the old
 * world's content. Give looks those names up in the new world's store before the level chooses its
 * order.
 */
#include "data/RunCarry.h"

#include <memory>

#include "data/DataManager.h"
#include "data/PlayerData.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/content/AssetStore.h"
#include "platform/content/CatalogLoader.h"

namespace sundae {

RunCarry RunCarry::Take(World& world) {
  RunCarry carry;
  Ref<DataManager> manager = world.FindObjectOfType<DataManager>();
  if (!manager) return carry;
  carry.found = true;
  carry.firstTime = manager->FirstTime();
  carry.replay = manager->ReloadLevel();
  carry.customerIndex = manager->CustomerIndex();
  carry.customerCloth = manager->CustomerCloth();
  carry.levelFinishedCount = manager->LevelFinishedCount();
  carry.chunks = manager->LevelChunksIndexes();
  if (const PlayerData* progress = manager->PlayerData(); progress && progress->Order())
    for (const IData* record : *progress->Order())
      if (record) carry.order.push_back(record->assetName());
  return carry;
}

void RunCarry::Give(World& world) const {
  Ref<DataManager> manager = world.FindObjectOfType<DataManager>();
  // A carry taken where no data manager existed writes nothing, so its defaults never replace real
  // values.
  if (!found || !manager) return;
  manager->SetFirstTime(firstTime);
  manager->SetCustomerIndex(customerIndex);
  manager->SetCustomerCloth(customerCloth);
  manager->SetLevelFinishedCount(levelFinishedCount);
  manager->SetLevelChunksIndexes(chunks);
  bool comesBack = replay;
  auto records = std::make_shared<DataList>();
  const AssetStore& store = world.Service<AssetStore>();
  for (const std::string& name : order) {
    if (const auto* record = store.Find<IData>(name)) {
      records->push_back(record);
    } else if (replay) {
      Log::Warning("The level's order names \"" + name + "\", which the content no longer has: a new level is drawn");
      // The loop goes on: with B gone from A, B, C, the order still gets A and C.
      comesBack = false;
    }
  }
  manager->SetReloadLevel(comesBack);
  // An empty order goes in as null, so the level draws a new one even with the reload flag set.
  if (PlayerData* progress = manager->PlayerData()) progress->SetOrder(records->empty() ? nullptr : records);
}

bool RunCarry::DataLoaded(World& world) {
  Ref<DataManager> manager = world.FindObjectOfType<DataManager>();
  const PlayerData* progress = manager ? manager->PlayerData() : nullptr;
  const CatalogLoader* loader = world.FindService<CatalogLoader>();
  // Without a catalog loader only the progress record is waited for.
  return progress && progress->m_firstTimeLoadFile && (!loader || loader->pending() == 0);
}

}  // namespace sundae
