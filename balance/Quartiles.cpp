/*
 * Sorts its own copy of the values once, then reads three quantiles from it; Quantile relies on
 * ascending input.
 */
#include "balance/Quartiles.h"

#include <algorithm>
#include <cmath>

namespace sundae {

double Quartiles::Quantile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  // Values 1, 2, 3, 4 with p 0.25 give h 0.75, hence 1.75.
  const double h = (sorted.size() - 1) * p;
  const size_t lo = static_cast<size_t>(std::floor(h));
  const size_t hi = std::min(lo + 1, sorted.size() - 1);
  return sorted[lo] + (h - lo) * (sorted[hi] - sorted[lo]);
}

Quartiles Quartiles::Of(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return {Quantile(values, 0.25), Quantile(values, 0.5), Quantile(values, 0.75)};
}

}  // namespace sundae
