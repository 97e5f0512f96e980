#pragma once
// One gnuplot chart of the balance report as it is written: the script and its data files in
// the charts' scratch folder, and the plots every chart is made of (lines or bands over the
// levels, a dotted target, an empty chart that says why).
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "balance/Quartiles.h"

namespace sundae {

struct BalanceSeries;
struct BalanceSummary;
struct LevelSummary;

// Writes one chart's script and data files.
class ChartScript {
 public:
  ChartScript(std::filesystem::path dir, std::string id, int height);
  std::ostream& s() { return s_; }
  // A data file of this chart; returns its name for the plot command.
  std::string Data(const std::string& name, const std::string& rows);
  std::string File() const { return id_ + ".gp"; }
  void Save();

 private:
  std::filesystem::path dir_;
  std::string id_;
  std::ostringstream s_;
};

// A number as the scripts and data files write it.
std::string ChartNumber(double v);
// Text for a gnuplot data file: a double-quoted field without quotes or backslashes.
std::string ChartDataText(const std::string& text);
// The line, point and dash style of a series.
std::string ChartLineStyle(const BalanceSeries& s);
// A tic step that gives at most about fifteen labels on an axis up to `max`.
int ChartTicStep(int max);

// The levels axis: 1 to `max`, the highest level played.
struct LevelAxis {
  int max = 1;
  static LevelAxis Of(const BalanceSummary& summary);
  void Set(ChartScript& c) const;
};

// The plot command of these plots, one per line.
void Plot(ChartScript& c, const std::vector<std::string>& plots);
// A chart with nothing to draw still shows its frame and says why.
void EmptyPlot(ChartScript& c, const std::string& why);
// A target: a dotted level at `y` with its label, drawn behind the lines (or in front).
void TargetLine(ChartScript& c, double y, const std::string& label, bool inFront = false);
// A dotted upright at a level.
void TargetUpright(ChartScript& c, int level);
// A target range as a light grey box from level `first` to `last` (levels, inclusive).
void TargetBox(ChartScript& c, double first, double last, double low, double high);
// A target range as a light grey band across the whole chart.
void TargetBand(ChartScript& c, double low, double high);

// One line per series over the levels; `value` gives the level's value or NaN (no point).
void LevelLines(ChartScript& c, const std::vector<BalanceSeries>& series, const BalanceSummary& summary,
                const std::function<double(const LevelSummary&)>& value);
// Median lines with the middle half as a band behind them, times `scale`.
void LevelBands(ChartScript& c, const std::vector<BalanceSeries>& series, const BalanceSummary& summary,
                const std::function<Quartiles(const LevelSummary&)>& quartiles, double scale);

}  // namespace sundae
