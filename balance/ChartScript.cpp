/*
 * Writes gnuplot scripts as text. A ChartScript collects commands in memory, while Data writes its
 * files at once and hands back the quoted name to plot from; nothing reaches the script file until
 * Save. The free functions add to that text in the order they are called, so axes and targets have
 * to be set before the plot command that draws them.
 */
#include "balance/ChartScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "balance/BalanceCharts.h"
#include "balance/BalanceSeries.h"
#include "balance/BalanceSummary.h"

namespace sundae {

namespace {

constexpr int kWidth = 960;

}  // namespace

ChartScript::ChartScript(std::filesystem::path dir, std::string id, int height)
    : dir_(std::move(dir)), id_(std::move(id)) {
  // One gnuplot session draws every chart: nothing of the chart before may carry over.
  s_ << "reset\n";
  // `noenhanced` makes gnuplot print underscores and carets in labels as they are, not as
  // subscripts and superscripts.
  s_ << "set terminal svg size " << kWidth << "," << height
     << " noenhanced font 'DejaVu Sans,13' background rgb 'white'\n"
     << "set output " << BalanceCharts::Quoted(id_ + ".svg") << "\n"
     << "set border 3 lc rgb '#444444'\nset tics nomirror out\n"
     << "set grid ytics lc rgb '#e2e2e2' lw 1 dt 1\n"
     << "set key below horizontal center reverse Left samplen 3 spacing 1.2 width 2 font ',12'\n";
}

std::string ChartScript::Data(const std::string& name, const std::string& rows) {
  // The chart's id keeps charts apart, but within a chart a repeated name overwrites the earlier
  // file. The returned name has no folder, so gnuplot has to run in `dir_`.
  const std::string file = id_ + "-" + name + ".dat";
  std::ofstream(dir_ / file) << rows;
  return BalanceCharts::Quoted(file);
}

void ChartScript::Save() {
  // Closes the SVG, so that it is complete before the session goes on to another chart.
  s_ << "unset output\n";
  std::ofstream(dir_ / File()) << s_.str();
}

std::string ChartNumber(double v) {
  char buf[48];
  // Six significant digits: 0.1 + 0.2 is written as 0.3, and 1234567 as 1.23457e+06.
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

std::string ChartDataText(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    // A line break would end the data row, so control characters are dropped. Bytes above 0x7f
    // pass, which keeps UTF-8 text whole.
    if (c < 0x20 || c == 0x7f) continue;
    out += c == '"' ? '\'' : (c == '\\' ? '/' : static_cast<char>(c));
  }
  return out + "\"";
}

std::string ChartLineStyle(const BalanceSeries& s) {
  return "lc rgb '" + s.colour + "' lw 2.2 dt " + (s.dashed ? "2" : "1") + " pt " + (s.dashed ? "6" : "7") + " ps 0.7";
}

int ChartTicStep(int max) {
  for (int step : {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000})
    if (max / step <= 15) return step;
  return 1000;
}

LevelAxis LevelAxis::Of(const BalanceSummary& summary) {
  LevelAxis axis;
  // `max` starts at 1, so a summary without levels still gives a valid axis.
  for (const LevelSummary& s : summary.levels) axis.max = std::max(axis.max, s.level);
  return axis;
}

void LevelAxis::Set(ChartScript& c) const {
  // Half a level of margin at each end keeps the first and last points off the frame.
  c.s() << "set xlabel 'Level'\nset xrange [0.5:" << max + 0.5 << "]\nset xtics " << ChartTicStep(max)
        << "\nset format x '%.0f'\n";
}

void Plot(ChartScript& c, const std::vector<std::string>& plots) {
  // An empty list would leave a bare plot command, so callers use EmptyPlot in that case.
  c.s() << "plot ";
  for (size_t i = 0; i < plots.size(); ++i) c.s() << (i ? ", \\\n     " : "") << plots[i];
  c.s() << "\n";
}

void EmptyPlot(ChartScript& c, const std::string& why) {
  // Targets set earlier are removed, as their labels would clutter the message. gnuplot draws a
  // frame only when it plots something, hence the line at -1, outside the range 0 to 1.
  c.s() << "unset arrow\nunset label\nset yrange [0:1]\nunset ytics\nset label " << BalanceCharts::Quoted(why)
        << " at graph 0.5,0.5 center font ',14'\nplot -1 notitle\n";
}

void TargetLine(ChartScript& c, double y, const std::string& label, bool inFront) {
  // "graph" runs from 0 to 1 across the frame and "first" is in axis units, so the line spans the
  // chart whatever its x range.
  c.s() << "set arrow from graph 0, first " << ChartNumber(y) << " to graph 1, first " << ChartNumber(y)
        << " nohead dt 3 lw 1.5 lc rgb '#555555' " << (inFront ? "front" : "back") << "\n"
        << "set label " << BalanceCharts::Quoted(label) << " at graph 0.01, first " << ChartNumber(y)
        << " offset 0,0.7 font ',11' tc rgb '#555555' front\n";
}

void TargetUpright(ChartScript& c, int level) {
  c.s() << "set arrow from first " << level << ", graph 0 to first " << level
        << ", graph 1 nohead dt 3 lw 1.5 lc rgb '#555555' back\n";
}

void TargetBand(ChartScript& c, double low, double high) {
  c.s() << "set object rect from graph 0, first " << ChartNumber(low) << " to graph 1, first " << ChartNumber(high)
        << " fc rgb '#9a9a9a' fs transparent solid 0.18 noborder behind\n";
}

void TargetBox(ChartScript& c, double first, double last, double low, double high) {
  // Half a level is added on each side, so boxes for levels 4 to 10 and 11 to 30 meet at 10.5.
  c.s() << "set object rect from " << ChartNumber(first - 0.5) << ", " << ChartNumber(low) << " to "
        << ChartNumber(last + 0.5) << ", " << ChartNumber(high)
        << " fc rgb '#9a9a9a' fs transparent solid 0.18 noborder behind\n";
}

void LevelLines(ChartScript& c, const std::vector<BalanceSeries>& series, const BalanceSummary& summary,
                const std::function<double(const LevelSummary&)>& value) {
  std::vector<std::string> plots;
  for (size_t i = 0; i < series.size(); ++i) {
    std::string rows;
    for (const LevelSummary& s : summary.levels) {
      if (s.content != series[i].content || s.bot != series[i].bot) continue;
      const double v = value(s);
      // A level without a value is left out entirely, so the line runs straight from the point
      // before it to the one after.
      if (std::isfinite(v)) rows += ChartNumber(s.level) + " " + ChartNumber(v) + "\n";
    }
    if (rows.empty()) continue;
    // Files are named by the series' index, here and in LevelBands, so one chart can't use both
    // without overwriting its data.
    plots.push_back(c.Data(std::to_string(i), rows) + " using 1:2 with linespoints " + ChartLineStyle(series[i]) +
                    " title " + BalanceCharts::Quoted(series[i].label));
  }
  if (plots.empty()) {
    EmptyPlot(c, "No level was played");
    return;
  }
  Plot(c, plots);
}

void LevelBands(ChartScript& c, const std::vector<BalanceSeries>& series, const BalanceSummary& summary,
                const std::function<Quartiles(const LevelSummary&)>& quartiles, double scale) {
  std::vector<std::string> bands, lines;
  for (size_t i = 0; i < series.size(); ++i) {
    std::string rows;
    for (const LevelSummary& s : summary.levels) {
      if (s.content != series[i].content || s.bot != series[i].bot) continue;
      const Quartiles q = quartiles(s);
      rows += ChartNumber(s.level) + " " + ChartNumber(q.p25 * scale) + " " + ChartNumber(q.median * scale) + " " +
              ChartNumber(q.p75 * scale) + "\n";
    }
    if (rows.empty()) continue;
    const std::string data = c.Data(std::to_string(i), rows);
    // Columns 2 and 4 are the quartiles that bound the fill; column 3, the median, is drawn from
    // the same file.
    bands.push_back(data + " using 1:2:4 with filledcurves fc rgb '" + series[i].colour + "' fs transparent " +
                    (series[i].dashed ? "pattern 4 " : "solid 0.16 ") + "noborder title " +
                    BalanceCharts::Quoted(series[i].label + ": middle half of players"));
    lines.push_back(data + " using 1:3 with linespoints " + ChartLineStyle(series[i]) + " title " +
                    BalanceCharts::Quoted(series[i].label + ": median"));
  }
  if (lines.empty()) {
    EmptyPlot(c, "No level was played");
    return;
  }
  // gnuplot draws in the order listed, so all bands go first and no band covers another series'
  // median.
  bands.insert(bands.end(), lines.begin(), lines.end());
  Plot(c, bands);
}

}  // namespace sundae
