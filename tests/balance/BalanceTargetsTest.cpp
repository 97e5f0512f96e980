// The key figures against their targets: each target holds at its edge and is missed just past
// it, only the bots a target names are judged, and the table printed on standard error lines
// its columns up.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "balance/BalanceRun.h"
#include "balance/BalanceSeries.h"
#include "balance/BalanceSummary.h"
#include "balance/BalanceTargets.h"

namespace sundae {
namespace {

// Checks the verdict and the text that BalanceTargets::Of gives a bot's cell in the table of key
// figures. Meeting builds a summary that meets the targets, a test moves a number to a limit or
// past it, ThreeBotRun supplies the run with its advert fill, and CellOf picks the cell to look
// at. The fill matters as much as the numbers, since it decides which figures are judged and which
// are merely shown. The last two tests cover which band rows exist and how WriteText aligns the
// columns. Cells are found by a bot's position in this list, so its order matters.
const std::vector<std::string> kBots = {"novice", "skilled", "idle"};

// A run whose adverts never fill (--ads-fill 0): the figures "without the revive" are judged in
// such a run, the revive's and the adverts' own in one where adverts fill (the content's rate).
constexpr double kNoAdverts = 0;

// Without an argument the fill stays unset, which leaves the advert rate to the content. That is
// not the same as 0, a set value under which no advert fills.
BalanceRun ThreeBotRun(std::optional<double> fill = std::nullopt) {
  BalanceRun run;
  run.settings.bots = kBots;
  run.settings.adsFill = fill;
  run.contents.push_back(BalanceContent{"content", "/content", {}, {}});
  return run;
}

// Every bot played levels 1 to 10 with figures that meet every target.
BalanceSummary Meeting() {
  // The figures are ratios of these counts, so changing a denominator moves several of them at
  // once: with 100 attempts, 90 wins without the revive show as 90 % and 60 adverts as 0.6.
  BalanceSummary summary;
  for (const std::string& bot : kBots) {
    BotTotals t;
    t.bot = bot;
    t.players = 10;
    t.attempts = 100;
    t.wins = 95;
    t.winsWithoutRevive = bot == "idle" ? 0 : 90;
    // 5 of 95 wins is about 5.3 %, well under the limit of a fifth, which is reached at 19 wins
    // (19 / 95 = 20 %).
    t.winsRevived = 5;
    t.attemptsFromLevel3 = 80;
    // 4 of 80 is exactly 5 %, the most the idle bot may win, so one more win (5 of 80, 6.25 %)
    // already misses the target.
    t.winsFromLevel3 = bot == "idle" ? 4 : 76;
    t.advertsTotal = 50;
    t.lostOnce = 10;
    t.firstLossMedian = 9;
    t.sawInterstitial = 10;
    t.firstInterstitialLevelMin = 5;
    // Shown as minutes and seconds: 200 reads 3:20, twenty seconds past the limit of 3:00.
    t.firstInterstitialSecondsMin = 200;
    t.interstitialGaps = 20;
    t.interstitialGapMin = 75;
    t.interstitialGapMedian = 120;
    summary.totals.push_back(t);
    // These are the bands 1 to 3 and 4 to 10. No later band is added, which is why the steering
    // row for levels 31 and up has no figure and shows a dash.
    for (const LevelBand& band : {LevelBand::Of(1), LevelBand::Of(4)}) {
      BandSummary b;
      b.bot = bot;
      b.band = band;
      b.attempts = 30;
      // The skilled bot is held against the novice's rate in the same band: 0.92 beside the
      // novice's 0.92 still meets the target, 0.91 misses it.
      b.winRateWithoutRevive = bot == "novice" ? 0.92 : (bot == "skilled" ? 0.93 : 0.1);
      summary.bands.push_back(b);
    }
    // One level entry is added per bot in the order of kBots, so levels[0] is the novice's level
    // 10. The steering cases index it directly and depend on that.
    LevelSummary ten;
    ten.bot = bot;
    ten.level = 10;
    ten.steered = 10;
    ten.steering.median = 16;
    summary.levels.push_back(ten);
  }
  return summary;
}

// Returns a reference into the summary, so an assignment to its fields changes the figure in
// place. A bot that is not there throws, so a mistyped name fails the test instead of leaving the
// figures as they were.
BotTotals& TotalsOf(BalanceSummary& s, const std::string& bot) {
  for (BotTotals& t : s.totals)
    if (t.bot == bot) return t;
  throw std::logic_error(bot);
}
// Any level inside a band finds it: 1 gives the band 1 to 3, 4 the band 4 to 10. A level outside
// both throws, as an unknown bot does.
BandSummary& BandOf(BalanceSummary& s, const std::string& bot, int level) {
  for (BandSummary& b : s.bands)
    if (b.bot == bot && b.band.Holds(level)) return b;
  throw std::logic_error(bot);
}

// `measure` is the start of a row's name, and the first row that begins with it is taken, so it
// must be long enough to tell rows apart: "Wins without the revive" alone would fit several. The
// result points into `figures`, which has to outlive it, and is null when no row matches or the
// bot is not in kBots.
const KeyFigureCell* CellOf(const std::vector<KeyFigure>& figures, const std::string& measure, const std::string& bot) {
  for (const KeyFigure& f : figures)
    if (f.measure.rfind(measure, 0) == 0)
      for (size_t i = 0; i < kBots.size(); ++i)
        if (kBots[i] == bot) return &f.cells.at(i);
  return nullptr;
}

TEST(BalanceTargetsTest, EachTargetHoldsAtItsEdgeAndIsMissedPastIt) {
  using V = TargetVerdict;
  // Rows about figures without the revive or the first loss pass kNoAdverts, or their verdict
  // would be NotJudged. Rows about adverts, revived wins and the idle bot's wins leave the fill
  // out, because a run without adverts does not judge those.
  const struct {
    const char* what;
    // Receives a summary fresh from Meeting; an empty body tests it unchanged.
    std::function<void(BalanceSummary&)> change;
    const char* measure;
    const char* bot;
    V verdict;
    const char* value;                          // as shown, or null: not checked
    std::optional<double> fill = std::nullopt;  // the run's advert fill; none: the content's
  } cases[] = {
      {"as built", [](BalanceSummary&) {}, "Wins without the revive, levels 1", "novice", V::Met, "92 %", kNoAdverts},
      {"novice exactly 90 %", [](BalanceSummary& s) { BandOf(s, "novice", 1).winRateWithoutRevive = 0.9; },
       "Wins without the revive, levels 1", "novice", V::Met, "90 %", kNoAdverts},
      {"novice just under", [](BalanceSummary& s) { BandOf(s, "novice", 1).winRateWithoutRevive = 0.899; },
       "Wins without the revive, levels 1", "novice", V::Missed, "89.9 %", kNoAdverts},
      {"novice above the 4-10 range", [](BalanceSummary& s) { BandOf(s, "novice", 4).winRateWithoutRevive = 0.96; },
       "Wins without the revive, levels 4", "novice", V::Missed, nullptr, kNoAdverts},
      {"skilled as good as the novice", [](BalanceSummary& s) { BandOf(s, "skilled", 1).winRateWithoutRevive = 0.92; },
       "Wins without the revive, levels 1", "skilled", V::Met, nullptr, kNoAdverts},
      {"skilled below the novice", [](BalanceSummary& s) { BandOf(s, "skilled", 4).winRateWithoutRevive = 0.91; },
       "Wins without the revive, levels 4", "skilled", V::Missed, nullptr, kNoAdverts},
      {"the idle bot is not judged on its band", [](BalanceSummary&) {}, "Wins without the revive, levels 1", "idle",
       V::NotJudged, "10 %", kNoAdverts},
      {"skilled overall 85 %", [](BalanceSummary& s) { TotalsOf(s, "skilled").winsWithoutRevive = 85; },
       "Wins without the revive, all levels", "skilled", V::Met, "85 %", kNoAdverts},
      {"skilled overall 84 %", [](BalanceSummary& s) { TotalsOf(s, "skilled").winsWithoutRevive = 84; },
       "Wins without the revive, all levels", "skilled", V::Missed, nullptr, kNoAdverts},
      {"the novice's overall figure is shown, not judged", [](BalanceSummary&) {},
       "Wins without the revive, all levels", "novice", V::NotJudged, "90 %", kNoAdverts},
      {"first loss at level 8", [](BalanceSummary& s) { TotalsOf(s, "novice").firstLossMedian = 8; },
       "Median level of the first loss", "novice", V::Met, "level 8", kNoAdverts},
      {"first loss at level 7", [](BalanceSummary& s) { TotalsOf(s, "novice").firstLossMedian = 7; },
       "Median level of the first loss", "novice", V::Missed, "level 7", kNoAdverts},
      {"fewer than half lost", [](BalanceSummary& s) { TotalsOf(s, "novice").firstLossMedian = kNoFigure; },
       "Median level of the first loss", "novice", V::Met, "beyond the run", kNoAdverts},
      {"idle wins 5 %", [](BalanceSummary& s) { TotalsOf(s, "idle").winsFromLevel3 = 4; },
       "Wins per attempt from level 3", "idle", V::Met, "5 %"},
      {"idle wins 6.25 %", [](BalanceSummary& s) { TotalsOf(s, "idle").winsFromLevel3 = 5; },
       "Wins per attempt from level 3", "idle", V::Missed, nullptr},
      {"a fifth of the wins revived", [](BalanceSummary& s) { TotalsOf(s, "novice").winsRevived = 19; },
       "Wins that needed the revive", "novice", V::Met, "20 %"},
      {"more than a fifth revived", [](BalanceSummary& s) { TotalsOf(s, "novice").winsRevived = 20; },
       "Wins that needed the revive", "novice", V::Missed, "21.1 %"},
      {"15 s of steering at level 10", [](BalanceSummary& s) { s.levels[0].steering.median = 15; },
       "Seconds of steering at level 10", "novice", V::Met, "15 s"},
      {"14.9 s of steering", [](BalanceSummary& s) { s.levels[0].steering.median = 14.9; },
       "Seconds of steering at level 10", "novice", V::Missed, "14.9 s"},
      {"no level 31-60 played", [](BalanceSummary&) {}, "Seconds of steering, levels 31", "novice", V::NotJudged,
       "\xE2\x80\x94"},
      {"0.6 adverts per level", [](BalanceSummary& s) { TotalsOf(s, "idle").advertsTotal = 60; },
       "Full-screen adverts per level", "idle", V::Met, "0.6"},
      {"0.61 adverts per level", [](BalanceSummary& s) { TotalsOf(s, "idle").advertsTotal = 61; },
       "Full-screen adverts per level", "idle", V::Missed, "0.61"},
      {"first interstitial at level 4 and 3:00",
       [](BalanceSummary& s) {
         // Both halves are put on their limits together because the target asks for both. The two
         // cases after this one break one half at a time: level 3 with 3:20, then level 5 with
         // 2:59.
         TotalsOf(s, "skilled").firstInterstitialLevelMin = 4;
         TotalsOf(s, "skilled").firstInterstitialSecondsMin = 180;
       },
       "First interstitial", "skilled", V::Met, "level 4, 3:00"},
      {"first interstitial at level 3", [](BalanceSummary& s) { TotalsOf(s, "skilled").firstInterstitialLevelMin = 3; },
       "First interstitial", "skilled", V::Missed, "level 3, 3:20"},
      {"first interstitial at 2:59",
       [](BalanceSummary& s) { TotalsOf(s, "skilled").firstInterstitialSecondsMin = 179; }, "First interstitial",
       "skilled", V::Missed, "level 5, 2:59"},
      {"no interstitial at all", [](BalanceSummary& s) { TotalsOf(s, "skilled").sawInterstitial = 0; },
       "First interstitial", "skilled", V::Met, "none"},
      {"a gap of 60 s", [](BalanceSummary& s) { TotalsOf(s, "novice").interstitialGapMin = 60; },
       "Gaps between interstitials", "novice", V::Met, "60 s, 120 s"},
      {"a gap of 59.5 s", [](BalanceSummary& s) { TotalsOf(s, "novice").interstitialGapMin = 59.5; },
       "Gaps between interstitials", "novice", V::Missed, "59.5 s, 120 s"},
      {"no two interstitials", [](BalanceSummary& s) { TotalsOf(s, "novice").interstitialGaps = 0; },
       "Gaps between interstitials", "novice", V::Met, "none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew for each case, so one case's change cannot reach the next.
    BalanceSummary summary = Meeting();
    c.change(summary);
    // Kept in a variable because `cell` points into it.
    const std::vector<KeyFigure> figures = BalanceTargets::Of(ThreeBotRun(c.fill), summary);
    const KeyFigureCell* cell = CellOf(figures, c.measure, c.bot);
    // Ends the whole test, not just this case, since the lines below read through the pointer.
    ASSERT_NE(cell, nullptr) << c.measure;
    EXPECT_EQ(cell->verdict, c.verdict) << cell->value;
    if (c.value) {
      EXPECT_EQ(cell->value, c.value);
    }
  }
}

// A run with adverts shows the figures "without the revive" beside their targets unjudged (half
// its players may have taken the revive), and a run without adverts shows the adverts' and the
// revive's figures unjudged (none can show); steering is judged in both.
TEST(BalanceTargetsTest, EachTargetIsJudgedOnlyInTheRunItConcerns) {
  using V = TargetVerdict;
  // One summary feeds both runs, so a difference in verdict can come from the fill alone. The two
  // figures spoiled below, 50 % of wins and 90 adverts in 100 attempts (0.9), show that a miss is
  // reported in one run and withheld in the other.
  BalanceSummary summary = Meeting();
  BandOf(summary, "novice", 1).winRateWithoutRevive = 0.5;  // missed, where judged
  TotalsOf(summary, "novice").advertsTotal = 90;            // missed, where judged
  const struct {
    const char* measure;
    const char* bot;
    V withAdverts;
    V withoutAdverts;
  } rows[] = {
      {"Wins without the revive, levels 1", "novice", V::NotJudged, V::Missed},
      {"Wins without the revive, all levels", "skilled", V::NotJudged, V::Met},
      {"Median level of the first loss", "novice", V::NotJudged, V::Met},
      {"Wins per attempt from level 3", "idle", V::Met, V::NotJudged},
      {"Wins that needed the revive", "novice", V::Met, V::NotJudged},
      {"Full-screen adverts per level", "novice", V::Missed, V::NotJudged},
      {"First interstitial", "novice", V::Met, V::NotJudged},
      {"Gaps between interstitials", "novice", V::Met, V::NotJudged},
      {"Seconds of steering at level 10", "novice", V::Met, V::Met},
  };
  const std::vector<KeyFigure> withAdverts = BalanceTargets::Of(ThreeBotRun(), summary);
  const std::vector<KeyFigure> withoutAdverts = BalanceTargets::Of(ThreeBotRun(kNoAdverts), summary);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.measure);
    const KeyFigureCell* with = CellOf(withAdverts, row.measure, row.bot);
    const KeyFigureCell* without = CellOf(withoutAdverts, row.measure, row.bot);
    ASSERT_TRUE(with && without);
    EXPECT_EQ(with->verdict, row.withAdverts) << with->value;
    EXPECT_EQ(without->verdict, row.withoutAdverts) << without->value;
    // The fill may change the verdict but not the figure, which comes from the same summary.
    EXPECT_EQ(with->value, without->value) << "the figure is shown in both runs";
  }
  // The loop above has already asserted that this row exists, so the check inside runs at least
  // once. The target's text has to say in which run the figure is judged.
  for (const KeyFigure& f : withAdverts)
    if (f.measure.rfind("Wins without the revive, levels 1", 0) == 0) {
      EXPECT_NE(f.target.find("judged with --ads-fill 0"), std::string::npos) << f.target;
    }
}

TEST(BalanceTargetsTest, OnlyTheBandsThatWerePlayedHaveARow) {
  const std::vector<KeyFigure> figures = BalanceTargets::Of(ThreeBotRun(), Meeting());
  std::vector<std::string> bands;
  // With "levels" straight after the comma, the prefix leaves out the "all levels" row.
  for (const KeyFigure& f : figures)
    if (f.measure.rfind("Wins without the revive, levels", 0) == 0) bands.push_back(f.measure);
  // The literals are split after the dash because a hex escape takes in every hex digit that
  // follows: \x93 and 3 written together would be read as one number.
  EXPECT_EQ(bands, (std::vector<std::string>{"Wins without the revive, levels 1\xE2\x80\x93"
                                             "3",
                                             "Wins without the revive, levels 4\xE2\x80\x93"
                                             "10"}));
}

TEST(BalanceTargetsTest, TheTextTableLinesUpItsColumns) {
  // Adverts must be off here, or the novice's 50 % would not be judged and would carry no cross.
  const BalanceRun run = ThreeBotRun(kNoAdverts);
  BalanceSummary summary = Meeting();
  BandOf(summary, "novice", 1).winRateWithoutRevive = 0.5;
  const std::vector<KeyFigure> figures = BalanceTargets::Of(run, summary);
  std::ostringstream text;
  BalanceTargets::WriteText(BalanceSeries::Of(run), figures, text);
  std::vector<std::string> lines;
  std::istringstream in(text.str());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // One heading line and one line per figure. The lines are indexed below, so a wrong count stops
  // the test.
  ASSERT_EQ(lines.size(), figures.size() + 1) << text.str();
  // The column of the skilled bot starts at the same character in every line.
  auto column = [](const std::string& line, size_t bytes) {
    size_t chars = 0;
    // Counts characters, not bytes, by skipping UTF-8 continuation bytes (binary 10xxxxxx). The
    // dash E2 80 93 is three bytes but adds one.
    for (size_t i = 0; i < bytes; ++i) chars += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
    return chars;
  };
  const size_t skilled = column(lines[0], lines[0].find("skilled"));
  const std::string first = lines[1];
  EXPECT_NE(first.find("50 % \xE2\x9C\x97"), std::string::npos) << first;
  // 93 % is the skilled bot's rate for levels 1 to 3. Compared by bytes, it would seem two places
  // further right for each dash or cross ahead of it in the line.
  EXPECT_EQ(column(first, first.find("93 %")), skilled) << first;
}

}  // namespace
}  // namespace sundae
