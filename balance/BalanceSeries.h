#pragma once
// The lines of a balance chart: one per content folder and bot, in the run's order, with the
// legend name and look that every chart and table gives them. A bot keeps its colour; the
// comparison folder draws darker and dashed, with open points or hatched bars.
#include <string>
#include <vector>

namespace sundae {

struct BalanceRun;

struct BalanceSeries {
  int content = 0;
  std::string bot;
  std::string label;   // "skilled", or "skilled · folder" in a comparison
  std::string colour;  // "#rrggbb"
  bool dashed = false;

  static std::vector<BalanceSeries> Of(const BalanceRun& run);
};

}  // namespace sundae
