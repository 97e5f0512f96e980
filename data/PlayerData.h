#pragma once
// The player's progress for the whole run: unlocked records with the asset names that
// persist them, level, coins, the record being unlocked and its percentage, two switches and
// the current order.
//
// The designers' starting record is a mutable asset; the data manager holds it and binds it
// to its world (whose data folder and catalog loader the load and the save use). Records are
// shared `const` catalog records owned by the asset store.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/IData.h"

namespace sundae {

class World;
class IcecreamData;
class SauceData;
class PowderData;
class ItemData;
struct ProgressFields;

class PlayerData : public Asset {
 public:
  using OnCompleted = std::function<void()>;

  PlayerData();

  // The world whose data folder and catalog loader this record uses.
  void Bind(World& world) { world_ = &world; }
  World* world() const { return world_; }
  // The progress file's path ("<data folder>/MySharedData.dat"); empty while unbound.
  std::string FilePath() const;

  // ---- unlocked records of this run (live lists)
  const std::vector<const IcecreamData*>& IcecreamsData() const { return m_unlockedIcecreams; }
  const std::vector<const SauceData*>& SaucesData() const { return m_unlockedSauces; }
  const std::vector<const PowderData*>& PowdersData() const { return m_unlockedPowders; }
  const std::vector<const ItemData*>& ItemsData() const { return m_unlockedItems; }
  // Append without checking for duplicates; the caller saves afterwards.
  void AddIcecreamData(const IcecreamData* data) { m_unlockedIcecreams.push_back(data); }
  void AddSauceData(const SauceData* data) { m_unlockedSauces.push_back(data); }
  void AddPowderData(const PowderData* data) { m_unlockedPowders.push_back(data); }
  void AddItemData(const ItemData* data) { m_unlockedItems.push_back(data); }
  // Appends `record` to the unlocked list of its kind, as the four above do.
  void AddData(const IData& record);
  // Empties the four unlocked lists (the name lists stay).
  void ClearUnlocked();
  // Whether the unlocked list of the record's kind holds a record of its asset name.
  bool Owns(const IData& record) const;
  // Unlocks `record` wherever the unlock comes from (the level's progress, the shop): appends
  // it to the unlocked list of its kind unless that list holds it already, so no record is
  // listed twice. When it is the record being unlocked, that unlock is over: no record is
  // being unlocked and the percentage starts again from 0. False when nothing was added.
  // The caller saves afterwards.
  bool Unlock(const IData& record);

  // ---- the asset names that persist the unlocked lists. The game only ever adds to them
  // (when saving); the setters are for the starting record and tests.
  const std::vector<std::string>& UnlockedIcecreamsName() const { return m_unlockedIcecreamsName; }
  const std::vector<std::string>& UnlockedSaucesName() const { return m_unlockedSaucesName; }
  const std::vector<std::string>& UnlockedPowdersName() const { return m_unlockedPowdersName; }
  const std::vector<std::string>& UnlockedItemsName() const { return m_unlockedItemsName; }
  void SetUnlockedIcecreamsName(std::vector<std::string> names) { m_unlockedIcecreamsName = std::move(names); }
  void SetUnlockedSaucesName(std::vector<std::string> names) { m_unlockedSaucesName = std::move(names); }
  void SetUnlockedPowdersName(std::vector<std::string> names) { m_unlockedPowdersName = std::move(names); }
  void SetUnlockedItemsName(std::vector<std::string> names) { m_unlockedItemsName = std::move(names); }
  const std::string& ToUnlockDataName() const { return m_toUnlockDataName; }
  void SetToUnlockDataName(std::string name) { m_toUnlockDataName = std::move(name); }

  // ---- progress
  // Between levels the percentage stays below 100: at 100 the record is unlocked.
  static constexpr int32_t kMaxUnlockPercent = 99;
  int32_t UnlockPercent() const { return m_unlockPercent; }
  void SetUnlockPercent(int32_t v) { m_unlockPercent = v; }
  const IData* ToUnlockData() const { return m_toUnlockData; }
  void SetToUnlockData(const IData* data) { m_toUnlockData = data; }
  int32_t Level() const { return m_level; }
  void SetLevel(int32_t v) { m_level = v; }
  int32_t Coins() const { return m_coins; }
  void SetCoins(int32_t v) { m_coins = v; }
  // Adds `amount` (takes it when negative); the balance stays between 0 and the 32-bit
  // limit instead of wrapping round.
  void AddCoins(int64_t amount);
  // The level controller's own order list, shared (not copied) so a replay finds it here.
  const std::shared_ptr<DataList>& Order() const { return m_currentOrder; }
  void SetOrder(std::shared_ptr<DataList> order) { m_currentOrder = std::move(order); }
  bool NoAds() const { return m_noAds; }
  void SetNoAds(bool on) { m_noAds = on; }
  bool HaveFullContent() const { return m_fullContent; }
  void SetHaveFullContent(bool on) { m_fullContent = on; }

  // True once the load has completed in this run.
  bool m_firstTimeLoadFile = false;

  // A new list: unlocked scoops and fruits, then sauces, then powders, then items.
  DataList AllData() const;

  // Writes the progress file now (logs "SAVE"). The flag does not change what is written.
  // A failed write logs one line and keeps the previous file. Nothing is written while the
  // file's place holds what this run could not read and could not move aside (savesHeld()).
  // Every save tries again, whatever the last one did.
  void SaveToFile(bool forceResetData);
  // True when the first load found a progress file it could neither read nor keep aside, so
  // that this run must not save over it (said once in the log at the load).
  bool savesHeld() const { return savesHeld_; }
  // Why the last save wrote no file (a held save too), for the player and the bots; empty
  // when it wrote one, and before the first save. The system's error number beside it (0 when
  // the refusal is the game's own).
  const std::string& lastSaveError() const { return saveError_; }
  int lastSaveSystemError() const { return saveSystemError_; }

  // Brings the record up to date for the run and calls `onCompleted` exactly once: at once
  // when the run has already loaded, otherwise after re-linking the saved names to catalog
  // records over five catalog loads (some frames later). Callers whose object may be
  // destroyed meanwhile should guard their callback with a handle.
  void LoadDataFromFile(OnCompleted onCompleted);

  // The stored fields as they are now (a save first brings the name lists up to date), and
  // the same fields applied back (what a read from the file does).
  ProgressFields StoredFields() const;
  void ApplyStoredFields(const ProgressFields& fields);

  void Reflect(FieldSink& f) override;

 private:
  struct RelinkChain;

  void SyncNames();
  void ReadProgressFile();
  void LoadNextLabel(std::shared_ptr<RelinkChain> chain);
  void Relink(std::optional<DataKind> labelKind, const std::vector<const Asset*>& records, RelinkChain& chain);
  template <class T, class Self>
  static auto& UnlockedList(Self& self);
  void EnsurePlayableScoops(const RelinkChain& chain);

  std::vector<const IcecreamData*> m_unlockedIcecreams;
  std::vector<std::string> m_unlockedIcecreamsName;
  std::vector<const SauceData*> m_unlockedSauces;
  std::vector<std::string> m_unlockedSaucesName;
  std::vector<const PowderData*> m_unlockedPowders;
  std::vector<std::string> m_unlockedPowdersName;
  std::vector<const ItemData*> m_unlockedItems;
  std::vector<std::string> m_unlockedItemsName;
  int32_t m_unlockPercent = 0;
  const IData* m_toUnlockData = nullptr;
  std::string m_toUnlockDataName;
  int32_t m_level = 1;
  int32_t m_coins = 0;
  std::shared_ptr<DataList> m_currentOrder;
  bool m_noAds = false;
  bool m_fullContent = false;

  World* world_ = nullptr;
  bool relinking_ = false;  // the re-link chain is under way
  bool savesHeld_ = false;
  std::string saveError_;
  int saveSystemError_ = 0;
  // Keys of the file this game does not know, written back with every save.
  std::vector<std::pair<std::string, std::string>> otherKeys_;
};

}  // namespace sundae
