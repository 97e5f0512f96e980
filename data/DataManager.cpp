/*
 * Keeps the run's catalog lists beside the player's progress record and picks records that are not
 * unlocked yet. Awake leaves one manager alive across scenes, and Start then asks the loader for
 * each label. The lists fill in later, as each load completes, so until then AllData and
 * GetRandomData work with whatever has arrived. With full content, the same callbacks also unlock
 * what they load. Pausing and quitting save the progress record.
 */
#include "data/DataManager.h"

#include <algorithm>

#include "data/DataKinds.h"
#include "data/PlayerData.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "platform/content/CatalogLoader.h"
#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"

namespace sundae {

// Registers the class by name with the component registry, so content can refer to it.
SUNDAE_REGISTER_COMPONENT(DataManager)

namespace {

// The records of `records` that are of kind T, in order; others are content mistakes.
template <class T>
std::vector<const T*> OfKind(const std::vector<const Asset*>& records) {
  // The label is used just for the warning. A null asset is dropped silently, while a record of
  // another kind is dropped with a message.
  const char* label = KindInfo(T::kKind).label;
  std::vector<const T*> out;
  out.reserve(records.size());
  for (const Asset* a : records) {
    if (auto* t = KindCast<T>(AsRecord(a)))
      out.push_back(t);
    else if (a)
      Log::Warning(std::string("Catalog label ") + label + " holds " + a->assetName() +
                   " of another kind; it is skipped");
  }
  return out;
}

// Unlike OfKind, this keeps the positions of the source list, nulls included, so code that walks
// the result has to test each entry.
DataList AsData(const std::vector<const Asset*>& records) {
  DataList out;
  out.reserve(records.size());
  for (const Asset* a : records) out.push_back(AsRecord(a));  // null for a non-record
  return out;
}

template <class T>
bool Holds(const std::vector<const T*>& list, const T* record) {
  return std::find(list.begin(), list.end(), record) != list.end();
}

// The catalog records not in `unlocked` (by reference), each once, in catalog order.
template <class T>
void Candidates(const std::vector<const T*>& catalog, const std::vector<const T*>& unlocked,
                std::vector<const T*>& out) {
  out.clear();
  // The second test drops repeats within the catalog, which would otherwise give a record listed
  // twice double the chance in Pick.
  for (const T* r : catalog)
    if (!Holds(unlocked, r) && !Holds(out, r)) out.push_back(r);
}

template <class T>
const IData* Pick(Random& random, const std::vector<const T*>& candidates) {
  // An empty list returns before the draw, so it takes nothing from the random stream. With three
  // candidates the draw must give 0, 1 or 2, which relies on Range leaving out its upper bound.
  if (candidates.empty()) return nullptr;
  return candidates[static_cast<size_t>(random.Range(0, static_cast<int>(candidates.size())))];
}

}  // namespace

sundae::PlayerData* DataManager::PlayerData() const {
  // The level controller may ask before this manager's Awake has run.
  if (m_playerData && !m_playerData->world()) m_playerData->Bind(world());
  return m_playerData;
}

void DataManager::Reflect(FieldSink& f) {
  f.Field("m_playerData", m_playerData);
  f.Require("m_playerData", m_playerData != nullptr, "the data manager needs the starting progress record");
  f.Field("m_unlockChart", m_unlockChart);
}

void DataManager::Awake() {
  const auto managers = world().FindObjectsOfType<DataManager>();
  // The manager found first stays. A later one, such as a copy that comes with a reloaded scene,
  // destroys its object and returns before it can bind the record or mark itself to persist.
  const bool first = managers.empty() || managers.front().Get() == this;
  if (!first) {
    m_isCopy = true;
    world().Destroy(gameObject());
    return;
  }
  if (m_playerData) m_playerData->Bind(world());
  world().DontDestroyOnLoad(gameObject());
}

void DataManager::Start() {
  if (IsTheRunsManager()) GetAllData();
}

void DataManager::OnApplicationPause(bool paused) {
  // Saves on going into the pause, not on coming back from it.
  if (paused && IsTheRunsManager() && PlayerData()) PlayerData()->SaveToFile(true);
}

void DataManager::OnApplicationQuit() {
  if (IsTheRunsManager() && PlayerData()) PlayerData()->SaveToFile(true);
}

void DataManager::GetAllData() {
  // Inside the class the plain name PlayerData means the method, so the type needs its namespace.
  sundae::PlayerData* record = PlayerData();
  const bool full = record && record->HaveFullContent();
  // Clearing comes before the loads are requested because their callbacks add the records back one
  // by one; clearing later could wipe what a finished load had just unlocked.
  if (full) record->ClearUnlocked();

  CatalogLoader& loader = world().Service<CatalogLoader>();
  const Ref<DataManager> self = Self<DataManager>();
  // Each load completes on its own frame; a manager gone meanwhile takes nothing.
  auto handle = [self](auto&& body) {
    // The callback holds a Ref to the manager and tests it on completion, so a load that ends
    // after the manager is destroyed does nothing. full is captured by value, as GetAllData has
    // returned by then.
    return [self, body](bool ok, const std::vector<const Asset*>& records) {
      if (self) body(*self.Get(), ok, records);
    };
  };

  // A kind's catalog: with full content all of it is unlocked (nothing when its load failed,
  // as the catalog then stays empty).
  auto catalog = [&]<class Record>(std::vector<const Record*> DataManager::*member) {
    loader.LoadByLabel(KindInfo(Record::kKind).label,
                       handle([full, member](DataManager& m, bool ok, const std::vector<const Asset*>& records) {
                         // On a failed load the list keeps what it held before.
                         if (ok) m.*member = OfKind<Record>(records);
                         if (full && m.m_playerData)
                           for (const Record* r : m.*member) m.m_playerData->AddData(*r);
                       }));
  };
  catalog(&DataManager::m_icecreamsData);
  catalog(&DataManager::m_saucesData);
  catalog(&DataManager::m_powdersData);
  catalog(&DataManager::m_itemsData);
  loader.LoadByLabel(kBadLabel, handle([](DataManager& m, bool ok, const std::vector<const Asset*>& records) {
                       if (ok) m.m_badDatas = AsData(records);
                     }));
  // The shop's records, of every kind, are unlocked with full content unless they already are.
  loader.LoadByLabel(kShopLabel, handle([full](DataManager& m, bool ok, const std::vector<const Asset*>& records) {
                       if (ok) m.m_shopDatas = AsData(records);
                       if (!full || !m.m_playerData) return;
                       // The shop label can repeat records that the kind catalogs have already
                       // added, hence the ownership test before AddData. Nulls kept by AsData are
                       // passed over here.
                       for (const IData* r : m.m_shopDatas)
                         if (r && !m.m_playerData->Owns(*r)) m.m_playerData->AddData(*r);
                     }));
}

// Joins the four kinds with items second, which is not DataKind's order, so a position here says
// nothing about the kind. The bad and shop lists are left out.
DataList DataManager::AllData() const {
  DataList all;
  all.reserve(m_icecreamsData.size() + m_itemsData.size() + m_saucesData.size() + m_powdersData.size());
  all.insert(all.end(), m_icecreamsData.begin(), m_icecreamsData.end());
  all.insert(all.end(), m_itemsData.begin(), m_itemsData.end());
  all.insert(all.end(), m_saucesData.begin(), m_saucesData.end());
  all.insert(all.end(), m_powdersData.begin(), m_powdersData.end());
  return all;
}

const IData* DataManager::GetRandomData() {
  // The kind numbers are DataKind's.
  static constexpr int kKinds[] = {0, 1, 2, 3};
  // Drawing before the early returns means each call uses up this draw, even when a chart row
  // decides the result.
  const int kind = kKinds[world().random().Range(0, 4)];  // drawn on every call, used or not
  const sundae::PlayerData* record = PlayerData();
  if (!record) return nullptr;

  // The first row for the player's level settles the call: an empty or already unlocked record
  // gives null and does not fall back to a random pick. With a row for level 5, a player at level
  // 5 gets that row's record or nothing.
  for (const UnlockChart& row : m_unlockChart) {
    if (row.levelNumber != record->Level()) continue;
    const IData* data = row.dataToUnlock;
    if (!data) return nullptr;
    return record->Owns(*data) ? nullptr : data;  // the chart's record may be unlocked already
  }

  // Just the drawn kind is tried. If 1 is drawn and all sauces are unlocked, the result is null
  // even when powders are still locked.
  switch (static_cast<DataKind>(kind)) {
    case DataKind::Icecream:
      // The temp lists are scratch space that Candidates empties first. Pick returns a pointer to
      // the catalog record itself, so refilling the list later does not affect an earlier result.
      Candidates(m_icecreamsData, record->IcecreamsData(), tempDatas);
      return Pick(world().random(), tempDatas);
    case DataKind::Sauce:
      Candidates(m_saucesData, record->SaucesData(), temp1Datas);
      return Pick(world().random(), temp1Datas);
    case DataKind::Powder:
      Candidates(m_powdersData, record->PowdersData(), temp3Datas);
      return Pick(world().random(), temp3Datas);
    case DataKind::Item:
      break;
  }
  Candidates(m_itemsData, record->ItemsData(), temp2Datas);
  return Pick(world().random(), temp2Datas);
}

}  // namespace sundae
