#pragma once
// The catalog a balance report lists: starts the game on a content folder with a new
// progress record, as a new player would, and reads the items its data manager loads and
// those the new player already owns.
#include <string>
#include <vector>

#include "balance/CatalogItem.h"

namespace sundae {

class BalanceCatalog {
 public:
  // `dataDir` is a scratch folder for the progress file. False, with `error` naming the
  // problem, for content the game does not start on.
  static bool Read(const std::string& contentDir, const std::string& dataDir, std::vector<CatalogItem>& items,
                   std::string& error);
};

}  // namespace sundae
