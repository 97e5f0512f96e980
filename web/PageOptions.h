#pragma once
// What the page's address asks of the game: `index.html?autoplay=1&levels=3&seed=5`.
//   autoplay=1   the bot plays instead of the player (0 or absent: the player plays)
//   levels=N     with autoplay, stop after N finished levels (1 to 1000), printing each one's line
//   seed=S       the run's random seed (a whole number from 0 up)
// Other keys belong to whoever linked the page and are left alone. A value the game cannot use
// is an error that names the key and the value, so a mistyped test address never plays as if
// nothing had been asked.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sundae {

struct PageOptions {
  static constexpr int kMaxLevels = 1000;

  bool autoplay = false;
  int levels = 0;  // 0: play on without end
  std::optional<uint64_t> seed;

  // Reads the address's query (with or without its leading '?'). False with `error` on a
  // value the game cannot use.
  static bool Parse(std::string_view query, PageOptions& options, std::string& error);
};

}  // namespace sundae
