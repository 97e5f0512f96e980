/*
 * Starts the game in-process on a content folder and turns the records its data manager has loaded
 * into catalog items. The public read silences the log and hands over to a helper, which prepares
 * a world, loads the level scene and steps frames until the record list settles. The log is shared
 * by the whole process, so it is cleared before and after, and its echo is switched back on
 * whether or not the read worked.
 */
#include "app/BalanceCatalog.h"

#include <algorithm>

#include "data/DataKinds.h"
#include "data/DataManager.h"
#include "data/PlayerData.h"
#include "data/Scenes.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "setup/AppOptions.h"
#include "setup/GameSetup.h"

namespace sundae {

namespace {

std::string KindOf(const IData* record) { return record ? KindInfo(record->Kind()).noun : "other"; }

bool ReadInWorld(const std::string& contentDir, const std::string& dataDir, std::vector<CatalogItem>& items,
                 std::string& error) {
  World world;
  AppOptions options;
  options.contentDir = contentDir;
  options.dataDir = dataDir;
  options.seed = 1;
  if (!GameSetup::Prepare(world, options, error)) return false;
  if (!Scenes::HasLevel(world, error)) return false;
  world.LoadSceneImmediately(Scenes::kLevel);
  // The catalogs load over a few frames; they are complete once they have stopped growing.
  DataList catalog;
  DataList owned;
  int steady = 0;
  // Needs 30 frames in a row with the same non-empty list; an empty or changed list sets the count
  // back to 0. After 600 frames the latest list is taken as it stands.
  for (int frame = 0; frame < 600 && steady < 30; ++frame) {
    world.Step(World::kFrameStep);
    Ref<DataManager> manager = world.FindObjectOfType<DataManager>();
    const PlayerData* progress = manager ? manager->PlayerData() : nullptr;
    if (!progress || !progress->m_firstTimeLoadFile) continue;
    DataList now = manager->AllData();
    steady = !now.empty() && now == catalog ? steady + 1 : 0;
    catalog = std::move(now);
    owned = progress->AllData();
  }
  if (catalog.empty()) {
    error = "the level scene loaded no catalog";
    return false;
  }
  items.clear();
  for (const IData* record : catalog) {
    if (!record) continue;
    // Ownership is decided by pointer identity, so both lists must come from the same running
    // world.
    const bool isOwned = std::find(owned.begin(), owned.end(), record) != owned.end();
    items.push_back(CatalogItem{record->assetName(), KindOf(record), record->IsLegendary(), isOwned});
  }
  return true;
}

}  // namespace

bool BalanceCatalog::Read(const std::string& contentDir, const std::string& dataDir, std::vector<CatalogItem>& items,
                          std::string& error) {
  // The game's log lines of this start-up (loads, saves) are not the command's output; its
  // errors are kept for the message.
  Log::Clear();
  Log::SetEcho(false);
  const bool ok = ReadInWorld(contentDir, dataDir, items, error);
  Log::SetEcho(true);
  if (!ok) {
    const size_t above = error.find("listed above");
    // 12 is the length of "listed above"; the log lines are appended after the message here, so
    // the wording must point down.
    if (above != std::string::npos) error.replace(above, 12, "listed below");
    for (const std::string& line : Log::Lines())
      if (line.find("SAVE") != 0 && line.find("Load ") != 0) error += "\n  " + line;
  }
  Log::Clear();
  return ok;
}

}  // namespace sundae
