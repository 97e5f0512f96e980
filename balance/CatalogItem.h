#pragma once
// A catalog record as the balance report lists it: the items a player can unlock.
#include <string>

namespace sundae {

struct CatalogItem {
  std::string name;  // asset name
  std::string kind;  // "scoop or fruit", "sauce", "powder", "item"
  bool legendary = false;
  bool ownedAtStart = false;  // a new player has it already
};

}  // namespace sundae
