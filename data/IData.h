#pragma once
// Base of every catalog record: a scoop or fruit, a sauce, a powder or a topping item.
//
// Records are made by the designers, owned by the asset store and shared: every list that
// holds one (a catalog, an unlocked list, an order, a stack piece) holds the same
// `const IData*`. A record is identified by its asset name (unique across all kinds); the
// display name is free text. Its kind is its class: each of the four record classes states
// it (`Kind()`, never a stored field), and data/DataKinds.h holds what the game says per kind.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/content/Asset.h"
#include "platform/content/FieldSink.h"
#include "platform/content/Template.h"
#include "platform/ui/Sprite.h"

namespace sundae {

// The four kinds of catalog record, numbered as the unlock draw numbers them.
enum class DataKind : int32_t { Icecream = 0, Sauce = 1, Powder = 2, Item = 3 };

class IData : public Asset {
 public:
  // The kind of the record's class: `IcecreamData` (a scoop or fruit), `SauceData`,
  // `PowderData` or `ItemData`.
  virtual DataKind Kind() const = 0;

  const std::string& Name() const { return m_name; }
  const Template* Prefab() const { return m_prefab; }
  const Sprite* Icon() const { return m_icon; }
  bool IsLegendary() const { return m_isLegendary; }
  bool IsBadItem() const { return m_isBadItem; }

  // For content building and tests: shared records are reached through `const IData*`, so
  // nothing can change them during play.
  void SetName(std::string name) { m_name = std::move(name); }
  void SetPrefab(const Template* prefab) { m_prefab = prefab; }
  void SetIcon(const Sprite* icon) { m_icon = icon; }
  void SetIsLegendary(bool on) { m_isLegendary = on; }
  void SetIsBadItem(bool on) { m_isBadItem = on; }

  void Reflect(FieldSink& f) override;

 protected:
  IData() = default;
  // What the code that places a record of this kind (a holder's piece, a station) needs its
  // template `m_prefab` to carry; the content check refuses a template without it.
  virtual FieldSink::Carries PrefabCarries() const { return {}; }

 private:
  std::string m_name;
  const Template* m_prefab = nullptr;
  const Sprite* m_icon = nullptr;
  bool m_isLegendary = false;
  bool m_isBadItem = false;
};

// `record` as the record class T when it is of T's kind; null otherwise and for no record.
template <class T>
const T* KindCast(const IData* record) {
  return record && record->Kind() == T::kKind ? static_cast<const T*>(record) : nullptr;
}

// A loaded asset as a catalog record; null when it is another sort of asset (or none).
const IData* AsRecord(const Asset* asset);

// A list of shared records of any kind, in a meaningful order (an order, a catalog).
using DataList = std::vector<const IData*>;

}  // namespace sundae
