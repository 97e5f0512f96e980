#include "data/PlayerData.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

#include "data/DataKinds.h"
#include "data/ProgressFields.h"
#include "data/ProgressFile.h"
#include "data/ProgressJson.h"
#include "data/ProgressStore.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/content/CatalogLoader.h"
#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"

namespace sundae {

SUNDAE_REGISTER_ASSET(PlayerData)

namespace {

// The labels re-linked at the run's first load, one after another: the four kinds' own, then
// the shop's, whose records may be of any kind (no kind here).
constexpr std::optional<DataKind> kRelinkLabels[] = {DataKind::Icecream, DataKind::Powder, DataKind::Sauce,
                                                     DataKind::Item, std::nullopt};
constexpr size_t kRelinkLabelCount = sizeof kRelinkLabels / sizeof kRelinkLabels[0];

const char* LabelOf(std::optional<DataKind> kind) { return kind ? KindInfo(*kind).label : kShopLabel; }

// The numbers that name records in a world's memory, in the order they were first asked for.
using RecordIds = std::unordered_map<const Asset*, int32_t>;
constexpr char kRecordIdsKey = 0;  // its address keys the world's table

// The number that names a record in the world's memory; 0 for none (and in a record without a
// world, which saves nothing). Stable for the world's run.
int32_t InstanceId(World* world, const Asset* asset) {
  if (!asset || !world) return 0;
  RecordIds& ids = world->Local<RecordIds>(&kRecordIdsKey);
  auto [it, added] = ids.try_emplace(asset, static_cast<int32_t>(ids.size() + 1));
  return it->second;
}

template <class T>
std::vector<int32_t> IdsOf(World* world, const std::vector<const T*>& list) {
  std::vector<int32_t> ids;
  ids.reserve(list.size());
  for (const T* r : list) ids.push_back(InstanceId(world, r));
  return ids;
}

// Appends the asset names of `records` that `names` does not hold yet, in list order.
template <class T>
void AddMissingNames(const std::vector<const T*>& records, std::vector<std::string>& names) {
  std::unordered_set<std::string> known(names.begin(), names.end());
  for (const T* r : records)
    if (r && known.insert(r->assetName()).second) names.push_back(r->assetName());
}

template <class T>
bool HoldsName(const std::vector<const T*>& list, const std::string& name) {
  return std::any_of(list.begin(), list.end(), [&](const T* r) { return r && r->assetName() == name; });
}

// Re-links one kind: a loaded record joins the unlocked list when its name is listed and no
// record of that name is unlocked yet.
template <class T>
class KindRelinker {
 public:
  KindRelinker(const std::vector<std::string>& names, std::vector<const T*>& unlocked)
      : names_(names.begin(), names.end()), unlocked_(unlocked) {
    for (const T* r : unlocked)
      if (r) linked_.insert(r->assetName());
  }
  void Offer(const T& record) {
    if (names_.count(record.assetName()) && linked_.insert(record.assetName()).second) unlocked_.push_back(&record);
  }

 private:
  std::unordered_set<std::string> names_;
  std::unordered_set<std::string> linked_;
  std::vector<const T*>& unlocked_;
};

}  // namespace

struct PlayerData::RelinkChain {
  size_t next = 0;
  OnCompleted onCompleted;
  // The starting record's scoops and fruits, by name, and the loaded records of them (else
  // the first scoop or fruit loaded): what a record without a usable one is given.
  std::unordered_set<std::string> startingScoopNames;
  std::vector<const IcecreamData*> startingScoops;
  const IcecreamData* firstScoop = nullptr;
};

PlayerData::PlayerData() : m_currentOrder(std::make_shared<DataList>()) {}

std::string PlayerData::FilePath() const { return world_ ? ProgressFile::PathIn(world_->dataDir()) : std::string(); }

void PlayerData::ClearUnlocked() {
  m_unlockedIcecreams.clear();
  m_unlockedSauces.clear();
  m_unlockedPowders.clear();
  m_unlockedItems.clear();
}

// The per-kind table of the unlocked lists: the list of record class T.
template <class T, class Self>
auto& PlayerData::UnlockedList(Self& self) {
  if constexpr (std::is_same_v<T, IcecreamData>)
    return self.m_unlockedIcecreams;
  else if constexpr (std::is_same_v<T, SauceData>)
    return self.m_unlockedSauces;
  else if constexpr (std::is_same_v<T, PowderData>)
    return self.m_unlockedPowders;
  else
    return self.m_unlockedItems;
}

bool PlayerData::Owns(const IData& record) const {
  return VisitRecord(record, [&](const auto& typed) {
    return HoldsName(UnlockedList<std::decay_t<decltype(typed)>>(*this), record.assetName());
  });
}

void PlayerData::AddData(const IData& record) {
  VisitRecord(record, [&](const auto& typed) { UnlockedList<std::decay_t<decltype(typed)>>(*this).push_back(&typed); });
}

bool PlayerData::Unlock(const IData& record) {
  if (m_toUnlockData && m_toUnlockData->assetName() == record.assetName()) {
    m_toUnlockData = nullptr;
    m_unlockPercent = 0;
  }
  if (Owns(record)) return false;
  AddData(record);
  return true;
}

void PlayerData::AddCoins(int64_t amount) {
  m_coins = static_cast<int32_t>(
      std::clamp<int64_t>(static_cast<int64_t>(m_coins) + amount, 0, std::numeric_limits<int32_t>::max()));
}

DataList PlayerData::AllData() const {
  DataList all;
  all.reserve(m_unlockedIcecreams.size() + m_unlockedSauces.size() + m_unlockedPowders.size() + m_unlockedItems.size());
  all.insert(all.end(), m_unlockedIcecreams.begin(), m_unlockedIcecreams.end());
  all.insert(all.end(), m_unlockedSauces.begin(), m_unlockedSauces.end());
  all.insert(all.end(), m_unlockedPowders.begin(), m_unlockedPowders.end());
  all.insert(all.end(), m_unlockedItems.begin(), m_unlockedItems.end());
  return all;
}

// ---------------------------------------------------------------- save

void PlayerData::SyncNames() {
  AddMissingNames(m_unlockedIcecreams, m_unlockedIcecreamsName);
  AddMissingNames(m_unlockedSauces, m_unlockedSaucesName);
  AddMissingNames(m_unlockedItems, m_unlockedItemsName);
  AddMissingNames(m_unlockedPowders, m_unlockedPowdersName);
  // While the first load is still re-linking, a missing record only means it has not been
  // found yet: its saved name stays, or a pause during loading would forget the unlock.
  if (m_toUnlockData)
    m_toUnlockDataName = m_toUnlockData->assetName();
  else if (!relinking_)
    m_toUnlockDataName.clear();
}

ProgressFields PlayerData::StoredFields() const {
  ProgressFields f;
  f.icecreamIds = IdsOf(world_, m_unlockedIcecreams);
  f.icecreamNames = m_unlockedIcecreamsName;
  f.sauceIds = IdsOf(world_, m_unlockedSauces);
  f.sauceNames = m_unlockedSaucesName;
  f.powderIds = IdsOf(world_, m_unlockedPowders);
  f.powderNames = m_unlockedPowdersName;
  f.itemIds = IdsOf(world_, m_unlockedItems);
  f.itemNames = m_unlockedItemsName;
  f.unlockPercent = m_unlockPercent;
  f.toUnlockId = InstanceId(world_, m_toUnlockData);
  f.toUnlockDataName = m_toUnlockDataName;
  f.level = m_level;
  f.coins = m_coins;
  f.noAds = m_noAds;
  f.fullContent = m_fullContent;
  f.firstTimeLoadFile = m_firstTimeLoadFile;
  f.otherKeys = otherKeys_;
  return f;
}

void PlayerData::ApplyStoredFields(const ProgressFields& f) {
  m_unlockedIcecreamsName = f.icecreamNames;
  m_unlockedSaucesName = f.sauceNames;
  m_unlockedPowdersName = f.powderNames;
  m_unlockedItemsName = f.itemNames;
  m_unlockPercent = f.unlockPercent;
  m_toUnlockDataName = f.toUnlockDataName;
  m_level = f.level;
  m_coins = f.coins;
  m_noAds = f.noAds;
  m_fullContent = f.fullContent;
  m_firstTimeLoadFile = f.firstTimeLoadFile;
  otherKeys_ = f.otherKeys;
}

void PlayerData::SaveToFile(bool /*forceResetData*/) {
  Log::Info("SAVE");
  SyncNames();
  const std::string text = ProgressJson::Write(StoredFields());
  if (!world_) {
    Log::Error("Could not save the progress record: it has no data folder");
    saveError_ = "the progress record has no data folder";
    saveSystemError_ = 0;
    return;
  }
  const std::string path = FilePath();
  if (savesHeld_) {  // the load has said why
    saveError_ = path + " holds what this run could neither read nor keep aside, so nothing is saved over it";
    saveSystemError_ = 0;
    return;
  }
  std::string error;
  int systemError = 0;
  if (!ProgressStore::Save(world_->dataDir(), text, error, systemError)) {
    Log::Error("Could not save the progress file " + path + ": " + error + "; the previous file is kept");
    saveError_ = error;
    saveSystemError_ = systemError;
    return;
  }
  saveError_.clear();
  saveSystemError_ = 0;
}

// ---------------------------------------------------------------- load

void PlayerData::LoadDataFromFile(OnCompleted onCompleted) {
  Log::Info("Load " + (world_ ? world_->dataDir() : std::string()));
  if (m_firstTimeLoadFile || !world_) {
    if (!world_) Log::Error("Could not load the progress record: it has no data folder");
    if (onCompleted) onCompleted();
    return;
  }
  auto chain = std::make_shared<RelinkChain>();
  chain->onCompleted = std::move(onCompleted);
  chain->startingScoopNames.insert(m_unlockedIcecreamsName.begin(), m_unlockedIcecreamsName.end());
  ReadProgressFile();
  ClearUnlocked();
  m_toUnlockData = nullptr;
  relinking_ = true;
  LoadNextLabel(std::move(chain));
}

// Overwrites the stored fields from the progress file, or its backup (ProgressStore).
void PlayerData::ReadProgressFile() {
  ProgressFields fields = StoredFields();
  savesHeld_ = ProgressStore::Load(world_->dataDir(), fields).savesHeld;
  ApplyStoredFields(fields);
}

void PlayerData::LoadNextLabel(std::shared_ptr<RelinkChain> chain) {
  if (chain->next >= kRelinkLabelCount) {
    EnsurePlayableScoops(*chain);
    relinking_ = false;
    m_firstTimeLoadFile = true;
    if (chain->onCompleted) chain->onCompleted();
    return;
  }
  const std::optional<DataKind> kind = kRelinkLabels[chain->next++];
  world_->Service<CatalogLoader>().LoadByLabel(LabelOf(kind),
                                               [this, chain, kind](bool ok, const std::vector<const Asset*>& records) {
                                                 if (ok) Relink(kind, records, *chain);
                                                 LoadNextLabel(chain);
                                               });
}

// A kind's own label re-links records of that kind only; the shop's (no kind) any record.
void PlayerData::Relink(std::optional<DataKind> labelKind, const std::vector<const Asset*>& records,
                        RelinkChain& chain) {
  std::tuple<KindRelinker<IcecreamData>, KindRelinker<SauceData>, KindRelinker<PowderData>, KindRelinker<ItemData>>
      relinkers{{m_unlockedIcecreamsName, m_unlockedIcecreams},
                {m_unlockedSaucesName, m_unlockedSauces},
                {m_unlockedPowdersName, m_unlockedPowders},
                {m_unlockedItemsName, m_unlockedItems}};
  for (const Asset* asset : records) {
    const IData* record = AsRecord(asset);
    if (!record) continue;
    const bool ofTheLabel = !labelKind || *labelKind == record->Kind();
    if (ofTheLabel)
      VisitRecord(*record, [&](const auto& typed) {
        std::get<KindRelinker<std::decay_t<decltype(typed)>>>(relinkers).Offer(typed);
      });
    if (!m_toUnlockDataName.empty() && record->assetName() == m_toUnlockDataName) m_toUnlockData = record;
    if (const auto* scoop = KindCast<IcecreamData>(record); scoop && ofTheLabel) {
      if (!chain.firstScoop) chain.firstScoop = scoop;
      if (chain.startingScoopNames.erase(scoop->assetName())) chain.startingScoops.push_back(scoop);
    }
  }
}

// Every order begins with a scoop or fruit: a record that names none this game knows (the
// names were renamed, or are of another kind) would lose every level. Its names stay in the
// file, for a content version that knows them; it plays with the starting ones meanwhile.
void PlayerData::EnsurePlayableScoops(const RelinkChain& chain) {
  if (!m_unlockedIcecreams.empty()) return;
  std::vector<const IcecreamData*> given = chain.startingScoops;
  if (given.empty() && chain.firstScoop) given.push_back(chain.firstScoop);
  std::string names;
  for (const IcecreamData* scoop : given) {
    AddIcecreamData(scoop);
    names += (names.empty() ? "" : ", ") + scoop->assetName();
  }
  Log::Warning("The progress record names no scoop or fruit of this game's catalog; it plays with " +
               (names.empty() ? std::string("none, as the catalog has none") : names) +
               " until it unlocks one of its own");
}

// ---------------------------------------------------------------- content

void PlayerData::Reflect(FieldSink& f) {
  // Every order begins with a scoop or fruit, so the starting record must unlock one.
  f.Names<IcecreamData>("m_unlockedIcecreamsName", m_unlockedIcecreamsName, FieldSink::AtLeast{1});
  f.Names<SauceData>("m_unlockedSaucesName", m_unlockedSaucesName);
  f.Names<PowderData>("m_unlockedPowdersName", m_unlockedPowdersName);
  f.Names<ItemData>("m_unlockedItemsName", m_unlockedItemsName);
  f.Field("m_unlockPercent", m_unlockPercent);
  f.Field("m_toUnlockDataName", m_toUnlockDataName);
  f.Field("m_level", m_level);
  f.Field("m_coins", m_coins);
  f.Field("m_noAds", m_noAds);
  f.Field("m_fullContent", m_fullContent);
  f.Field("m_firstTimeLoadFile", m_firstTimeLoadFile);
}

}  // namespace sundae
