#pragma once
// The rules that compare a stack with the customer's order: when a carried piece satisfies
// an order entry, which entries the stack completes, which carried records the order did not
// ask for, and whether the stack can be served at all. Pure functions over catalog records,
// so the level controller, the revive and the tools all judge alike.
//
// Matching by kind:
//   scoop or fruit  same category and colour, and the same scoop type when the entry is a
//                   scoop (its fruit type None) or the same fruit type when it is a fruit
//                   (its scoop type None); the None tests look at the entry only
//   sauce           a sauce of the same colour
//   powder          a powder of the same type
//   topping item    an item of the same type
// Records of different kinds never match; names, icons, the sliced form and the legendary
// and bad flags play no part.
#include <vector>

#include "data/CarriedPiece.h"
#include "data/IData.h"

namespace sundae {

class IcecreamData;
class ItemData;
class PowderData;
class SauceData;

class OrderMatching {
 public:
  using Stack = std::vector<CarriedPiece>;

  static bool ScoopMatches(const IcecreamData& entry, const IcecreamData& piece);
  // Whether the piece satisfies the order entry (of any kind).
  static bool Matches(const IData& entry, const CarriedPiece& piece);

  // Whether some entry of the order accepts this record of the stack.
  static bool ScoopOrdered(const DataList& order, const IcecreamData& scoop);
  static bool SauceOrdered(const DataList& order, const SauceData& sauce);
  static bool PowderOrdered(const DataList& order, const PowderData& powder);
  static bool ItemOrdered(const DataList& order, const ItemData& item);

  // The order's first entry of a kind, or null. An order holds at most one of each.
  static const SauceData* OrderedSauce(const DataList& order);
  static const PowderData* OrderedPowder(const DataList& order);
  static const ItemData* OrderedItem(const DataList& order);

  // The order entries, in order sequence, that at least one piece matches; each entry once.
  static DataList CompleteEntries(const DataList& order, const Stack& stack);
  // The records on the stack that the order does not ask for: in stack order and, within a
  // piece, scoop or fruit, powder, sauce, item; each record once.
  static DataList OtherItems(const DataList& order, const Stack& stack);
  // A stack can be served when it is not empty and no piece's scoop or fruit is a bad item.
  static bool IsServeable(const Stack& stack);
};

}  // namespace sundae
