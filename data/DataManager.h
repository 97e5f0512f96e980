#pragma once
// The one data manager of a run: holds the progress record and saves it on pause and quit,
// loads the catalogs once, keeps the unlock chart and the state a replayed level needs after
// the scene was loaded again, and draws the next record to unlock.
//
// The first manager created in a run survives scene loads; every later copy (the level scene
// holds one) destroys itself at creation, before its first frame. Find it with
// world.FindObjectOfType<DataManager>(), which returns the earliest created.
#include <string>
#include <vector>

#include "data/IData.h"
#include "data/UnlockChart.h"
#include "platform/Component.h"

namespace sundae {

class PlayerData;
class IcecreamData;
class SauceData;
class PowderData;
class ItemData;

class DataManager : public Component {
 public:
  bool FirstTime() const { return m_firstTime; }
  void SetFirstTime(bool v) { m_firstTime = v; }
  int CustomerIndex() const { return m_customerIndex; }
  void SetCustomerIndex(int v) { m_customerIndex = v; }
  int CustomerCloth() const { return m_customerCloth; }
  void SetCustomerCloth(int v) { m_customerCloth = v; }
  bool ReloadLevel() const { return m_reloadLevel; }
  void SetReloadLevel(bool v) { m_reloadLevel = v; }
  std::vector<std::string>& LevelChunksIndexes() { return m_levelChunksIndexes; }
  void SetLevelChunksIndexes(std::vector<std::string> paths) { m_levelChunksIndexes = std::move(paths); }
  // The progress record, bound to this manager's world (its data folder and loader).
  sundae::PlayerData* PlayerData() const;
  const std::vector<const IcecreamData*>& IcecreamsData() const { return m_icecreamsData; }
  const DataList& BadDatas() const { return m_badDatas; }
  const DataList& ShopDatas() const { return m_shopDatas; }
  int LevelFinishedCount() const { return m_levelFinishedCount; }
  void SetLevelFinishedCount(int v) { m_levelFinishedCount = v; }
  const std::vector<UnlockChart>& UnlockChartData() const { return m_unlockChart; }

  // Catalog lists of the other kinds (no game rule reads them directly; tests and tools do).
  const std::vector<const SauceData*>& SaucesCatalog() const { return m_saucesData; }
  const std::vector<const PowderData*>& PowdersCatalog() const { return m_powdersData; }
  const std::vector<const ItemData*>& ItemsCatalog() const { return m_itemsData; }

  // A new list: the "Icecreams", "Items", "Sauces" and "Powders" catalogs, in that order.
  DataList AllData() const;
  // The record to unlock next, or none. Draws a kind number on every call; a chart row for
  // the current level decides alone; otherwise a uniform pick among the drawn kind's locked
  // records, none when that kind has nothing left.
  const IData* GetRandomData();

  // Scene settings (and tests).
  void SetPlayerData(sundae::PlayerData* record) { m_playerData = record; }
  void SetUnlockChart(std::vector<UnlockChart> rows) { m_unlockChart = std::move(rows); }
  void Reflect(FieldSink& f) override;

 protected:
  // At creation: the first manager of the run marks itself to survive scene loads; a later
  // copy destroys its own object.
  void Awake() override;
  // First frame of the surviving manager (once per run): the catalog load.
  void Start() override;
  // The app goes to the background (true) or comes back (false): saves when it goes.
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  void GetAllData();
  bool IsTheRunsManager() const { return !m_isCopy && !gameObject()->destroyed(); }

  bool m_firstTime = false;
  int m_customerIndex = 0;
  int m_customerCloth = 0;
  bool m_reloadLevel = false;
  std::vector<std::string> m_levelChunksIndexes;
  sundae::PlayerData* m_playerData = nullptr;
  std::vector<const IcecreamData*> m_icecreamsData;
  std::vector<const PowderData*> m_powdersData;
  std::vector<const SauceData*> m_saucesData;
  std::vector<const ItemData*> m_itemsData;
  DataList m_badDatas;
  DataList m_shopDatas;
  int m_levelFinishedCount = 0;
  std::vector<UnlockChart> m_unlockChart;
  std::vector<const IcecreamData*> tempDatas;
  std::vector<const SauceData*> temp1Datas;
  std::vector<const ItemData*> temp2Datas;
  std::vector<const PowderData*> temp3Datas;

  bool m_isCopy = false;  // a later copy that removes itself
};

}  // namespace sundae
