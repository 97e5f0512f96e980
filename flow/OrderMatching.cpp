/*
 * Compares order entries with carried pieces by the fields of their records, in two directions.
 * CompleteEntries goes from each entry to the stack through Matches, while OtherItems goes from
 * each carried record to the order through the four Ordered tests. Scoops and fruits pass through
 * ScoopMatches both ways, so the two results agree. Nothing is kept between calls, and the
 * returned lists hold the same record pointers that came in.
 */
#include "flow/OrderMatching.h"

#include <algorithm>

#include "data/IcecreamData.h"
#include "data/ItemData.h"
#include "data/PowderData.h"
#include "data/SauceData.h"

namespace sundae {

namespace {

// Compares pointers, not fields: two separate records with equal fields count as different.
bool Holds(const DataList& list, const IData* record) {
  return std::find(list.begin(), list.end(), record) != list.end();
}

// Drops null and repeated records, and keeps the order of first appearance.
void AddOnce(DataList& list, const IData* record) {
  if (record && !Holds(list, record)) list.push_back(record);
}

// Whether some entry of kind T in the order satisfies `same`.
template <class T, class Same>
bool AnyEntry(const DataList& order, Same same) {
  return std::any_of(order.begin(), order.end(), [&](const IData* entry) {
    // An entry of another kind casts to null and is passed over.
    const T* typed = KindCast<T>(entry);
    return typed && same(*typed);
  });
}

template <class T>
const T* FirstOfKind(const DataList& order) {
  for (const IData* entry : order)
    if (const T* typed = KindCast<T>(entry)) return typed;
  return nullptr;
}

}  // namespace

// The arguments are not interchangeable, since only the entry's None decides which type is
// compared. An entry with both types set matches nothing; one with both None accepts a piece of
// its category and colour that lacks either type.
bool OrderMatching::ScoopMatches(const IcecreamData& entry, const IcecreamData& piece) {
  using Scoop = IcecreamData::ICECREAMTYPE;
  using Fruit = IcecreamData::FRUITTYPE;
  if (entry.Category() != piece.Category() || entry.Color() != piece.Color()) return false;
  const bool sameScoop = entry.FruitType() == Fruit::None && entry.IcecreamType() == piece.IcecreamType();
  const bool sameFruit = entry.IcecreamType() == Scoop::None && entry.FruitType() == piece.FruitType();
  return sameScoop || sameFruit;
}

// One piece can carry several records; only the one of the entry's kind is looked at. The casts
// rely on Kind() telling the record's real class.
bool OrderMatching::Matches(const IData& entry, const CarriedPiece& piece) {
  switch (entry.Kind()) {
    case DataKind::Icecream:
      return piece.icecream && ScoopMatches(static_cast<const IcecreamData&>(entry), *piece.icecream);
    case DataKind::Sauce:
      return piece.sauce && piece.sauce->Color() == static_cast<const SauceData&>(entry).Color();
    case DataKind::Powder:
      return piece.powder && piece.powder->Type() == static_cast<const PowderData&>(entry).Type();
    case DataKind::Item:
      return piece.item && piece.item->Type() == static_cast<const ItemData&>(entry).Type();
  }
  return false;
}

bool OrderMatching::ScoopOrdered(const DataList& order, const IcecreamData& scoop) {
  return AnyEntry<IcecreamData>(order, [&](const IcecreamData& e) { return ScoopMatches(e, scoop); });
}

bool OrderMatching::SauceOrdered(const DataList& order, const SauceData& sauce) {
  return AnyEntry<SauceData>(order, [&](const SauceData& e) { return e.Color() == sauce.Color(); });
}

bool OrderMatching::PowderOrdered(const DataList& order, const PowderData& powder) {
  return AnyEntry<PowderData>(order, [&](const PowderData& e) { return e.Type() == powder.Type(); });
}

bool OrderMatching::ItemOrdered(const DataList& order, const ItemData& item) {
  return AnyEntry<ItemData>(order, [&](const ItemData& e) { return e.Type() == item.Type(); });
}

const SauceData* OrderMatching::OrderedSauce(const DataList& order) { return FirstOfKind<SauceData>(order); }
const PowderData* OrderMatching::OrderedPowder(const DataList& order) { return FirstOfKind<PowderData>(order); }
const ItemData* OrderMatching::OrderedItem(const DataList& order) { return FirstOfKind<ItemData>(order); }

// Pieces are not used up by a match: if two different records in the order both accept one scoop,
// that single scoop completes both.
DataList OrderMatching::CompleteEntries(const DataList& order, const Stack& stack) {
  DataList complete;
  for (const IData* entry : order) {
    if (!entry) continue;
    const bool delivered =
        std::any_of(stack.begin(), stack.end(), [&](const CarriedPiece& p) { return Matches(*entry, p); });
    if (delivered) AddOnce(complete, entry);
  }
  return complete;
}

// Each record of a piece is judged by itself, so an ordered scoop under an unordered sauce adds
// just the sauce. Two pieces sharing that sauce record still add it once.
DataList OrderMatching::OtherItems(const DataList& order, const Stack& stack) {
  DataList others;
  for (const CarriedPiece& p : stack) {
    if (p.icecream && !ScoopOrdered(order, *p.icecream)) AddOnce(others, p.icecream);
    if (p.powder && !PowderOrdered(order, *p.powder)) AddOnce(others, p.powder);
    if (p.sauce && !SauceOrdered(order, *p.sauce)) AddOnce(others, p.sauce);
    if (p.item && !ItemOrdered(order, *p.item)) AddOnce(others, p.item);
  }
  return others;
}

bool OrderMatching::IsServeable(const Stack& stack) {
  // Needed because none_of is true for an empty range.
  if (stack.empty()) return false;
  return std::none_of(stack.begin(), stack.end(),
                      [](const CarriedPiece& p) { return p.icecream && p.icecream->IsBadItem(); });
}

}  // namespace sundae
