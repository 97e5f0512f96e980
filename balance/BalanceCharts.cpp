#include "balance/BalanceCharts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "balance/BalanceCsv.h"
#include "balance/BalanceRun.h"
#include "balance/BalanceSeries.h"
#include "balance/BalanceSummary.h"
#include "balance/BalanceTargets.h"
#include "balance/Subprocess.h"

namespace sundae {

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 960;

std::string Num(double v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

// Text for a gnuplot data file: a double-quoted field without quotes or backslashes.
std::string DataText(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) continue;
    out += c == '"' ? '\'' : (c == '\\' ? '/' : static_cast<char>(c));
  }
  return out + "\"";
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A tic step that gives at most about fifteen labels on an axis up to `max`.
int TicStep(int max) {
  for (int step : {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000})
    if (max / step <= 15) return step;
  return 1000;
}

// Writes one chart's script and data files.
class ChartScript {
 public:
  ChartScript(const fs::path& dir, std::string id, int height) : dir_(dir), id_(std::move(id)) {
    // One gnuplot session draws every chart: nothing of the chart before may carry over.
    s_ << "reset\n";
    s_ << "set terminal svg size " << kWidth << "," << height
       << " noenhanced font 'DejaVu Sans,13' background rgb 'white'\n"
       << "set output " << BalanceCharts::Quoted(id_ + ".svg") << "\n"
       << "set border 3 lc rgb '#444444'\nset tics nomirror out\n"
       << "set grid ytics lc rgb '#e2e2e2' lw 1 dt 1\n"
       << "set key below horizontal center reverse Left samplen 3 spacing 1.2 width 2 font ',12'\n";
  }
  std::ostream& s() { return s_; }
  // A data file of this chart; returns its name for the plot command.
  std::string Data(const std::string& name, const std::string& rows) {
    const std::string file = id_ + "-" + name + ".dat";
    std::ofstream(dir_ / file) << rows;
    return BalanceCharts::Quoted(file);
  }
  std::string File() const { return id_ + ".gp"; }
  void Save() {
    s_ << "unset output\n";
    std::ofstream(dir_ / File()) << s_.str();
  }

 private:
  fs::path dir_;
  std::string id_;
  std::ostringstream s_;
};

// A chart with nothing to draw still shows its frame and says why.
void EmptyPlot(ChartScript& c, const std::string& why) {
  c.s() << "unset arrow\nunset label\nset yrange [0:1]\nunset ytics\nset label " << BalanceCharts::Quoted(why)
        << " at graph 0.5,0.5 center font ',14'\nplot -1 notitle\n";
}

std::string LineStyle(const BalanceSeries& s) {
  return "lc rgb '" + s.colour + "' lw 2.2 dt " + (s.dashed ? "2" : "1") + " pt " + (s.dashed ? "6" : "7") + " ps 0.7";
}

struct LevelAxis {
  int max = 1;
};

LevelAxis LevelsOf(const BalanceSummary& summary) {
  LevelAxis axis;
  for (const LevelSummary& s : summary.levels) axis.max = std::max(axis.max, s.level);
  return axis;
}

void SetLevelAxis(ChartScript& c, const LevelAxis& axis) {
  c.s() << "set xlabel 'Level'\nset xrange [0.5:" << axis.max + 0.5 << "]\nset xtics " << TicStep(axis.max)
        << "\nset format x '%.0f'\n";
}

// A chart with one line per series over the levels; `value` gives the level's value or NaN.
template <class F>
void LevelLines(ChartScript& c, const std::vector<BalanceSeries>& series, const BalanceSummary& summary, F value) {
  std::vector<std::string> plots;
  for (size_t i = 0; i < series.size(); ++i) {
    std::string rows;
    for (const LevelSummary& s : summary.levels) {
      if (s.content != series[i].content || s.bot != series[i].bot) continue;
      const double v = value(s);
      if (std::isfinite(v)) rows += Num(s.level) + " " + Num(v) + "\n";
    }
    if (rows.empty()) continue;
    plots.push_back(c.Data(std::to_string(i), rows) + " using 1:2 with linespoints " + LineStyle(series[i]) +
                    " title " + BalanceCharts::Quoted(series[i].label));
  }
  if (plots.empty()) {
    EmptyPlot(c, "No level was played");
    return;
  }
  c.s() << "plot ";
  for (size_t i = 0; i < plots.size(); ++i) c.s() << (i ? ", \\\n     " : "") << plots[i];
  c.s() << "\n";
}

// Median lines with the middle half of the players as a band behind them.
template <class F>
void LevelBands(ChartScript& c, const std::vector<BalanceSeries>& series, const BalanceSummary& summary, F quartiles,
                double scale) {
  std::vector<std::string> bands, lines;
  for (size_t i = 0; i < series.size(); ++i) {
    std::string rows;
    for (const LevelSummary& s : summary.levels) {
      if (s.content != series[i].content || s.bot != series[i].bot) continue;
      const Quartiles q = quartiles(s);
      rows += Num(s.level) + " " + Num(q.p25 * scale) + " " + Num(q.median * scale) + " " + Num(q.p75 * scale) + "\n";
    }
    if (rows.empty()) continue;
    const std::string data = c.Data(std::to_string(i), rows);
    bands.push_back(data + " using 1:2:4 with filledcurves fc rgb '" + series[i].colour + "' fs transparent " +
                    (series[i].dashed ? "pattern 4 " : "solid 0.16 ") + "noborder title " +
                    BalanceCharts::Quoted(series[i].label + ": middle half of players"));
    lines.push_back(data + " using 1:3 with linespoints " + LineStyle(series[i]) + " title " +
                    BalanceCharts::Quoted(series[i].label + ": median"));
  }
  if (lines.empty()) {
    EmptyPlot(c, "No level was played");
    return;
  }
  c.s() << "plot ";
  std::vector<std::string> all = bands;
  all.insert(all.end(), lines.begin(), lines.end());
  for (size_t i = 0; i < all.size(); ++i) c.s() << (i ? ", \\\n     " : "") << all[i];
  c.s() << "\n";
}

// A target drawn behind the lines: a dotted level at `y`, with its label.
void TargetLine(ChartScript& c, double y, const std::string& label) {
  c.s() << "set arrow from graph 0, first " << Num(y) << " to graph 1, first " << Num(y)
        << " nohead dt 3 lw 1.5 lc rgb '#555555' back\n"
        << "set label " << BalanceCharts::Quoted(label) << " at graph 0.01, first " << Num(y)
        << " offset 0,0.7 font ',11' tc rgb '#555555' front\n";
}

// A target range as a light grey box from level `first` to `last` (levels, inclusive).
void TargetBox(ChartScript& c, double first, double last, double low, double high) {
  c.s() << "set object rect from " << Num(first - 0.5) << ", " << Num(low) << " to " << Num(last + 0.5) << ", "
        << Num(high) << " fc rgb '#9a9a9a' fs transparent solid 0.18 noborder behind\n";
}

// The gaps between interstitials per level: the shortest as points, the median as a line.
void GapLines(ChartScript& c, const std::vector<BalanceSeries>& series, const BalanceSummary& summary) {
  std::vector<std::string> plots;
  for (size_t i = 0; i < series.size(); ++i) {
    std::string rows;
    for (const LevelSummary& s : summary.levels)
      if (s.content == series[i].content && s.bot == series[i].bot && s.interstitialGaps > 0)
        rows += Num(s.level) + " " + Num(s.interstitialGapMin) + " " + Num(s.interstitialGapMedian) + "\n";
    if (rows.empty()) continue;
    const std::string data = c.Data(std::to_string(i), rows);
    plots.push_back(data + " using 1:2 with points lc rgb '" + series[i].colour + "' pt " +
                    (series[i].dashed ? "6" : "7") + " ps 0.8 title " +
                    BalanceCharts::Quoted(series[i].label + ": shortest"));
    plots.push_back(data + " using 1:3 with lines " + LineStyle(series[i]) + " title " +
                    BalanceCharts::Quoted(series[i].label + ": median"));
  }
  if (plots.empty()) {
    EmptyPlot(c, "No player saw two interstitials");
    return;
  }
  c.s() << "plot ";
  for (size_t i = 0; i < plots.size(); ++i) c.s() << (i ? ", \\\n     " : "") << plots[i];
  c.s() << "\n";
}

// The unlock timeline: one row per catalog item a new player does not own yet, the median
// level as a point and the middle half of the players who unlocked it as a bar.
void UnlockTimeline(ChartScript& c, const BalanceRun& run, const std::vector<BalanceSeries>& series,
                    const BalanceSummary& summary, const LevelAxis& axis, const std::vector<std::string>& items) {
  const int n = static_cast<int>(items.size());
  c.s() << "set xlabel 'Level at which the item was unlocked'\nset xrange [0.5:" << axis.max + 0.5 << "]\nset xtics "
        << TicStep(axis.max) << "\nset format x '%.0f'\nset yrange [0.3:" << n + 0.7 << "]\nset grid xtics\n";
  c.s() << "set ytics scale 0 font ',11' (";
  for (int i = 0; i < n; ++i) c.s() << (i ? ", " : "") << BalanceCharts::Quoted(items[i]) << " " << n - i;
  c.s() << ")\n";
  std::vector<std::string> plots;
  const double spread = series.size() > 1 ? 0.5 / (series.size() - 1) : 0;
  for (size_t si = 0; si < series.size(); ++si) {
    std::string rows;
    for (const UnlockSummary& u : summary.unlocks) {
      if (u.content != series[si].content || u.bot != series[si].bot || u.unlockedBy == 0) continue;
      const auto at = std::find(items.begin(), items.end(), u.item);
      if (at == items.end()) continue;
      const double y = n - (at - items.begin()) + 0.25 - spread * si;
      const int share = static_cast<int>(std::lround(100.0 * u.unlockedBy / std::max(1, u.players)));
      rows += Num(u.level.median) + " " + Num(y) + " " + Num(u.level.p25) + " " + Num(u.level.p75) + " " +
              DataText(share < 100 ? std::to_string(share) + "% of players" : "") + "\n";
    }
    if (rows.empty()) continue;
    const std::string data = c.Data(std::to_string(si), rows);
    plots.push_back(data + " using 1:2:3:4 with xerrorbars " + LineStyle(series[si]) + " title " +
                    BalanceCharts::Quoted(series[si].label + ": median level, bar: middle half"));
    plots.push_back(data + " using ($4+0.4):2:5 with labels left font ',10' tc rgb '" + series[si].colour +
                    "' notitle");
  }
  (void)run;
  if (plots.empty()) {
    EmptyPlot(c, "No item was unlocked");
    return;
  }
  c.s() << "plot ";
  for (size_t i = 0; i < plots.size(); ++i) c.s() << (i ? ", \\\n     " : "") << plots[i];
  c.s() << "\n";
}

// Adverts per ten minutes of play over the whole run, one group of bars per kind.
void AdvertBars(ChartScript& c, const std::vector<BalanceSeries>& series, const BalanceSummary& summary) {
  std::vector<std::string> kinds = summary.advertKinds;
  kinds.push_back("");  // every kind together
  std::string rows;
  for (const std::string& kind : kinds) {
    rows += DataText(kind.empty() ? "All adverts" : BalanceCharts::AdvertKindName(kind));
    for (const BalanceSeries& s : series) {
      const BotTotals* t = summary.Totals(s.content, s.bot);
      double seen = 0;
      if (t) {
        auto it = t->advertsByKind.find(kind);
        seen = kind.empty() ? t->advertsTotal : (it == t->advertsByKind.end() ? 0 : it->second);
      }
      rows += " " + Num(t && t->seconds > 0 ? seen * 600.0 / t->seconds : 0);
    }
    rows += "\n";
  }
  const std::string data = c.Data("kinds", rows);
  c.s() << "set style data histogram\nset style histogram cluster gap 1\nset boxwidth 0.9\n"
        << "set xtics scale 0 font ',11'\nset yrange [0:1<*]\nset ylabel 'Adverts per 10 minutes of play'\n";
  c.s() << "plot ";
  for (size_t i = 0; i < series.size(); ++i) {
    c.s() << (i ? ", \\\n     " : "") << (i ? "''" : data) << " using " << i + 2 << (i ? "" : ":xtic(1)") << " title "
          << BalanceCharts::Quoted(series[i].label) << " lc rgb '" << series[i].colour << "' fs "
          << (series[i].dashed ? "pattern 4 border" : "solid 0.85 border") << " lc rgb '" << series[i].colour << "'";
  }
  c.s() << "\n";
}

// The items a new player can still unlock, in catalog order (the first folder's, then items
// only the comparison folder has, then items seen unlocked that no catalog lists).
std::vector<std::string> UnlockableItems(const BalanceRun& run, const BalanceSummary& summary) {
  std::vector<std::string> items;
  auto add = [&items](const std::string& name) {
    if (std::find(items.begin(), items.end(), name) == items.end()) items.push_back(name);
  };
  for (const BalanceContent& content : run.contents)
    for (const CatalogItem& item : content.catalog)
      if (!item.ownedAtStart) add(item.name);
  for (const UnlockSummary& u : summary.unlocks)
    if (!u.ownedAtStart && u.unlockedBy > 0) add(u.item);
  return items;
}

}  // namespace

std::string BalanceCharts::Quoted(const std::string& text) {
  std::string out = "'";
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) continue;
    if (c == '\'') out += '\'';
    out += static_cast<char>(c);
  }
  return out + "'";
}

std::string BalanceCharts::AdvertKindName(const std::string& kind) {
  static const std::map<std::string, std::string> names = {{"interstitial", "Between levels"},
                                                           {"x2_coin_endlevel", "Double coins (video)"},
                                                           {"revive_endlevel", "Revive (video)"},
                                                           {"Legendary_ingredient_unlock", "Legendary unlock (video)"},
                                                           {"shop_coins", "Shop coins (video)"}};
  auto it = names.find(kind);
  return it != names.end() ? it->second : kind + " (video)";
}

std::string BalanceCharts::Inline(const std::string& svgFile, const std::string& idPrefix, const std::string& title) {
  std::string svg = svgFile;
  const size_t start = svg.find("<svg");
  if (start == std::string::npos) return "";
  svg.erase(0, start);
  // Several charts on one page: each chart's ids (gnuplot names them alike) get a prefix.
  std::string out;
  out.reserve(svg.size() + 4096);
  static const char* const kMarks[] = {"id='", "id=\"", "href='#", "href=\"#", "url(#"};
  for (size_t i = 0; i < svg.size();) {
    bool marked = false;
    for (const char* mark : kMarks) {
      const size_t len = std::char_traits<char>::length(mark);
      if (svg.compare(i, len, mark) == 0) {
        out.append(mark, len);
        out += idPrefix;
        i += len;
        marked = true;
        break;
      }
    }
    if (!marked) out += svg[i++];
  }
  // The chart's own title instead of the program's name, for screen readers and tooltips.
  const std::string gnuplotTitle = "<title>Gnuplot</title>";
  const size_t t = out.find(gnuplotTitle);
  if (t != std::string::npos) {
    std::string escaped;
    for (char ch : title) {
      if (ch == '<') {
        escaped += "&lt;";
      } else if (ch == '&') {
        escaped += "&amp;";
      } else {
        escaped += ch;
      }
    }
    out.replace(t, gnuplotTitle.size(), "<title>" + escaped + "</title>");
  }
  return out;
}

bool BalanceCharts::Draw(const BalanceRun& run, const BalanceSummary& summary, const std::string& scratchDir,
                         std::vector<BalanceChart>& charts, std::string& error) {
  const fs::path dir(scratchDir);
  std::error_code ec;
  fs::create_directories(dir, ec);
  const std::vector<BalanceSeries> series = BalanceSeries::Of(run);
  const LevelAxis axis = LevelsOf(summary);
  const std::vector<std::string> items = UnlockableItems(run, summary);
  const int L = run.settings.levels;
  const int price = run.settings.casualUnlockPrice;
  charts.clear();
  std::vector<std::string> scripts;
  auto chart = [&](const std::string& id, const std::string& heading, const std::string& caption, int height) {
    charts.push_back(BalanceChart{id, heading, caption, ""});
    return ChartScript(dir, id, height);
  };

  {
    ChartScript c = chart("win-rate", "How hard is each level?",
                          "Wins per attempt at each level number. A lost level is replayed under the same number, "
                          "so a low point is where players get stuck. Where only a few players got (summary.csv "
                          "counts them), a point is shaky.",
                          440);
    c.s() << "set title 'Win rate per level (the difficulty curve)' font ',16'\n"
          << "set ylabel 'Wins per attempt (%)'\nset yrange [-4:104]\nset ytics 0,20,100\n";
    SetLevelAxis(c, axis);
    LevelLines(c, series, summary, [](const LevelSummary& s) { return 100.0 * s.winRate; });
    c.Save();
    scripts.push_back(c.File());
  }
  {
    ChartScript c = chart("wins-without-revive", "How often is a level won without the revive?",
                          "Attempts won at the first judgement, before any revive, per level. The grey boxes are the "
                          "novice's targets for the bands of levels 1\xE2\x80\x93"
                          "3, 4\xE2\x80\x93"
                          "10, "
                          "11\xE2\x80\x93"
                          "30 and 31\xE2\x80\x93"
                          "60. With --ads-fill 0 no player can watch "
                          "the revive's video.",
                          440);
    c.s() << "set title 'Wins without the revive per level' font ',16'\n"
          << "set ylabel 'Won without the revive (%)'\nset yrange [-4:104]\nset ytics 0,20,100\n";
    for (const BandTarget& t : BalanceTargets::NoviceBands())
      if (t.first <= axis.max) TargetBox(c, t.first, std::min(t.last, axis.max), 100 * t.low, 100 * t.high);
    SetLevelAxis(c, axis);
    LevelLines(c, series, summary, [](const LevelSummary& s) { return 100.0 * s.winRateWithoutRevive; });
    c.Save();
    scripts.push_back(c.File());
  }
  {
    ChartScript c = chart("first-loss", "How far do players get before their first loss?",
                          "The share of players who reach each level without a loss yet: a loss is an attempt not "
                          "won without the revive. Where a line crosses the dotted 50 % is about the median level "
                          "of the first loss; the novice's should come at level " +
                              std::to_string(BalanceTargets::kFirstLossLevel) + " or later (the dotted upright).",
                          420);
    c.s() << "set title 'Players without a loss yet' font ',16'\n"
          << "set ylabel 'Players (%)'\nset yrange [-4:104]\nset ytics 0,20,100\n";
    TargetLine(c, 50, "half the players");
    if (axis.max >= BalanceTargets::kFirstLossLevel)
      c.s() << "set arrow from first " << BalanceTargets::kFirstLossLevel << ", graph 0 to first "
            << BalanceTargets::kFirstLossLevel << ", graph 1 nohead dt 3 lw 1.5 lc rgb '#555555' back\n";
    SetLevelAxis(c, axis);
    LevelLines(c, series, summary, [&summary](const LevelSummary& s) {
      const BotTotals* t = summary.Totals(s.content, s.bot);
      return t && t->players > 0 ? 100.0 * s.playersUnbeaten / t->players : kNoFigure;
    });
    c.Save();
    scripts.push_back(c.File());
  }
  {
    ChartScript c = chart("revived-wins", "How many wins does the revive save?",
                          "Of the wins at each level, the share that needed the revive: the customer turned the "
                          "stack down, and the revive's video removed the wrong pieces. The dotted line is the "
                          "novice's target, " +
                              BalanceCsv::Number(100 * BalanceTargets::kRevivedShare, 0) + " % or fewer.",
                          420);
    c.s() << "set title 'Wins that needed the revive' font ',16'\n"
          << "set ylabel 'Share of the wins (%)'\nset yrange [-4:104]\nset ytics 0,20,100\n";
    TargetLine(c, 100 * BalanceTargets::kRevivedShare, "target for the novice");
    SetLevelAxis(c, axis);
    LevelLines(c, series, summary, [](const LevelSummary& s) { return 100.0 * s.revivedShareOfWins; });
    c.Save();
    scripts.push_back(c.File());
  }
  {
    ChartScript c = chart("coins-held", "How many coins do players hold?",
                          std::string("Coins held when a player leaves each level, before any shop visit: the line "
                                      "is the median player, the band the middle half of the players.") +
                              (price > 0 ? " The dotted line is the price of a casual unlock in the shop." : ""),
                          440);
    c.s() << "set title 'Coins held over the levels' font ',16'\nset ylabel 'Coins held'\n";
    // The price stays in sight even while every balance is below it.
    c.s() << "set yrange [0:" << (price > 0 ? std::to_string(price * 6 / 5) + "<*" : std::string("*")) << "]\n";
    if (price > 0) {
      c.s() << "set arrow from graph 0, first " << price << " to graph 1, first " << price
            << " nohead dt 3 lw 1.5 lc rgb '#555555' front\n"
            << "set label " << Quoted("casual unlock: " + std::to_string(price) + " coins") << " at graph 0.01, first "
            << price << " offset 0,0.7 font ',11' tc rgb '#555555' front\n";
    }
    SetLevelAxis(c, axis);
    LevelBands(
        c, series, summary, [](const LevelSummary& s) { return s.coins; }, 1.0);
    c.Save();
    scripts.push_back(c.File());
  }
  {
    ChartScript c = chart("coins-per-minute", "How fast do coins come?",
                          "Coins earned per minute of play at each level: the level's pay (with its multiplier) and "
                          "the shop's coin rewards after it, over all the time spent there, adverts included.",
                          420);
    c.s() << "set title 'Coins earned per minute of play' font ',16'\nset ylabel 'Coins per minute'\n"
          << "set yrange [0:*]\n";
    SetLevelAxis(c, axis);
    LevelLines(c, series, summary, [](const LevelSummary& s) { return s.coinsPerMinute; });
    c.Save();
    scripts.push_back(c.File());
  }
  {
    const int height = std::max(320, 130 + static_cast<int>(items.size()) * (series.size() > 2 ? 34 : 26));
    ChartScript c = chart("unlocks", "When does each item unlock?",
                          "For every item a new player does not own: the level at which the median player unlocked "
                          "it (the point) and the middle half of those who did (the bar), by the unlock progress or "
                          "in the shop. A share names the players who unlocked it at all within " +
                              std::to_string(L) + " levels; an item without a point was unlocked by none.",
                          height);
    c.s() << "set title 'Unlock timeline' font ',16'\n";
    UnlockTimeline(c, run, series, summary, axis, items);
    c.Save();
    scripts.push_back(c.File());
  }
  {
    ChartScript c = chart("attempts", "How often is each level tried?",
                          "Attempts per player at each level: 1 means every player won it at the first try.", 400);
    c.s() << "set title 'Attempts per player at each level' font ',16'\nset ylabel 'Attempts per player'\n"
          << "set yrange [0:*]\n";
    SetLevelAxis(c, axis);
    LevelLines(c, series, summary, [](const LevelSummary& s) { return s.attemptsPerPlayer; });
    c.Save();
    scripts.push_back(c.File());
  }
  {
    ChartScript c = chart("minutes", "How long does each level take?",
                          "Minutes a player spends at each level, every attempt and shop visit after it, adverts "
                          "included: the line is the median player, the band the middle half.",
                          420);
    c.s() << "set title 'Minutes of play per level' font ',16'\nset ylabel 'Minutes per player'\n"
          << "set yrange [0:*]\n";
    SetLevelAxis(c, axis);
    LevelBands(
        c, series, summary, [](const LevelSummary& s) { return s.seconds; }, 1.0 / 60.0);
    c.Save();
    scripts.push_back(c.File());
  }
  {
    ChartScript c = chart("steering", "How long is a run?",
                          "Seconds from the Go press to the finish line at each level: the line is the median "
                          "attempt, the band the middle half. Targets: " +
                              BalanceCsv::Number(BalanceTargets::kSteeringEarly, 0) + " s or more by level " +
                              std::to_string(BalanceTargets::kSteeringLevel) + " (the dotted line), growing to " +
                              BalanceCsv::Number(BalanceTargets::kSteeringLateLow, 0) + "\xE2\x80\x93" +
                              BalanceCsv::Number(BalanceTargets::kSteeringLateHigh, 0) + " s (the grey band).",
                          420);
    c.s() << "set title 'Seconds of steering per level' font ',16'\nset ylabel 'Seconds from Go to the finish'\n"
          << "set yrange [0:" << Num(BalanceTargets::kSteeringLateHigh + 5) << "<*]\n";
    TargetLine(c, BalanceTargets::kSteeringEarly, "by level " + std::to_string(BalanceTargets::kSteeringLevel));
    c.s() << "set object rect from graph 0, first " << Num(BalanceTargets::kSteeringLateLow) << " to graph 1, first "
          << Num(BalanceTargets::kSteeringLateHigh) << " fc rgb '#9a9a9a' fs transparent solid 0.18 noborder behind\n";
    SetLevelAxis(c, axis);
    LevelBands(
        c, series, summary, [](const LevelSummary& s) { return s.steering; }, 1.0);
    c.Save();
    scripts.push_back(c.File());
  }
  {
    ChartScript c = chart("adverts", "How many adverts does a player see?",
                          "Full-screen adverts seen per ten minutes of play over the whole run, by kind: between "
                          "levels, and the rewarded videos a player chose to watch.",
                          420);
    c.s() << "set title 'Adverts per 10 minutes of play, by kind' font ',16'\n";
    AdvertBars(c, series, summary);
    c.Save();
    scripts.push_back(c.File());
  }
  {
    ChartScript c = chart("fullscreen-adverts", "How many full-screen adverts come per level?",
                          "Interstitials and rewarded videos per finished level (a shop visit's count with the level "
                          "before it). The dotted line is the target: " +
                              BalanceCsv::Number(BalanceTargets::kAdvertsPerLevel) + " or fewer.",
                          400);
    c.s() << "set title 'Full-screen adverts per level' font ',16'\nset ylabel 'Adverts per finished level'\n"
          << "set yrange [-0.04:" << Num(BalanceTargets::kAdvertsPerLevel + 0.2) << "<*]\n";
    TargetLine(c, BalanceTargets::kAdvertsPerLevel, "target");
    SetLevelAxis(c, axis);
    LevelLines(c, series, summary, [](const LevelSummary& s) { return s.advertsPerAttempt; });
    c.Save();
    scripts.push_back(c.File());
  }
  {
    ChartScript c = chart("interstitial-gaps", "How far apart do interstitials come?",
                          "Seconds of play (adverts included) from the start of one interstitial to the start of the "
                          "next for the same player, by the level the later one opened: the points are the shortest "
                          "gap, the line the median. The dotted line is the target for the shortest, " +
                              BalanceCsv::Number(BalanceTargets::kInterstitialGap, 0) +
                              " s or more. The key figures give each bot's first interstitial.",
                          420);
    c.s() << "set title 'Gaps between interstitials' font ',16'\nset ylabel 'Seconds of play'\n"
          << "set yrange [0:" << Num(BalanceTargets::kInterstitialGap * 4 / 3) << "<*]\n";
    TargetLine(c, BalanceTargets::kInterstitialGap, "shortest gap wanted");
    SetLevelAxis(c, axis);
    GapLines(c, series, summary);
    c.Save();
    scripts.push_back(c.File());
  }

  SpawnRequest request;
  request.argv = {"gnuplot"};
  request.argv.insert(request.argv.end(), scripts.begin(), scripts.end());
  request.cwd = dir.string();
  request.stderrPath = (dir / "gnuplot.log").string();
  Spawned spawned;
  if (!Subprocess::Spawn(request, spawned, error)) {
    error += " (the charts are drawn with gnuplot: scripts/install-deps.sh installs it)";
    return false;
  }
  const int status = Subprocess::Wait(spawned.pid);
  if (status != 0) {
    std::string log = ReadAll(dir / "gnuplot.log");
    if (log.size() > 2000) log = log.substr(log.size() - 2000);
    error = "gnuplot failed (" + Subprocess::DescribeStatus(status) + "): " + log;
    return false;
  }
  for (BalanceChart& c : charts) {
    c.svg = Inline(ReadAll(dir / (c.id + ".svg")), "c-" + c.id + "-", c.heading);
    if (c.svg.empty()) {
      error = "gnuplot wrote no chart " + c.id + ".svg";
      return false;
    }
  }
  return true;
}

}  // namespace sundae
