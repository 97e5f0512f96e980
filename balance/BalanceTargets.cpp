/*
 * Works out the key-figure table and prints it. Rules builds one Rule per row, pairing its texts
 * with a function that makes the cell for one series; Of runs every rule over every series and
 * then drops the verdicts of rows that this kind of run can't judge. Figures come from
 * BalanceSummary, and a missing one travels as kNoFigure until NumberCell turns it into a dash.
 * WriteText only lays out finished cells, so it must be given the series in the same order as Of
 * used.
 */
#include "balance/BalanceTargets.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <ostream>

#include "balance/BalanceCsv.h"
#include "balance/BalanceRun.h"
#include "balance/BalanceSeries.h"
#include "balance/BalanceSummary.h"

namespace sundae {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// A target range, both ends included (a share of exactly 90 % meets "≥ 90 %").
struct Range {
  double low = -kInf;
  double high = kInf;
  // The small slack at both ends absorbs rounding in shares that come from a division, so a value
  // meant to equal a bound isn't thrown out by its last bits. A NaN fails both comparisons, so
  // callers rule it out first.
  bool Holds(double v) const { return v >= low - 1e-9 && v <= high + 1e-9; }
};

using T = BalanceTargets;

// "≥ 90 %", "80–95 %"
std::string RangeText(const BandTarget& t) {
  const std::string low = BalanceCsv::Number(100 * t.low, 0);
  // A share can't exceed 1, so a top of 1 is no limit and only the lower bound is shown.
  if (t.high >= 1) return "\xE2\x89\xA5 " + low + " %";
  return low + "\xE2\x80\x93" + BalanceCsv::Number(100 * t.high, 0) + " %";
}

const LevelBand kLateBand{31, 60};

std::string Percent(double share) { return BalanceCsv::Number(100 * share, 1) + " %"; }
std::string Seconds(double s) { return BalanceCsv::Number(s, 1) + " s"; }
std::string Clock(double seconds) {
  // Rounding to whole seconds comes before the split into minutes: 179.6 becomes 180 and reads
  // "3:00", where rounding the seconds alone would give "2:60". Verdicts use the unrounded value.
  const long s = std::lround(seconds);
  const long sec = s % 60;
  return std::to_string(s / 60) + ":" + (sec < 10 ? "0" : "") + std::to_string(sec);
}
// The cast keeps the division from being done in integers. With nothing to divide by, the result
// is kNoFigure and not 0, because a 0 would be judged like a real share.
double Share(int part, int whole) { return whole > 0 ? static_cast<double>(part) / whole : kNoFigure; }

const char* const kNone = "\xE2\x80\x94";  // an em dash: nothing to show

// What a row needs to work out one cell.
struct Context {
  // Both are references, so a Context must not outlive the run and the summary it was made from.
  const BalanceRun& run;
  const BalanceSummary& summary;
};

TargetVerdict Judge(bool concerned, bool met) {
  if (!concerned) return TargetVerdict::NotJudged;
  return met ? TargetVerdict::Met : TargetVerdict::Missed;
}

// A cell for a figure that is a number (NaN: none), shown by `show` and judged for `bot`.
KeyFigureCell NumberCell(double value, const std::function<std::string(double)>& show, bool concerned,
                         const std::function<bool(double)>& met) {
  // This test has to come before `met`: comparisons with NaN are false, so a missing figure would
  // otherwise count as a missed target.
  if (!std::isfinite(value)) return {kNone, TargetVerdict::NotJudged};
  // `met` is called even for a bot the target doesn't concern, and Judge then discards its answer.
  return {show(value), Judge(concerned, met(value))};
}

// Which run a row's target is judged in: the figures "without the revive" in one where no
// advert fills (--ads-fill 0), so that no player can take the revive; the revive's and the
// adverts' own figures in one where adverts fill. In the other run the figure is shown, not
// judged: a "without the revive" share read from a run where half the players revive is not
// the share the target means.
enum class JudgedIn { AnyRun, RunWithoutAdverts, RunWithAdverts };

// One row of the table. `cell` is called later, once per series, so the functions stored here
// capture what they need by value. A rule that leaves out `judgedIn` is judged in every run.
struct Rule {
  std::string measure;
  std::string target;
  std::function<KeyFigureCell(const Context&, const BalanceSeries&)> cell;
  JudgedIn judgedIn = JudgedIn::AnyRun;
};

// A run with no fill rate set counts as one where adverts fill; only an explicit rate of 0 or less
// makes it a run without them.
bool WithoutAdverts(const BalanceRun& run) { return run.settings.adsFill && *run.settings.adsFill <= 0; }

bool JudgedHere(JudgedIn judgedIn, const BalanceRun& run) {
  switch (judgedIn) {
    case JudgedIn::RunWithoutAdverts:
      return WithoutAdverts(run);
    case JudgedIn::RunWithAdverts:
      // The exact opposite of the case above, so any given run judges one of the two kinds of row
      // and never both.
      return !WithoutAdverts(run);
    case JudgedIn::AnyRun:
      break;
  }
  return true;
}

// The target as shown: a row judged in one kind of run only says which.
std::string TargetText(const Rule& rule) {
  // The suffix depends on the rule and not on the run at hand, so the row's target reads the same
  // in both kinds of run.
  switch (rule.judgedIn) {
    case JudgedIn::RunWithoutAdverts:
      return rule.target + " (judged with --ads-fill 0)";
    case JudgedIn::RunWithAdverts:
      return rule.target + " (judged with adverts filling)";
    case JudgedIn::AnyRun:
      break;
  }
  return rule.target;
}

double BandShare(const Context& c, int content, const std::string& bot, const LevelBand& band) {
  // The lookup gives null when the summary has no such band for this bot and content; that becomes
  // kNoFigure.
  const BandSummary* b = c.summary.Band(content, bot, band);
  return b ? b->winRateWithoutRevive : kNoFigure;
}

Rule BandRule(const LevelBand& band) {
  const BandTarget* target = nullptr;
  // Bands are matched by their first level alone. A band the novice has no target for leaves
  // `target` null, and its row then asks only that the skilled bot do at least as well as the
  // novice.
  for (const BandTarget& t : T::NoviceBands())
    if (t.first == band.first) target = &t;
  Rule r;
  r.judgedIn = JudgedIn::RunWithoutAdverts;
  r.measure = "Wins without the revive, levels " + band.Name();
  r.target = (target ? "novice " + RangeText(*target) + "; " : std::string()) + "skilled \xE2\x89\xA5 novice";
  // Keeping the pointer in the function is fine because it points into the static list of
  // NoviceBands, which outlives every rule.
  r.cell = [band, target](const Context& c, const BalanceSeries& s) {
    const double mine = BandShare(c, s.content, s.bot, band);
    // The novice is held to the fixed range, the skilled bot to the novice's own result on the
    // same content. In levels 4 to 10, a share of 0.78 for both means the novice misses its 0.80
    // while the skilled bot meets its target.
    if (s.bot == "novice" && target)
      return NumberCell(mine, Percent, true, [target](double v) { return Range{target->low, target->high}.Holds(v); });
    const double novice = BandShare(c, s.content, "novice", band);
    // Without a novice figure there is nothing to compare with: `v >= NaN` would be false and show
    // a miss, so the cell goes unjudged. Other bots land here too and only show their share.
    return NumberCell(mine, Percent, s.bot == "skilled" && std::isfinite(novice),
                      [novice](double v) { return v >= novice - 1e-9; });
  };
  return r;
}

const char* const kAtLeast = "\xE2\x89\xA5 ";
const char* const kAtMost = "\xE2\x89\xA4 ";
const char* const kDash = "\xE2\x80\x93";

std::string Num(double v) { return BalanceCsv::Number(v, 1); }

const BotTotals* TotalsOf(const Context& c, const BalanceSeries& s) { return c.summary.Totals(s.content, s.bot); }

// A share of the bot's totals, judged for one bot.
Rule ShareRule(std::string measure, const std::string& bot, bool atLeast, double target, JudgedIn judgedIn,
               std::function<double(const BotTotals&)> share) {
  Rule r;
  r.judgedIn = judgedIn;
  r.measure = std::move(measure);
  // The text shows the target as a percentage, 0.05 as 5, while the cells compare the plain share.
  r.target = bot + " " + (atLeast ? kAtLeast : kAtMost) + Num(100 * target) + " %";
  r.cell = [bot, atLeast, target, share](const Context& c, const BalanceSeries& s) {
    const BotTotals* t = TotalsOf(c, s);
    // Missing totals become a dash. The slack leans towards meeting the target: one revived win in
    // five is 0.2 and passes "at most 20 %".
    return NumberCell(t ? share(*t) : kNoFigure, Percent, s.bot == bot,
                      [atLeast, target](double v) { return atLeast ? v >= target - 1e-9 : v <= target + 1e-9; });
  };
  return r;
}

// The order in which rules are added here is the order of the rows in the table.
std::vector<Rule> Rules(const Context& context) {
  std::vector<Rule> rules;
  for (const LevelBand& band : LevelBand::All()) {
    // A band gets a row if any bot on any content has an entry for it; bands the summary doesn't
    // hold are left out instead of filling a row with dashes.
    const bool played = std::any_of(context.summary.bands.begin(), context.summary.bands.end(),
                                    [&band](const BandSummary& b) { return b.band.first == band.first; });
    if (played) rules.push_back(BandRule(band));
  }
  rules.push_back(ShareRule("Wins without the revive, all levels", "skilled", true, T::kSkilledOverall,
                            JudgedIn::RunWithoutAdverts,
                            [](const BotTotals& t) { return Share(t.winsWithoutRevive, t.attempts); }));

  Rule firstLoss;
  firstLoss.judgedIn = JudgedIn::RunWithoutAdverts;
  firstLoss.measure = "Median level of the first loss without the revive";
  firstLoss.target = "novice: level " + std::to_string(T::kFirstLossLevel) + " or later";
  firstLoss.cell = [](const Context& c, const BalanceSeries& s) -> KeyFigureCell {
    const BotTotals* t = TotalsOf(c, s);
    // Series without attempts must leave here, before the median is looked at: their missing
    // median would otherwise read as "beyond the run" and count as met.
    if (!t || t->attempts == 0) return {kNone, TargetVerdict::NotJudged};
    // Fewer than half the players lost at all: the median lies beyond the levels played.
    if (!std::isfinite(t->firstLossMedian)) return {"beyond the run", Judge(s.bot == "novice", true)};
    // Compared without slack, so a median of 7.5 misses level 8.
    return {"level " + Num(t->firstLossMedian), Judge(s.bot == "novice", t->firstLossMedian >= T::kFirstLossLevel)};
  };
  rules.push_back(std::move(firstLoss));

  // Levels 1 and 2 are left out of both counts. A bot with no attempts from level 3 on gets a dash
  // and not a 0 % that would meet the target.
  rules.push_back(ShareRule("Wins per attempt from level 3 on (with the revive)", "idle", false, T::kIdleWinsFromLevel3,
                            JudgedIn::RunWithAdverts,
                            [](const BotTotals& t) { return Share(t.winsFromLevel3, t.attemptsFromLevel3); }));
  // The share is of the wins, not of the attempts: 3 revived wins out of 20 give 15 %, however
  // many attempts were lost. No wins at all gives a dash.
  rules.push_back(ShareRule("Wins that needed the revive", "novice", false, T::kRevivedShare, JudgedIn::RunWithAdverts,
                            [](const BotTotals& t) { return Share(t.winsRevived, t.wins); }));

  // The content's pace concerns every player: these are judged for every bot.
  rules.push_back({"Seconds of steering at level " + std::to_string(T::kSteeringLevel) + " (median)",
                   kAtLeast + Num(T::kSteeringEarly) + " s", [](const Context& c, const BalanceSeries& s) {
                     const LevelSummary* l = c.summary.Level(s.content, s.bot, T::kSteeringLevel);
                     // The median is used only if `steered` is above 0. Otherwise a bot that never
                     // steers would be marked as missing the target, though it has no steering
                     // time to measure.
                     return NumberCell(l && l->steered > 0 ? l->steering.median : kNoFigure, Seconds, true,
                                       [](double v) { return v >= T::kSteeringEarly - 1e-9; });
                   }});
  rules.push_back({"Seconds of steering, levels " + kLateBand.Name() + " (median)",
                   Num(T::kSteeringLateLow) + kDash + Num(T::kSteeringLateHigh) + " s",
                   [](const Context& c, const BalanceSeries& s) {
                     const BandSummary* b = c.summary.Band(s.content, s.bot, kLateBand);
                     // The same guard as in the row above, but here the target has two ends: a
                     // median of 36 s misses just as one of 24 s does.
                     return NumberCell(b && b->steered > 0 ? b->steering.median : kNoFigure, Seconds, true,
                                       [](double v) {
                                         return Range{T::kSteeringLateLow, T::kSteeringLateHigh}.Holds(v);
                                       });
                   }});
  rules.push_back({"Full-screen adverts per level", kAtMost + Num(T::kAdvertsPerLevel),
                   [](const Context& c, const BalanceSeries& s) {
                     const BotTotals* t = TotalsOf(c, s);
                     return NumberCell(
                         t ? Share(t->advertsTotal, t->attempts) : kNoFigure,
                         [](double v) { return BalanceCsv::Number(v, 2); }, true,
                         [](double v) { return v <= T::kAdvertsPerLevel + 1e-9; });
                   },
                   JudgedIn::RunWithAdverts});
  rules.push_back(
      {"First interstitial (earliest level, earliest play time)",
       "not before level " + std::to_string(T::kFirstInterstitialLevel) + " nor " + Clock(T::kFirstInterstitialSeconds),
       [](const Context& c, const BalanceSeries& s) -> KeyFigureCell {
         const BotTotals* t = TotalsOf(c, s);
         if (!t || t->attempts == 0) return {kNone, TargetVerdict::NotJudged};
         // With no interstitial shown, none came too early, so the target is met; a series without
         // attempts has already left with a dash.
         if (t->sawInterstitial == 0) return {"none", TargetVerdict::Met};
         // Both limits must hold. Level 4 after 170 s is late enough by level but misses on time,
         // and shows as 2:50 against 3:00.
         const bool met = t->firstInterstitialLevelMin >= T::kFirstInterstitialLevel &&
                          t->firstInterstitialSecondsMin >= T::kFirstInterstitialSeconds - 1e-9;
         return {"level " + BalanceCsv::Number(t->firstInterstitialLevelMin, 0) + ", " +
                     Clock(t->firstInterstitialSecondsMin),
                 Judge(true, met)};
       },
       JudgedIn::RunWithAdverts});
  rules.push_back({"Gaps between interstitials (shortest, median)",
                   std::string("shortest ") + kAtLeast + Num(T::kInterstitialGap) + " s",
                   [](const Context& c, const BalanceSeries& s) -> KeyFigureCell {
                     const BotTotals* t = TotalsOf(c, s);
                     if (!t || t->attempts == 0) return {kNone, TargetVerdict::NotJudged};
                     // No gap means no gap that is too short, hence met.
                     if (t->interstitialGaps == 0) return {"none", TargetVerdict::Met};
                     // The median is there for information; only the shortest gap decides. A
                     // shortest gap of 58 s misses even with a median of 90 s.
                     return {Seconds(t->interstitialGapMin) + ", " + Seconds(t->interstitialGapMedian),
                             Judge(true, t->interstitialGapMin >= T::kInterstitialGap - 1e-9)};
                   },
                   JudgedIn::RunWithAdverts});
  return rules;
}

// Display width of UTF-8 text: every character here takes one column.
size_t Width(const std::string& text) {
  size_t n = 0;
  // Bytes of the form 10xxxxxx continue a character and are skipped. "≥" takes three bytes but
  // counts once, where size() would misalign the columns.
  for (unsigned char c : text) n += (c & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

std::string Padded(const std::string& text, size_t width) {
  const size_t w = Width(text);
  // The widths are unsigned, so a text wider than the column must not reach the subtraction, which
  // would wrap to a huge count.
  return text + std::string(width > w ? width - w : 0, ' ');
}

}  // namespace

const std::vector<BandTarget>& BalanceTargets::NoviceBands() {
  // Static, because callers get a reference and BandRule keeps pointers to its elements.
  static const std::vector<BandTarget> bands = {
      {1, 3, 0.90, 1}, {4, 10, 0.80, 0.95}, {11, 30, 0.65, 0.85}, {31, 60, 0.55, 0.75}};
  return bands;
}

const char* BalanceTargets::Mark(TargetVerdict verdict) {
  switch (verdict) {
    case TargetVerdict::Met:
      return "\xE2\x9C\x93";
    case TargetVerdict::Missed:
      return "\xE2\x9C\x97";
    case TargetVerdict::NotJudged:
      break;
  }
  return "";
}

std::vector<KeyFigure> BalanceTargets::Of(const BalanceRun& run, const BalanceSummary& summary) {
  const Context context{run, summary};
  const std::vector<BalanceSeries> series = BalanceSeries::Of(run);
  std::vector<KeyFigure> figures;
  for (const Rule& rule : Rules(context)) {
    KeyFigure f{rule.measure, TargetText(rule), {}};
    const bool judged = JudgedHere(rule.judgedIn, run);
    for (const BalanceSeries& s : series) {
      KeyFigureCell cell = rule.cell(context, s);
      // Cleared after the cell is worked out, so the figure itself still shows.
      if (!judged) cell.verdict = TargetVerdict::NotJudged;
      f.cells.push_back(std::move(cell));
    }
    figures.push_back(std::move(f));
  }
  return figures;
}

void BalanceTargets::WriteText(const std::vector<BalanceSeries>& series, const std::vector<KeyFigure>& figures,
                               std::ostream& out) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> header = {"Key figure", "Target"};
  // One column per series after the two text columns. Each figure must bring one cell per series,
  // since the padding below looks up a width for every column but the last.
  for (const BalanceSeries& s : series) header.push_back(s.label);
  rows.push_back(header);
  for (const KeyFigure& f : figures) {
    std::vector<std::string> row = {f.measure, f.target};
    // The mark joins the cell text here, before the widths are measured, so it counts towards the
    // column.
    for (const KeyFigureCell& c : f.cells)
      row.push_back(c.value + (c.verdict == TargetVerdict::NotJudged ? "" : std::string(" ") + Mark(c.verdict)));
    rows.push_back(std::move(row));
  }
  std::vector<size_t> widths(header.size(), 0);
  for (const auto& row : rows)
    for (size_t i = 0; i < row.size() && i < widths.size(); ++i) widths[i] = std::max(widths[i], Width(row[i]));
  for (const auto& row : rows) {
    std::string line = " ";
    // The last cell isn't padded, which avoids trailing blanks. The extra column of padding and
    // the leading blank put at least two spaces between columns.
    for (size_t i = 0; i < row.size(); ++i) line += " " + (i + 1 < row.size() ? Padded(row[i], widths[i] + 1) : row[i]);
    out << line << '\n';
  }
}

}  // namespace sundae
