/*
 * Judges each piece of a served stack against the order, builds a new stack from those verdicts
 * and puts that stack through the level's own win test. Wins relies on Repaired, and Repaired on
 * For, so the verdict for a piece and the stack that is tested follow one rule. No state is kept
 * between calls.
 */
#include "flow/ReviveRepair.h"

#include "data/IcecreamData.h"
#include "flow/LevelResult.h"

namespace sundae {

ReviveRepair::Fix ReviveRepair::For(const DataList& order, const CarriedPiece& piece) {
  // The null test must come first, since the two tests after it dereference the scoop.
  if (!piece.icecream || piece.icecream->IsBadItem() || !OrderMatching::ScoopOrdered(order, *piece.icecream))
    return Fix::Remove;
  // At most one repair a piece: powder first, then sauce, then the topping item.
  if (piece.powder && !OrderMatching::PowderOrdered(order, *piece.powder)) return Fix::Powder;
  // Reached only when the powder is absent or ordered: a piece with both powder and sauce wrong
  // gets Fix::Powder and keeps its wrong sauce.
  if (piece.sauce && !OrderMatching::SauceOrdered(order, *piece.sauce)) return Fix::Sauce;
  if (piece.item && !OrderMatching::ItemOrdered(order, *piece.item)) return Fix::Item;
  return Fix::Keep;
}

OrderMatching::Stack ReviveRepair::Repaired(const DataList& order, const OrderMatching::Stack& stack) {
  OrderMatching::Stack repaired;
  // Each piece is taken by value, so a repair never alters the caller's stack.
  for (CarriedPiece piece : stack) {
    switch (For(order, piece)) {
      case Fix::Remove:
        continue;
      case Fix::Powder:
        piece.powder = OrderMatching::OrderedPowder(order);
        break;
      case Fix::Sauce:
        piece.sauce = OrderMatching::OrderedSauce(order);
        break;
      case Fix::Item:
        piece.item = OrderMatching::OrderedItem(order);
        break;
      case Fix::Keep:
        break;
    }
    repaired.push_back(piece);
  }
  return repaired;
}

bool ReviveRepair::Wins(const DataList& order, const OrderMatching::Stack& stack) {
  const OrderMatching::Stack repaired = Repaired(order, stack);
  return LevelResult::IsWin(OrderMatching::CompleteEntries(order, repaired), OrderMatching::IsServeable(repaired),
                            OrderMatching::OtherItems(order, repaired));
}

}  // namespace sundae
