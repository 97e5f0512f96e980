#pragma once
// Class-wide game events outlive a world: handlers of a world that is gone must not stay on
// them when a test starts the game again in the same program.
#include "level/Holder.h"
#include "level/Icecream.h"
#include "level/Powder.h"
#include "level/Sauce.h"
#include "level/StackEvents.h"

namespace sundae::test {

inline void ClearClassEvents() {
  StackEvents::OnGetIceCream.Clear();
  StackEvents::OnLooseIceCream.Clear();
  Icecream::OnSpawn.Clear();
  Holder::OnSpawn.Clear();
  Sauce::OnPouringSauce.Clear();
  Powder::OnPouringPowder.Clear();
}

}  // namespace sundae::test
