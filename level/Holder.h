#pragma once
// The part of a level chunk that presents collectable pieces: a row of order slots showing
// what the customer ordered and a row of other slots showing tempting alternatives (other
// unlocked items of the same kind or, for scoop holders, bad items).
//
// Life of a holder: on its first frame it raises OnSpawn; the level controller answers with
// InitData; 0.1 s later the timed call "OnOrderSetuped" chooses the items and fills the
// slots. The level controller then reads OrderList, and may create a replacement holder with
// ForceOrder set before that holder's first frame.
#include <cstdint>
#include <memory>
#include <vector>

#include "data/IData.h"
#include "platform/ClassEvent.h"
#include "platform/Component.h"
#include "platform/GameObject.h"

namespace sundae {

class DataManager;

class Holder : public Component {
 public:
  // The kind of items a holder presents. 1 is not used.
  enum class TYPE : int32_t { Icecream = 0, Sauce = 2, Powder = 3, Item = 4 };

  static constexpr float kSetupDelay = 0.1f;
  // The holders' templates name the slots parent that shows the order's items so; a station
  // below it is the one that gives what the order asks.
  static constexpr const char* kOrderSlots = "OrderSlots";

  // Raised by every holder of a world on its first frame, with the holder itself.
  static inline const ClassEvent<Holder&> OnSpawn;

  TYPE HolderType() const { return m_holderType; }

  // Stores the data manager and the level's order (the controller's own list, shared) and
  // fills the slots 0.1 s later.
  void InitData(DataManager& dataManager, std::shared_ptr<DataList> orders);

  // The items shown in the order slots, each once, in first-shown order.
  DataList OrderList;
  // When set, every order slot shows this item.
  const IData* ForceOrder = nullptr;

  // Lists chosen by the setup, for the level controller's tools and tests.
  const DataList& OtherList() const { return m_otherList; }
  const DataList& BadList() const { return m_badList; }

  // Template settings (and tests).
  void SetSlotParents(Ref<GameObject> orderParent, Ref<GameObject> otherParent) {
    m_orderParent = std::move(orderParent);
    m_otherParent = std::move(otherParent);
  }
  void SetHolderType(TYPE type) { m_holderType = type; }
  void Reflect(FieldSink& f) override;

 protected:
  // First frame: raises OnSpawn.
  void Start() override;

 private:
  // Reached only through the timed call of the same name: chooses the items, fills the slots.
  void OnOrderSetuped();
  bool IsOfKind(const IData* item) const;
  // Fills every child slot of `parent` from `source`; records shown items in OrderList when
  // `record` is set. A scoop holder shows one draw in every slot, the others draw per slot.
  void FillSlots(GameObject& parent, const DataList& source, bool record);
  void PlaceItem(const IData& item, GameObject& slot);
  // Adjusts the piece's contact box to the slot's facing (holders other than scoop holders).
  void SetColliderByPosition(GameObject& slot, GameObject& piece);
  // Replaces the piece of every order slot with one of `order`. No level operation calls it.
  void ForceLoadOrder(const IData& order);
  void RecordShown(const IData* item);

  Ref<GameObject> m_orderParent;
  Ref<GameObject> m_otherParent;
  TYPE m_holderType = TYPE::Icecream;
  DataList m_orderList;
  DataList m_otherList;
  DataList m_badList;
  Ref<DataManager> m_dataManager;
  std::shared_ptr<DataList> m_currentOrder;

  friend class HolderTestAccess;
};

}  // namespace sundae
