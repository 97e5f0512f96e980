#pragma once
// The bands of levels the balance report gives figures for: a first run (1–3), the early game
// (4–10), the middle (11–30) and the long run (31–60); levels beyond 60 make a band of their own.
#include <string>
#include <vector>

namespace sundae {

struct LevelBand {
  int first = 0;
  int last = 0;  // included; the open last band ends at the largest int

  bool Holds(int level) const { return level >= first && level <= last; }
  // "1–3", "61+"
  std::string Name() const;

  static const std::vector<LevelBand>& All();
  // The band that holds `level` (levels below 1 count with the first).
  static const LevelBand& Of(int level);
};

}  // namespace sundae
