#include "level/Machine.h"

#include "level/StackEvents.h"

namespace sundae {

void Machine::OnEnable() {
  StackEvents::OnGetIceCream.Add(this, &Machine::OnGetIceCream);
  StackEvents::OnLooseIceCream.Add(this, &Machine::OnLooseIceCream);
}

void Machine::OnDisable() {
  StackEvents::OnGetIceCream.Remove(this, &Machine::OnGetIceCream);
  StackEvents::OnLooseIceCream.Remove(this, &Machine::OnLooseIceCream);
}

}  // namespace sundae
