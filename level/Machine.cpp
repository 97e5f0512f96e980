/*
 * Connects a station to the world's two stack events while it is enabled, and offers lookups for
 * its contact object and for an order's records.
 */
#include "level/Machine.h"

#include <algorithm>

#include "level/StackEvents.h"
#include "platform/GameObject.h"
#include "platform/physics/BoxCollider.h"

namespace sundae {

void Machine::OnEnable() {
  StackEvents::OnGetIceCream.In(world()).Add(this, &Machine::OnGetIceCream);
  StackEvents::OnLooseIceCream.In(world()).Add(this, &Machine::OnLooseIceCream);
}

GameObject* Machine::ContactObject() const {
  for (Transform* t = &gameObject()->transform(); t; t = t->parent())
    if (t->gameObject()->GetComponent<BoxCollider>()) return t->gameObject();
  return nullptr;
}

// Entries are compared by pointer, so an equal copy of a record does not match; null is refused
// even if the list holds one.
bool Machine::InOrder(const DataList& order, const IData* record) {
  return record && std::find(order.begin(), order.end(), record) != order.end();
}

void Machine::OnDisable() {
  StackEvents::OnGetIceCream.In(world()).Remove(this, &Machine::OnGetIceCream);
  StackEvents::OnLooseIceCream.In(world()).Remove(this, &Machine::OnLooseIceCream);
}

}  // namespace sundae
