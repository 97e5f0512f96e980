#pragma once
// The level controller's two stack events, which every pipe station follows while enabled:
// OnGetIceCream is raised once for every scoop or fruit the runner collects, before the piece
// joins the stack; OnLooseIceCream with the number of pieces lost when the runner crashes.
// The shop raises neither, so pipes there stay still.
#include "platform/ClassEvent.h"

namespace sundae {

struct StackEvents {
  static inline const ClassEvent<> OnGetIceCream;
  static inline const ClassEvent<int> OnLooseIceCream;
};

}  // namespace sundae
