#pragma once
// Each player's autoplay lines, read again from where a run keeps them. In memory a run holds
// only the figures of each row (BalancePlayer), so the files that show every line (levels.csv,
// a shard's players.jsonl) are written from here, one player at a time.
#include <string>

namespace sundae {

struct BalancePlayer;

class PlayerLines {
 public:
  virtual ~PlayerLines() = default;
  // The player's line as a shard's players.jsonl holds it (BalanceShard::PlayerLine), without
  // the line break. False, with `error` saying why, when it cannot be read.
  virtual bool Read(const BalancePlayer& player, std::string& text, std::string& error) = 0;
};

}  // namespace sundae
