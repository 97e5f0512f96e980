/*
 * Fills a holder's slots with pieces once the level's order is known. InitData keeps the catalog
 * and the order and schedules OnOrderSetuped, which sorts the candidates into ordered, other and
 * bad lists. FillSlots then draws from the ordered list for the order side and from one of the
 * remaining two for the other side. Pieces shown on the order side are also noted in OrderList,
 * which ForceLoadOrder adds to when it replaces them later.
 */
#include "level/Holder.h"

#include <algorithm>

#include "data/DataManager.h"
#include "data/PlayerData.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"
#include "platform/content/Template.h"
#include "platform/physics/BoxCollider.h"

namespace sundae {

SUNDAE_REGISTER_COMPONENT(Holder)

namespace {

bool Contains(const DataList& list, const IData* item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

const IData* DrawFrom(Random& random, const DataList& source) {
  // The source must not be empty, as there would be no index to draw; callers test for that first.
  return source[static_cast<size_t>(random.Range(0, static_cast<int>(source.size())))];
}

}  // namespace

void Holder::Reflect(FieldSink& f) {
  f.Field("m_orderParent", m_orderParent);
  f.Field("m_otherParent", m_otherParent);
  f.Field("m_holderType", m_holderType);
  const bool known = m_holderType == TYPE::Icecream || m_holderType == TYPE::Sauce || m_holderType == TYPE::Powder ||
                     m_holderType == TYPE::Item;
  f.Require("m_holderType", known, "expected 0 (Icecream), 2 (Sauce), 3 (Powder) or 4 (Item)");
}

void Holder::Start() { OnSpawn.In(world()).Raise(*this); }

void Holder::InitData(DataManager& dataManager, std::shared_ptr<DataList> orders) {
  m_dataManager = dataManager.Self<DataManager>();
  m_currentOrder = std::move(orders);
  Invoke("OnOrderSetuped", kSetupDelay, [this] { OnOrderSetuped(); });
}

bool Holder::IsOfKind(const IData* item) const {
  if (!item) return false;
  switch (m_holderType) {
    case TYPE::Icecream:
      return item->Kind() == DataKind::Icecream;
    case TYPE::Sauce:
      return item->Kind() == DataKind::Sauce;
    case TYPE::Powder:
      return item->Kind() == DataKind::Powder;
    case TYPE::Item:
      return item->Kind() == DataKind::Item;
  }
  return false;  // a type number outside the four kinds presents nothing
}

void Holder::OnOrderSetuped() {
  // A missing order counts as an empty one: the order side then stays unfilled and every unlocked
  // item of this kind becomes an other item.
  static const DataList kNoOrder;
  const DataList& order = m_currentOrder ? *m_currentOrder : kNoOrder;
  const PlayerData* record = m_dataManager ? m_dataManager->PlayerData() : nullptr;

  // Other list: unlocked items of this kind that the order does not name (same kind only).
  if (record) {
    for (const IData* unlocked : record->AllData()) {
      if (!IsOfKind(unlocked)) continue;
      // Ordered items are matched by asset name, while Contains compares pointers and only keeps
      // the same record from being listed twice.
      const bool ordered = std::any_of(order.begin(), order.end(), [&](const IData* o) {
        return IsOfKind(o) && o->assetName() == unlocked->assetName();
      });
      if (!ordered && !Contains(m_otherList, unlocked)) m_otherList.push_back(unlocked);
    }
  }

  // Repeats are kept, so an item the order names twice is twice as likely to be drawn for a slot.
  for (const IData* item : order)
    if (IsOfKind(item)) m_orderList.push_back(item);

  if (m_holderType == TYPE::Icecream && m_dataManager)
    for (const IData* bad : m_dataManager->BadDatas()) m_badList.push_back(bad);

  if (!m_orderList.empty() && m_orderParent) FillSlots(*m_orderParent, m_orderList, true);

  if (m_otherParent) {
    // Drawn even when the lists leave no choice, so the random sequence advances by one here
    // whatever they hold.
    const int r = world().random().Range(0, 2);
    const DataList* source = &m_badList;
    // With both lists filled, r = 0 picks the bad pieces and r = 1 the others. With one list empty
    // the filled one is used whatever r is, so sauce, powder and topping holders, which have no
    // bad list, show others only.
    if (!(!m_badList.empty() && r == 0) && !m_otherList.empty()) source = &m_otherList;
    if (!source->empty()) FillSlots(*m_otherParent, *source, false);
  }
}

void Holder::FillSlots(GameObject& parent, const DataList& source, bool record) {
  // A scoop or fruit holder draws once and repeats that piece in all its slots; the other kinds
  // draw anew for each slot.
  const bool oneForAll = m_holderType == TYPE::Icecream;
  const IData* shared = oneForAll ? DrawFrom(world().random(), source) : nullptr;
  // The slots as they are now; each piece goes one level below its slot.
  const std::vector<Transform*> slots = parent.transform().children();
  for (Transform* slot : slots) {
    const IData* item = oneForAll ? shared : DrawFrom(world().random(), source);
    // ForceOrder replaces the drawn piece on the order side only, and before recording, so
    // OrderList names what is really shown.
    if (record && ForceOrder) item = ForceOrder;
    if (record) RecordShown(item);
    if (item) PlaceItem(*item, *slot->gameObject());
  }
}

void Holder::RecordShown(const IData* item) {
  if (item && !Contains(OrderList, item)) OrderList.push_back(item);
}

// The piece becomes a child of the slot with its local transform reset, so it takes its place,
// turn and size from the slot. A record without a template is logged and leaves the slot without a
// new piece.
void Holder::PlaceItem(const IData& item, GameObject& slot) {
  const auto* prefab = dynamic_cast<const Template*>(item.Prefab());
  if (!prefab) {
    Log::Error("Holder: catalog record \"" + item.assetName() + "\" has no piece template to show");
    return;
  }
  GameObject& piece = Instantiate(world(), *prefab, &slot.transform(), slot.transform().position(), math::Identity());
  piece.transform().SetLocalRotation(math::Identity());
  piece.transform().SetLocalPosition(Vec3(0, 0, 0));
  piece.transform().SetLocalScale(Vec3(1, 1, 1));
  SetColliderByPosition(slot, piece);
}

void Holder::SetColliderByPosition(GameObject& slot, GameObject& piece) {
  // Scoops and fruit keep the collider their template gives them.
  if (m_holderType == TYPE::Icecream) return;
  Ref<BoxCollider> box = piece.GetComponent<BoxCollider>();
  if (!box) return;
  // A slot facing the other way (turned about the vertical) puts the box on its far side.
  const bool facingRight = slot.transform().right().x == 1.0f;
  box->SetCenter(Vec3(0, 0, facingRight ? 0.5f : -0.5f));
}

// Puts the given piece in every order slot, in place of the slot's first child. OrderList only
// grows here: what was shown before stays listed beside the new piece.
void Holder::ForceLoadOrder(const IData& order) {
  if (!m_orderParent) return;
  const std::vector<Transform*> slots = m_orderParent->transform().children();
  for (Transform* slot : slots) {
    if (slot->childCount() > 0) world().Destroy(slot->GetChild(0)->gameObject());
    RecordShown(&order);
    PlaceItem(order, *slot->gameObject());
  }
}

}  // namespace sundae
