/*
 * Turns a balance run and its summary into a page's worth of SVG charts. A list of chart
 * descriptions is built first, each with its texts and a closure that writes its gnuplot script;
 * drawing then runs these closures in list order, starts one gnuplot process for the scripts,
 * waits for it, and reads each SVG back by its chart's id. The closures keep copies of the series
 * and the axis but only a reference to the summary, so they must run while the caller's summary is
 * alive. A chart with nothing to draw still produces a script, because a missing SVG makes the
 * drawing fail.
 */
#include "balance/BalanceCharts.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "balance/BalanceCsv.h"
#include "balance/BalanceRun.h"
#include "balance/BalanceSeries.h"
#include "balance/BalanceSummary.h"
#include "balance/BalanceTargets.h"
#include "balance/ChartScript.h"
#include "balance/Subprocess.h"

namespace sundae {

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, not an error. Draw counts on this: an absent
// SVG ends as empty text from Inline and is reported there.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The gaps between interstitials per level: the shortest as points, the median as a line.
void GapLines(ChartScript& c, const std::vector<BalanceSeries>& series, const BalanceSummary& summary) {
  std::vector<std::string> plots;
  // The series' index names its data block, so names stay distinct even when a series before it
  // had no rows and was skipped.
  for (size_t i = 0; i < series.size(); ++i) {
    std::string rows;
    for (const LevelSummary& s : summary.levels)
      if (s.content == series[i].content && s.bot == series[i].bot && s.interstitialGaps > 0)
        rows += ChartNumber(s.level) + " " + ChartNumber(s.interstitialGapMin) + " " +
                ChartNumber(s.interstitialGapMedian) + "\n";
    // A bot whose players never saw two interstitials has no gap at any level, so it gets neither
    // points nor a legend entry.
    if (rows.empty()) continue;
    const std::string data = c.Data(std::to_string(i), rows);
    // Both plots read the same block: column 2 is the shortest gap and column 3 the median. A
    // dashed series gets open circles (6) and the others filled ones (7), so that the points can
    // be told apart as the lines are.
    plots.push_back(data + " using 1:2 with points lc rgb '" + series[i].colour + "' pt " +
                    (series[i].dashed ? "6" : "7") + " ps 0.8 title " +
                    BalanceCharts::Quoted(series[i].label + ": shortest"));
    plots.push_back(data + " using 1:3 with lines " + ChartLineStyle(series[i]) + " title " +
                    BalanceCharts::Quoted(series[i].label + ": median"));
  }
  // gnuplot rejects a plot command without anything to plot, so the empty case takes its own path.
  if (plots.empty()) {
    EmptyPlot(c, "No player saw two interstitials");
    return;
  }
  Plot(c, plots);
}

// The unlock timeline: one row per catalog item a new player does not own yet, the median
// level as a point and the middle half of the players who unlocked it as a bar.
void UnlockTimeline(ChartScript& c, const std::vector<BalanceSeries>& series, const BalanceSummary& summary,
                    const LevelAxis& axis, const std::vector<std::string>& items) {
  // Rows count down from the top: item i sits at height n - i. With 3 items the first is at 3 and
  // the last at 1, and the range 0.3 to 3.7 leaves room for the offsets of the series around each
  // row.
  const int n = static_cast<int>(items.size());
  c.s() << "set xlabel 'Level at which the item was unlocked'\nset xrange [0.5:" << axis.max + 0.5 << "]\nset xtics "
        << ChartTicStep(axis.max) << "\nset format x '%.0f'\nset yrange [0.3:" << n + 0.7 << "]\nset grid xtics\n";
  c.s() << "set ytics scale 0 font ',11' (";
  for (int i = 0; i < n; ++i) c.s() << (i ? ", " : "") << BalanceCharts::Quoted(items[i]) << " " << n - i;
  c.s() << ")\n";
  std::vector<std::string> plots;
  // The series share a row without covering each other. Two series give a spread of 0.5 and
  // offsets of +0.25 and -0.25; three give 0.25 and offsets of +0.25, 0 and -0.25. The test on the
  // size also keeps a single series from dividing by zero.
  const double spread = series.size() > 1 ? 0.5 / (series.size() - 1) : 0;
  for (size_t si = 0; si < series.size(); ++si) {
    std::string rows;
    for (const UnlockSummary& u : summary.unlocks) {
      // An item that none of this bot's players unlocked has no median to place, so its row stays
      // without a point for this series.
      if (u.content != series[si].content || u.bot != series[si].bot || u.unlockedBy == 0) continue;
      const auto at = std::find(items.begin(), items.end(), u.item);
      // UnlockableItems lists each item unlocked by somebody unless it was owned at the start, so
      // what drops out here are the owned ones, which have no row.
      if (at == items.end()) continue;
      const double y = n - (at - items.begin()) + 0.25 - spread * si;
      // Rounded to whole per cents, so 199 of 200 players is 99.5, becomes 100 and gets no label.
      // The lower limit of 1 keeps a row without players from dividing by zero.
      const int share = static_cast<int>(std::lround(100.0 * u.unlockedBy / std::max(1, u.players)));
      // The column order is what the plots below rely on: median, height, lower and upper
      // quartile, label. The xerrorbars style reads the first four as x, y, low end and high end.
      rows += ChartNumber(u.level.median) + " " + ChartNumber(y) + " " + ChartNumber(u.level.p25) + " " +
              ChartNumber(u.level.p75) + " " +
              ChartDataText(share < 100 ? std::to_string(share) + "% of players" : "") + "\n";
    }
    if (rows.empty()) continue;
    const std::string data = c.Data(std::to_string(si), rows);
    plots.push_back(data + " using 1:2:3:4 with xerrorbars " + ChartLineStyle(series[si]) + " title " +
                    BalanceCharts::Quoted(series[si].label + ": median level, bar: middle half"));
    // The label starts 0.4 of a level to the right of the bar's upper end (column 4), so it does
    // not sit on the bar.
    plots.push_back(data + " using ($4+0.4):2:5 with labels left font ',10' tc rgb '" + series[si].colour +
                    "' notitle");
  }
  if (plots.empty()) {
    EmptyPlot(c, "No item was unlocked");
    return;
  }
  Plot(c, plots);
}

// Adverts per ten minutes of play over the whole run, one group of bars per kind.
void AdvertBars(ChartScript& c, const std::vector<BalanceSeries>& series, const BalanceSummary& summary) {
  // Works on a copy because the empty name is added as a marker for the total. It goes last, which
  // makes the total the rightmost group.
  std::vector<std::string> kinds = summary.advertKinds;
  kinds.push_back("");  // every kind together
  std::string rows;
  for (const std::string& kind : kinds) {
    rows += ChartDataText(kind.empty() ? "All adverts" : BalanceCharts::AdvertKindName(kind));
    for (const BalanceSeries& s : series) {
      const BotTotals* t = summary.Totals(s.content, s.bot);
      double seen = 0;
      if (t) {
        // A kind this bot never saw has no entry in the map and counts as 0. The empty marker
        // takes the total instead of the lookup's result.
        auto it = t->advertsByKind.find(kind);
        seen = kind.empty() ? t->advertsTotal : (it == t->advertsByKind.end() ? 0 : it->second);
      }
      // Scaled from seconds to ten minutes: 6 adverts in 1800 seconds give 6 * 600 / 1800 = 2. A
      // bot without totals or play time writes 0 instead of nothing, since a missing number would
      // shift the columns of the series after it.
      rows += " " + ChartNumber(t && t->seconds > 0 ? seen * 600.0 / t->seconds : 0);
    }
    rows += "\n";
  }
  const std::string data = c.Data("kinds", rows);
  // The upper end 1<* lets gnuplot scale the axis but never below 1, so a run with few or no
  // adverts still has a readable axis.
  c.s() << "set style data histogram\nset style histogram cluster gap 1\nset boxwidth 0.9\n"
        << "set xtics scale 0 font ',11'\nset yrange [0:1<*]\nset ylabel 'Adverts per 10 minutes of play'\n";
  std::vector<std::string> plots;
  for (size_t i = 0; i < series.size(); ++i) {
    // Column 1 holds the group's name, so series i is in column i + 2. Only the first plot names
    // the data and sets the group labels from column 1; the later ones use '' to read the same
    // data again.
    plots.push_back((i ? std::string("''") : data) + " using " + std::to_string(i + 2) + (i ? "" : ":xtic(1)") +
                    " title " + BalanceCharts::Quoted(series[i].label) + " lc rgb '" + series[i].colour + "' fs " +
                    (series[i].dashed ? "pattern 4 border" : "solid 0.85 border") + " lc rgb '" + series[i].colour +
                    "'");
  }
  Plot(c, plots);
}

// The items a new player can still unlock, in catalog order (the first folder's, then items
// only the comparison folder has, then items seen unlocked that no catalog lists).
std::vector<std::string> UnlockableItems(const BalanceRun& run, const BalanceSummary& summary) {
  std::vector<std::string> items;
  // The linear search both removes duplicates and keeps the order of first sight, which becomes
  // the order of the timeline's rows from top to bottom. A sorted set would lose that order.
  auto add = [&items](const std::string& name) {
    if (std::find(items.begin(), items.end(), name) == items.end()) items.push_back(name);
  };
  for (const BalanceContent& content : run.contents)
    for (const CatalogItem& item : content.catalog)
      if (!item.ownedAtStart) add(item.name);
  // Catches items missing from the catalogs. The unlockedBy test keeps out those nobody unlocked,
  // which would only add an empty row.
  for (const UnlockSummary& u : summary.unlocks)
    if (!u.ownedAtStart && u.unlockedBy > 0) add(u.item);
  return items;
}

// A chart of the report: what it answers and how to read it, and how it is drawn.
struct ChartDescription {
  // Names the chart's SVG in the scratch folder and becomes part of the prefix of its element ids,
  // so two charts must not share one: both would read the same SVG back.
  std::string id;
  std::string heading;
  std::string caption;
  int height = 420;
  // Writes the settings, data and plot command into the script it is given. It refers to the
  // summary that was passed to Charts, so it must not be called after that summary is gone.
  std::function<void(ChartScript&)> draw;
};

// Title, axis label and range of a chart over the levels, in gnuplot's words.
std::string Frame(const std::string& title, const std::string& ylabel, const std::string& yrange) {
  // The two texts are quoted here, but the range goes in as it is, so a caller may add further
  // commands after it, as kPercentAxis does with its ytics.
  return "set title " + BalanceCharts::Quoted(title) + " font ',16'\nset ylabel " + BalanceCharts::Quoted(ylabel) +
         "\nset yrange " + yrange + "\n";
}
// The range goes 4 beyond both ends so that points at 0 and 100 are not cut by the frame. The line
// break starts a second command, which fixes the ticks at round values inside 0 to 100.
const char* const kPercentAxis = "[-4:104]\nset ytics 0,20,100";

// The report's charts, in the page's order.
std::vector<ChartDescription> Charts(const BalanceRun& run, const BalanceSummary& summary) {
  using T = BalanceTargets;
  // Series and axis are worked out once and copied into the closures, so a bot keeps its colour
  // and dash, and the level axis its extent, from chart to chart.
  const std::vector<BalanceSeries> series = BalanceSeries::Of(run);
  const LevelAxis axis = LevelAxis::Of(summary);
  const std::vector<std::string> items = UnlockableItems(run, summary);
  // A price of 0 or less means there is none to show: the coins chart then drops the dotted line,
  // the sentence about it in the caption and the axis limit made for it.
  const int price = run.settings.casualUnlockPrice;
  // One line per series over the levels, after the chart's frame and its targets.
  auto lines = [series, axis, &summary](std::string frame, std::function<double(const LevelSummary&)> value,
                                        std::function<void(ChartScript&)> targets = nullptr) {
    // Copies its captures because it outlives this function's locals. The plotting call comes
    // last: gnuplot's settings, and the targets among them, only affect plots that follow. Charts
    // without targets pass an empty function, hence the test.
    return [=, &summary](ChartScript& c) {
      c.s() << frame;
      if (targets) targets(c);
      axis.Set(c);
      LevelLines(c, series, summary, value);
    };
  };
  auto bands = [series, axis, &summary](std::string frame, std::function<Quartiles(const LevelSummary&)> quartiles,
                                        double scale, std::function<void(ChartScript&)> targets = nullptr) {
    // The same order as in the line charts, with three quartiles per level instead of one value.
    // The scale converts the summary's unit for display: the minutes chart passes 1/60 because its
    // quartiles are in seconds.
    return [=, &summary](ChartScript& c) {
      c.s() << frame;
      if (targets) targets(c);
      axis.Set(c);
      LevelBands(c, series, summary, quartiles, scale);
    };
  };
  const std::string dash = "\xE2\x80\x93";
  return {
      {"win-rate", "How hard is each level?",
       "Wins per attempt at each level number. A lost level is replayed under the same number, so a low point is "
       "where players get stuck. Where only a few players got (summary.csv counts them), a point is shaky.",
       440,
       lines("set title 'Win rate per level (the difficulty curve)' font ',16'\n"
             "set ylabel 'Wins per attempt (%)'\nset yrange [-4:104]\nset ytics 0,20,100\n",
             [](const LevelSummary& s) { return 100.0 * s.winRate; })},
      {"wins-without-revive", "How often is a level won without the revive?",
       "Attempts won at the first judgement, before any revive, per level. The grey boxes are the novice's targets "
       "for the bands of levels 1" +
           dash + "3, 4" + dash + "10, 11" + dash + "30 and 31" + dash +
           "60. With --ads-fill 0 no player can watch the revive's video.",
       440,
       lines(
           Frame("Wins without the revive per level", "Won without the revive (%)", kPercentAxis),
           [](const LevelSummary& s) { return 100.0 * s.winRateWithoutRevive; },
           [axis](ChartScript& c) {
             // A band starting beyond the last level is left out and one running past it is cut.
             // On an axis ending at level 20, a band of 11 to 30 is drawn from 11 to 20. The
             // targets are fractions, hence the factor 100.
             for (const BandTarget& t : T::NoviceBands())
               if (t.first <= axis.max) TargetBox(c, t.first, std::min(t.last, axis.max), 100 * t.low, 100 * t.high);
           })},
      {"first-loss", "How far do players get before their first loss?",
       "The share of players who reach each level without a loss yet: a loss is an attempt not won without the "
       "revive. Where a line crosses the dotted 50 % is about the median level of the first loss; the novice's "
       "should come at level " +
           std::to_string(T::kFirstLossLevel) + " or later (the dotted upright).",
       420,
       lines(
           Frame("Players without a loss yet", "Players (%)", kPercentAxis),
           [&summary](const LevelSummary& s) {
             // Divides by the bot's players in the whole run, not by those who reached the level:
             // 30 unbeaten of 40 give 75. Without players it returns kNoFigure, as a 0 would read
             // as everybody having lost.
             const BotTotals* t = summary.Totals(s.content, s.bot);
             return t && t->players > 0 ? 100.0 * s.playersUnbeaten / t->players : kNoFigure;
           },
           [axis](ChartScript& c) {
             TargetLine(c, 50, "half the players");
             // Drawn only when the axis reaches that level; on a short run the upright would lie
             // outside the chart.
             if (axis.max >= T::kFirstLossLevel) TargetUpright(c, T::kFirstLossLevel);
           })},
      {"revived-wins", "How many wins does the revive save?",
       "Of the wins at each level, the share that needed the revive: the customer turned the stack down, and the "
       "revive's video removed the wrong pieces. The dotted line is the novice's target, " +
           BalanceCsv::Number(100 * T::kRevivedShare, 0) + " % or fewer.",
       420,
       lines(
           Frame("Wins that needed the revive", "Share of the wins (%)", kPercentAxis),
           [](const LevelSummary& s) { return 100.0 * s.revivedShareOfWins; },
           [](ChartScript& c) { TargetLine(c, 100 * T::kRevivedShare, "target for the novice"); })},
      {"coins-held", "How many coins do players hold?",
       std::string("Coins held when a player leaves each level, before any shop visit: the line is the median "
                   "player, the band the middle half of the players.") +
           (price > 0 ? " The dotted line is the price of a casual unlock in the shop." : ""),
       440,
       // The price stays in sight even while every balance is below it.
       bands(
           "set title 'Coins held over the levels' font ',16'\nset ylabel 'Coins held'\nset yrange [0:" +
               (price > 0 ? std::to_string(price * 6 / 5) + "<*" : std::string("*")) + "]\n",
           [](const LevelSummary& s) { return s.coins; }, 1.0,
           [price](ChartScript& c) {
             // For a price of 500 the axis goes up to at least 500 * 6 / 5 = 600, which leaves
             // space for this label above the line.
             if (price > 0) TargetLine(c, price, "casual unlock: " + std::to_string(price) + " coins", true);
           })},
      {"coins-per-minute", "How fast do coins come?",
       "Coins earned per minute of play at each level: the level's pay (with its multiplier) and the shop's coin "
       "rewards after it, over all the time spent there, adverts included.",
       420,
       lines(Frame("Coins earned per minute of play", "Coins per minute", "[0:*]"),
             [](const LevelSummary& s) { return s.coinsPerMinute; })},
      {"unlocks", "When does each item unlock?",
       "For every item a new player does not own: the level at which the median player unlocked it (the point) and "
       "the middle half of those who did (the bar), by the unlock progress or in the shop. A share names the players "
       "who unlocked it at all within " +
           std::to_string(run.settings.levels) + " levels; an item without a point was unlocked by none.",
       std::max(320, 130 + static_cast<int>(items.size()) * (series.size() > 2 ? 34 : 26)),
       [series, axis, items, &summary](ChartScript& c) {
         // The chart's height follows its rows: 20 items with two series take 130 + 20 * 26 = 650,
         // and more than two series get 34 a row. Short lists stay at 320.
         c.s() << "set title 'Unlock timeline' font ',16'\n";
         UnlockTimeline(c, series, summary, axis, items);
       }},
      {"attempts", "How often is each level tried?",
       "Attempts per player at each level: 1 means every player won it at the first try.", 400,
       lines(Frame("Attempts per player at each level", "Attempts per player", "[0:*]"),
             [](const LevelSummary& s) { return s.attemptsPerPlayer; })},
      {"minutes", "How long does each level take?",
       "Minutes a player spends at each level, every attempt and shop visit after it, adverts included: the line is "
       "the median player, the band the middle half.",
       420,
       bands(
           Frame("Minutes of play per level", "Minutes per player", "[0:*]"),
           [](const LevelSummary& s) { return s.seconds; }, 1.0 / 60.0)},
      {"steering", "How long is a run?",
       "Seconds from the Go press to the finish line at each level: the line is the median attempt, the band the "
       "middle half. Targets: " +
           BalanceCsv::Number(T::kSteeringEarly, 0) + " s or more by level " + std::to_string(T::kSteeringLevel) +
           " (the dotted line), growing to " + BalanceCsv::Number(T::kSteeringLateLow, 0) + dash +
           BalanceCsv::Number(T::kSteeringLateHigh, 0) + " s (the grey band).",
       420,
       bands(
           Frame("Seconds of steering per level", "Seconds from Go to the finish",
                 "[0:" + ChartNumber(T::kSteeringLateHigh + 5) + "<*]"),
           [](const LevelSummary& s) { return s.steering; }, 1.0,
           [](ChartScript& c) {
             // The axis always reaches 5 seconds past the band's upper edge, so both targets stay
             // in view when the runs are much shorter than wanted.
             TargetLine(c, T::kSteeringEarly, "by level " + std::to_string(T::kSteeringLevel));
             TargetBand(c, T::kSteeringLateLow, T::kSteeringLateHigh);
           })},
      {"adverts", "How many adverts does a player see?",
       "Full-screen adverts seen per ten minutes of play over the whole run, by kind: between levels, and the "
       "rewarded videos a player chose to watch.",
       420,
       [series, &summary](ChartScript& c) {
         c.s() << "set title 'Adverts per 10 minutes of play, by kind' font ',16'\n";
         AdvertBars(c, series, summary);
       }},
      {"fullscreen-adverts", "How many full-screen adverts come per level?",
       "Interstitials and rewarded videos per finished level (a shop visit's count with the level before it). The "
       "dotted line is the target: " +
           BalanceCsv::Number(T::kAdvertsPerLevel) + " or fewer.",
       400,
       lines(
           Frame("Full-screen adverts per level", "Adverts per finished level",
                 "[-0.04:" + ChartNumber(T::kAdvertsPerLevel + 0.2) + "<*]"),
           [](const LevelSummary& s) { return s.advertsPerAttempt; },
           [](ChartScript& c) { TargetLine(c, T::kAdvertsPerLevel, "target"); })},
      {"interstitial-gaps", "How far apart do interstitials come?",
       "Seconds of play (adverts included) from the start of one interstitial to the start of the next for the same "
       "player, by the level the later one opened: the points are the shortest gap, the line the median. The dotted "
       "line is the target for the shortest, " +
           BalanceCsv::Number(T::kInterstitialGap, 0) +
           " s or more. The key figures give each bot's first interstitial.",
       420,
       [series, axis, &summary](ChartScript& c) {
         // Sets up its own frame because each series needs two plots here, points and a line,
         // while the shared helper draws one value per level. The axis reaches at least a third
         // above the target gap.
         c.s() << Frame("Gaps between interstitials", "Seconds of play",
                        "[0:" + ChartNumber(T::kInterstitialGap * 4 / 3) + "<*]");
         TargetLine(c, T::kInterstitialGap, "shortest gap wanted");
         axis.Set(c);
         GapLines(c, series, summary);
       }},
  };
}

}  // namespace

// Inside single quotes gnuplot has one special character, the quote itself, written twice: Bob's
// becomes 'Bob''s'. The loop reads unsigned chars on purpose: as signed ones, the bytes of UTF-8
// letters would be negative, fall below 0x20 and be dropped.
std::string BalanceCharts::Quoted(const std::string& text) {
  std::string out = "'";
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) continue;
    if (c == '\'') out += '\'';
    out += static_cast<char>(c);
  }
  return out + "'";
}

// A kind missing from the table keeps its raw name and is taken for a video. The empty name, which
// stands for the total in AdvertBars, must be handled by the caller, or it would come out as a
// bare suffix.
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
  // Drops what precedes the element, such as the XML declaration, which may not stand in the
  // middle of a page. Text without an SVG element returns empty, and Draw reports that as a chart
  // not written.
  const size_t start = svg.find("<svg");
  if (start == std::string::npos) return "";
  svg.erase(0, start);
  // Several charts on one page: each chart's ids (gnuplot names them alike) get a prefix.
  std::string out;
  out.reserve(svg.size() + 4096);
  // Definitions and references must be changed together, or a reference would point at nothing.
  // With the prefix c-unlocks-, id="a" becomes id="c-unlocks-a" and url(#a) becomes
  // url(#c-unlocks-a). The href marks include the #, so links to other documents stay as they are.
  static const char* const kMarks[] = {"id='", "id=\"", "href='#", "href=\"#", "url(#"};
  for (size_t i = 0; i < svg.size();) {
    bool marked = false;
    for (const char* mark : kMarks) {
      const size_t len = std::char_traits<char>::length(mark);
      // Near the end of the text compare looks at the characters that are left, so a mark cut
      // short there simply does not match.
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
  // If gnuplot wrote no such title element the SVG is kept without a change.
  const size_t t = out.find(gnuplotTitle);
  if (t != std::string::npos) {
    std::string escaped;
    // Escaped in one pass over the source, so the & of a fresh &lt; is not escaped again. Element
    // text needs no more than these two; quotes and > may stand.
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
  // Whatever the caller's list held is dropped, even if drawing fails later. After a failure it
  // may hold charts whose svg is still empty, so it should be used only when the result is true.
  charts.clear();
  std::vector<std::string> scripts;
  for (const ChartDescription& d : Charts(run, summary)) {
    charts.push_back(BalanceChart{d.id, d.heading, d.caption, ""});
    // The script is saved before its name is collected; gnuplot opens these files only after the
    // loop, when they are complete.
    ChartScript c(dir, d.id, d.height);
    d.draw(c);
    c.Save();
    scripts.push_back(c.File());
  }

  SpawnRequest request;
  request.argv = {"gnuplot"};
  request.argv.insert(request.argv.end(), scripts.begin(), scripts.end());
  request.cwd = dir.string();
  request.stderrPath = (dir / "gnuplot.log").string();
  Spawned spawned;
  // The message comes from Spawn and is extended, not replaced, so the system's reason for the
  // failure stays in front of the hint.
  if (!Subprocess::Spawn(request, spawned, error)) {
    error += " (the charts are drawn with gnuplot: scripts/install-deps.sh installs it)";
    return false;
  }
  // The SVGs are complete only once gnuplot has ended, so nothing is read back before this
  // returns.
  const int status = Subprocess::Wait(spawned.pid);
  if (status != 0) {
    std::string log = ReadAll(dir / "gnuplot.log");
    // Keeps the end of a long log, where the message that stopped gnuplot stands: of 5000 bytes,
    // the last 2000.
    if (log.size() > 2000) log = log.substr(log.size() - 2000);
    error = "gnuplot failed (" + Subprocess::DescribeStatus(status) + "): " + log;
    return false;
  }
  for (BalanceChart& c : charts) {
    // The prefix holds the chart's id, which keeps element ids apart between charts on one page.
    // The heading replaces gnuplot's title as the text for tooltips.
    c.svg = Inline(ReadAll(dir / (c.id + ".svg")), "c-" + c.id + "-", c.heading);
    if (c.svg.empty()) {
      error = "gnuplot wrote no chart " + c.id + ".svg";
      return false;
    }
  }
  return true;
}

}  // namespace sundae
