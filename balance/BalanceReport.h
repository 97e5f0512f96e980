#pragma once
// report.html: one page, with no outside resources, that a designer reads at a glance: what
// was run, the key figures per bot, the charts inline, the unlock table, and in a comparison
// the biggest differences between the two content folders.
#include <iosfwd>
#include <string>
#include <vector>

#include "balance/BalanceCharts.h"
#include "balance/BalanceCompare.h"

namespace sundae {

struct BalanceRun;
struct BalanceSummary;

class BalanceReport {
 public:
  static void Write(const BalanceRun& run, const BalanceSummary& summary, const std::vector<BalanceChart>& charts,
                    const std::vector<BalanceDifference>& differences, std::ostream& out);

  // Text made safe for HTML.
  static std::string Escape(const std::string& text);
};

}  // namespace sundae
