#pragma once
// What changed between the two content folders of a comparison: the figures of every bot at
// every level both folders reached, the unlock timeline and the end of the run, ranked by
// how much they moved (twice the change in points for a rate, else the change relative to the
// larger value; ties keep the order of the figures).
#include <string>
#include <vector>

namespace sundae {

struct BalanceRun;
struct BalanceSummary;

struct BalanceDifference {
  std::string metric;  // "Win rate", "Median coins held", ...
  std::string bot;
  std::string where;   // "level 3", "VanillaScoop", "end of the run"
  std::string first;   // the value in the first folder, as shown
  std::string second;  // in the comparison folder
  std::string change;  // "-35 points", "+40%"
  double score = 0;    // what the ranking sorts by
};

class BalanceCompare {
 public:
  // The biggest `count` differences, biggest first; none below one per cent.
  static std::vector<BalanceDifference> Biggest(const BalanceRun& run, const BalanceSummary& summary, size_t count);
};

}  // namespace sundae
