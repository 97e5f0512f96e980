#pragma once
// The names that recur on nearly every row of a balance run (advert kinds, item names), each
// kept once for the whole program: a row holds its number instead of a string of its own, so a
// million rows cost a million numbers.
#include <cstdint>
#include <string>
#include <string_view>

namespace sundae {

using RowName = uint32_t;

class RowNames {
 public:
  // The number of `name`, the same for every row of the program's lifetime.
  static RowName Of(std::string_view name);
  static const std::string& Name(RowName id);
};

}  // namespace sundae
