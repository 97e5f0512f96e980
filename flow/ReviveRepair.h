#pragma once
// What the revive does to a served stack, on plain records: a piece whose scoop or fruit the
// order does not ask for (or a bad one) leaves the stack; on every other piece at most one
// wrong record is put right, the first of powder, sauce and topping item, by the order's own
// of that kind (none where the order has none). The level controller repairs the scene's
// pieces by these answers, and offers the revive only where the repaired stack wins: a video
// that cannot turn the loss into a win is not worth a player's time.
#include "data/IData.h"
#include "flow/OrderMatching.h"

namespace sundae {

class ReviveRepair {
 public:
  enum class Fix { Keep, Remove, Powder, Sauce, Item };

  // What the revive does to one piece.
  static Fix For(const DataList& order, const CarriedPiece& piece);
  // The stack as the revive leaves it: removed pieces gone, the fixed records the order's.
  static OrderMatching::Stack Repaired(const DataList& order, const OrderMatching::Stack& stack);
  // Whether the repaired stack passes the win test.
  static bool Wins(const DataList& order, const OrderMatching::Stack& stack);
};

}  // namespace sundae
