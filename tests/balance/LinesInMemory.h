#pragma once
// A run's players' lines kept in memory (the program keeps them in files), for the tests of
// what is written from them.
#include <string>
#include <vector>

#include "balance/BalancePlayer.h"
#include "balance/BalanceShard.h"
#include "balance/PlayerLines.h"

namespace sundae {

class LinesInMemory : public PlayerLines {
 public:
  // Keeps `player`'s line, with the autoplay lines it read (`lines`, an array).
  void Keep(BalancePlayer& player, nlohmann::ordered_json lines) {
    player.line = {static_cast<int>(texts_.size()), 0, 0};
    texts_.push_back(BalanceShard::PlayerLine(player, std::move(lines)));
  }
  bool Read(const BalancePlayer& player, std::string& text, std::string& error) override {
    if (player.line.file < 0 || player.line.file >= static_cast<int>(texts_.size())) {
      error = "no line kept for player " + std::to_string(player.number);
      return false;
    }
    text = texts_[player.line.file];
    return true;
  }

 private:
  std::vector<std::string> texts_;
};

}  // namespace sundae
