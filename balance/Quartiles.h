#pragma once
// The lower quartile, median and upper quartile of a list of values, interpolated between
// the nearest ranks (the usual spreadsheet QUARTILE.INC definition). All 0 for no values.
#include <vector>

namespace sundae {

struct Quartiles {
  double p25 = 0;
  double median = 0;
  double p75 = 0;

  static Quartiles Of(std::vector<double> values);
  static double Quantile(const std::vector<double>& sorted, double p);
};

}  // namespace sundae
