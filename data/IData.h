#pragma once
// Base of every catalog record: a scoop or fruit, a sauce, a powder or a topping item.
//
// Records are made by the designers, owned by the asset store and shared: every list that
// holds one (a catalog, an unlocked list, an order, a stack piece) holds the same
// `const IData*`. A record is identified by its asset name (unique across all kinds); the
// display name is free text. Its kind is its class, told with dynamic_cast.
#include <string>
#include <vector>

#include "platform/content/Asset.h"
#include "platform/content/FieldSink.h"
#include "platform/content/Template.h"
#include "platform/ui/Sprite.h"

namespace sundae {

class IData : public Asset {
 public:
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

// A list of shared records of any kind, in a meaningful order (an order, a catalog).
using DataList = std::vector<const IData*>;

}  // namespace sundae
