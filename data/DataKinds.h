#pragma once
// What the game says about each kind of catalog record, in one table: the catalog label its
// records load under and what a person calls one. VisitRecord hands a record on as its own
// class, so code that differs by kind is one set of overloads instead of a chain of tests.
#include <array>
#include <cstddef>

#include "data/IcecreamData.h"
#include "data/ItemData.h"
#include "data/PowderData.h"
#include "data/SauceData.h"

namespace sundae {

struct DataKindInfo {
  DataKind kind;
  const char* label;  // the catalog label that holds the kind's records
  const char* noun;   // one record of the kind, in a person's words
};

// In DataKind's order, so a kind indexes it.
inline constexpr std::array<DataKindInfo, 4> kDataKinds = {{
    {DataKind::Icecream, "Icecreams", "scoop or fruit"},
    {DataKind::Sauce, "Sauces", "sauce"},
    {DataKind::Powder, "Powders", "powder"},
    {DataKind::Item, "Items", "item"},
}};

constexpr size_t KindIndex(DataKind kind) { return static_cast<size_t>(kind); }
constexpr const DataKindInfo& KindInfo(DataKind kind) { return kDataKinds[KindIndex(kind)]; }
static_assert(KindInfo(DataKind::Icecream).kind == DataKind::Icecream &&
                  KindInfo(DataKind::Sauce).kind == DataKind::Sauce &&
                  KindInfo(DataKind::Powder).kind == DataKind::Powder &&
                  KindInfo(DataKind::Item).kind == DataKind::Item,
              "kDataKinds lists the kinds in DataKind's order");

// The two catalog labels whose records may be of any kind: the bad pieces the scoop holders
// place, and the shop's casual view.
inline constexpr const char* kBadLabel = "Bad";
inline constexpr const char* kShopLabel = "Shop";

// Calls `f` with `record` as its own class (const IcecreamData&, const SauceData&, ...).
template <class F>
decltype(auto) VisitRecord(const IData& record, F&& f) {
  switch (record.Kind()) {
    case DataKind::Icecream:
      return f(static_cast<const IcecreamData&>(record));
    case DataKind::Sauce:
      return f(static_cast<const SauceData&>(record));
    case DataKind::Powder:
      return f(static_cast<const PowderData&>(record));
    case DataKind::Item:
      break;
  }
  return f(static_cast<const ItemData&>(record));
}

}  // namespace sundae
