/*
 * Keeps one manager alive across scenes and feeds it the record catalogs. Awake settles which
 * manager stays, Start then asks for the catalogs, and each one arrives later through its own
 * callback, so the lists can be empty for a while. When the progress record has full content,
 * those callbacks also refill its unlocked lists. GetRandomData compares the catalogs with the
 * progress record to find something still locked, after giving the unlock chart the first say.
 */
#include "data/DataManager.h"

#include <algorithm>

#include "data/IcecreamData.h"
#include "data/ItemData.h"
#include "data/PlayerData.h"
#include "data/PowderData.h"
#include "data/SauceData.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "platform/content/CatalogLoader.h"
#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"

namespace sundae {

SUNDAE_REGISTER_COMPONENT(DataManager)

namespace {

// The records of `records` that are of kind T, in order; others are content mistakes.
template <class T>
std::vector<const T*> OfKind(const std::vector<const Asset*>& records, const std::string& label) {
  // Null entries are dropped silently, while a record of the wrong kind is dropped with a warning,
  // so the result can be shorter than the input but holds no nulls.
  std::vector<const T*> out;
  out.reserve(records.size());
  for (const Asset* a : records) {
    if (auto* t = dynamic_cast<const T*>(a))
      out.push_back(t);
    else if (a)
      Log::Warning("Catalog label " + label + " holds " + a->assetName() + " of another kind; it is skipped");
  }
  return out;
}

// Unlike OfKind this keeps a null in place of an entry that does not fit, so positions match the
// input and readers have to check each entry.
DataList AsData(const std::vector<const Asset*>& records) {
  DataList out;
  out.reserve(records.size());
  for (const Asset* a : records) out.push_back(dynamic_cast<const IData*>(a));  // null for a non-record
  return out;
}

// Compares addresses, so two separate records with the same name count as different.
template <class T>
bool Holds(const std::vector<const T*>& list, const T* record) {
  return std::find(list.begin(), list.end(), record) != list.end();
}

// Compares names instead, so a record matches even when the list holds another object for it.
template <class T>
bool HoldsName(const std::vector<const T*>& list, const std::string& name) {
  return std::any_of(list.begin(), list.end(), [&](const T* r) { return r && r->assetName() == name; });
}

// The catalog records not in `unlocked` (by reference), each once, in catalog order.
template <class T>
void Candidates(const std::vector<const T*>& catalog, const std::vector<const T*>& unlocked,
                std::vector<const T*>& out) {
  // The output is a member list reused between calls, so old candidates have to go first. For a
  // catalog of A, B, B, C with A unlocked, the result is B, C.
  out.clear();
  for (const T* r : catalog)
    if (!Holds(unlocked, r) && !Holds(out, r)) out.push_back(r);
}

template <class T>
const IData* Pick(Random& random, const std::vector<const T*>& candidates) {
  if (candidates.empty()) return nullptr;
  // The drawn number is used directly as an index, so this relies on Range leaving out its upper
  // bound: three candidates need 0, 1 or 2.
  return candidates[static_cast<size_t>(random.Range(0, static_cast<int>(candidates.size())))];
}

}  // namespace

// Binds the record on first use if it has no world yet, so whichever of this and Awake comes first
// does the work. Gives null when no record was set.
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

// Only the earliest manager goes on to bind the record and outlive the scene. A copy sets its flag
// before asking to be destroyed, so that Start and the save hooks ignore it even if they are still
// called on it.
void DataManager::Awake() {
  const auto managers = world().FindObjectsOfType<DataManager>();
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

// Coming back to the foreground saves nothing. The copy check keeps a manager on its way out from
// writing the progress file as well.
void DataManager::OnApplicationPause(bool paused) {
  if (paused && IsTheRunsManager() && PlayerData()) PlayerData()->SaveToFile(true);
}

void DataManager::OnApplicationQuit() {
  if (IsTheRunsManager() && PlayerData()) PlayerData()->SaveToFile(true);
}

// The full-content answer is read once, before the unlocked lists are cleared, and copied into the
// callbacks, so each acts on the same answer whenever it completes. The lists are emptied first
// because the callbacks append to them.
void DataManager::GetAllData() {
  sundae::PlayerData* record = PlayerData();
  const bool full = record && record->HaveFullContent();
  if (full) record->ClearUnlocked();

  CatalogLoader& loader = world().Service<CatalogLoader>();
  const Ref<DataManager> self = Self<DataManager>();
  // Each load completes on its own frame; a manager gone meanwhile takes nothing.
  auto handle = [self](auto&& body) {
    // The body is copied into the callback because the load finishes after this function has
    // returned.
    return [self, body](bool ok, const std::vector<const Asset*>& records) {
      if (self) body(*self.Get(), ok, records);
    };
  };

  loader.LoadByLabel("Icecreams", handle([full](DataManager& m, bool ok, const std::vector<const Asset*>& records) {
                       // A failed load leaves the list as it was and adds nothing to the progress
                       // record.
                       if (!ok) return;
                       m.m_icecreamsData = OfKind<IcecreamData>(records, "Icecreams");
                       if (full && m.m_playerData)
                         for (auto* r : m.m_icecreamsData) m.m_playerData->AddIcecreamData(r);
                     }));
  loader.LoadByLabel("Sauces", handle([full](DataManager& m, bool ok, const std::vector<const Asset*>& records) {
                       if (ok) m.m_saucesData = OfKind<SauceData>(records, "Sauces");
                       if (full && m.m_playerData)
                         for (auto* r : m.m_saucesData) m.m_playerData->AddSauceData(r);
                     }));
  loader.LoadByLabel("Powders", handle([full](DataManager& m, bool ok, const std::vector<const Asset*>& records) {
                       if (ok) m.m_powdersData = OfKind<PowderData>(records, "Powders");
                       if (full && m.m_playerData)
                         for (auto* r : m.m_powdersData) m.m_playerData->AddPowderData(r);
                     }));
  loader.LoadByLabel("Items", handle([full](DataManager& m, bool ok, const std::vector<const Asset*>& records) {
                       if (ok) m.m_itemsData = OfKind<ItemData>(records, "Items");
                       if (full && m.m_playerData)
                         for (auto* r : m.m_itemsData) m.m_playerData->AddItemData(r);
                     }));
  // These records go into their own list only and are not added to the progress record, even with
  // full content.
  loader.LoadByLabel("Bad", handle([](DataManager& m, bool ok, const std::vector<const Asset*>& records) {
                       if (ok) m.m_badDatas = AsData(records);
                     }));
  loader.LoadByLabel("Shop", handle([full](DataManager& m, bool ok, const std::vector<const Asset*>& records) {
                       if (ok) m.m_shopDatas = AsData(records);
                       if (!full || !m.m_playerData) return;
                       sundae::PlayerData& p = *m.m_playerData;
                       for (const IData* r : m.m_shopDatas) {
                         if (!r) continue;
                         if (auto* i = dynamic_cast<const IcecreamData*>(r)) {
                           // A shop record may already have been added from the catalog of its
                           // kind, so it is added only if the same object is not there yet.
                           if (!Holds(p.IcecreamsData(), i)) p.AddIcecreamData(i);
                         } else if (auto* s = dynamic_cast<const SauceData*>(r)) {
                           if (!Holds(p.SaucesData(), s)) p.AddSauceData(s);
                         } else if (auto* it = dynamic_cast<const ItemData*>(r)) {
                           if (!Holds(p.ItemsData(), it)) p.AddItemData(it);
                         } else if (auto* pw = dynamic_cast<const PowderData*>(r)) {
                           if (!Holds(p.PowdersData(), pw)) p.AddPowderData(pw);
                         }
                       }
                     }));
}

// Bad and shop lists are left out, so a record found only in those does not appear here.
DataList DataManager::AllData() const {
  DataList all;
  all.reserve(m_icecreamsData.size() + m_itemsData.size() + m_saucesData.size() + m_powdersData.size());
  all.insert(all.end(), m_icecreamsData.begin(), m_icecreamsData.end());
  all.insert(all.end(), m_itemsData.begin(), m_itemsData.end());
  all.insert(all.end(), m_saucesData.begin(), m_saucesData.end());
  all.insert(all.end(), m_powdersData.begin(), m_powdersData.end());
  return all;
}

// A call uses one random draw, or two when it gets as far as picking among candidates. Null means
// there is nothing to unlock, so callers have to expect it.
const IData* DataManager::GetRandomData() {
  static constexpr int kKinds[] = {0, 1, 2, 3};
  const int kind = kKinds[world().random().Range(0, 4)];  // drawn on every call, used or not
  const sundae::PlayerData* record = PlayerData();
  if (!record) return nullptr;

  for (const UnlockChart& row : m_unlockChart) {
    // The first row for the level settles the result. If its record is missing or already unlocked
    // the answer is null, with no fall back to a random pick and no look at later rows.
    if (row.levelNumber != record->Level()) continue;
    const IData* data = row.dataToUnlock;
    if (!data) return nullptr;
    const std::string& name = data->assetName();
    // A record of none of the four kinds keeps this false and is returned as still locked.
    bool unlocked = false;
    if (dynamic_cast<const IcecreamData*>(data))
      unlocked = HoldsName(record->IcecreamsData(), name);
    else if (dynamic_cast<const PowderData*>(data))
      unlocked = HoldsName(record->PowdersData(), name);
    else if (dynamic_cast<const SauceData*>(data))
      unlocked = HoldsName(record->SaucesData(), name);
    else if (dynamic_cast<const ItemData*>(data))
      unlocked = HoldsName(record->ItemsData(), name);
    return unlocked ? nullptr : data;
  }

  // With kind 1 drawn, sauces X, Y and Z in the catalog and Y unlocked, the pick is between X and
  // Z. If all three are unlocked the result is null, and no other kind is tried.
  switch (kind) {
    case 0:
      Candidates(m_icecreamsData, record->IcecreamsData(), tempDatas);
      return Pick(world().random(), tempDatas);
    case 1:
      Candidates(m_saucesData, record->SaucesData(), temp1Datas);
      return Pick(world().random(), temp1Datas);
    case 2:
      Candidates(m_powdersData, record->PowdersData(), temp3Datas);
      return Pick(world().random(), temp3Datas);
    default:
      Candidates(m_itemsData, record->ItemsData(), temp2Datas);
      return Pick(world().random(), temp2Datas);
  }
}

}  // namespace sundae
