/*
 * Ties a station to the two stack events of its own world, removing on disable exactly the
 * handlers added on enable.
 */
#include "level/Machine.h"

#include "level/StackEvents.h"

namespace sundae {

void Machine::OnEnable() {
  StackEvents::OnGetIceCream.In(world()).Add(this, &Machine::OnGetIceCream);
  StackEvents::OnLooseIceCream.In(world()).Add(this, &Machine::OnLooseIceCream);
}

void Machine::OnDisable() {
  StackEvents::OnGetIceCream.In(world()).Remove(this, &Machine::OnGetIceCream);
  StackEvents::OnLooseIceCream.In(world()).Remove(this, &Machine::OnLooseIceCream);
}

}  // namespace sundae
