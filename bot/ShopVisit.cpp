/*
 * Turns a visit into one line of JSON, its keys in the order they are set.
 */
#include "bot/ShopVisit.h"

#include <nlohmann/json.hpp>

namespace sundae {

std::string ShopVisit::ToJsonLine() const {
  nlohmann::ordered_json line;
  line["shop"] = true;
  line["coins_before"] = coinsBefore;
  line["coins_after"] = coinsAfter;
  line["unlocked"] = unlocked;
  return line.dump();
}

}  // namespace sundae
