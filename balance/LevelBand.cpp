/*
 * Looks levels up in one fixed table of bands, built on first use, and spells a band's range as
 * text.
 */
#include "balance/LevelBand.h"

#include <limits>

namespace sundae {

std::string LevelBand::Name() const {
  if (last == std::numeric_limits<int>::max()) return std::to_string(first) + "+";
  return std::to_string(first) + "\xE2\x80\x93" + std::to_string(last);
}

const std::vector<LevelBand>& LevelBand::All() {
  static const std::vector<LevelBand> bands = {
      {1, 3}, {4, 10}, {11, 30}, {31, 60}, {61, std::numeric_limits<int>::max()}};
  return bands;
}

const LevelBand& LevelBand::Of(int level) {
  for (const LevelBand& band : All())
    if (band.Holds(level)) return band;
  // The bands adjoin from 1 to the largest int, so only levels below 1 get here.
  return All().front();
}

}  // namespace sundae
