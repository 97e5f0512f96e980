// The key figures against their targets: each target holds at its edge and is missed just past
// it, only the bots a target names are judged, and the table printed on standard error lines
// its columns up.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "balance/BalanceRun.h"
#include "balance/BalanceSeries.h"
#include "balance/BalanceSummary.h"
#include "balance/BalanceTargets.h"

namespace sundae {
namespace {

const std::vector<std::string> kBots = {"novice", "skilled", "idle"};

BalanceRun ThreeBotRun() {
  BalanceRun run;
  run.settings.bots = kBots;
  run.contents.push_back(BalanceContent{"content", "/content", {}, {}});
  return run;
}

// Every bot played levels 1 to 10 with figures that meet every target.
BalanceSummary Meeting() {
  BalanceSummary summary;
  for (const std::string& bot : kBots) {
    BotTotals t;
    t.bot = bot;
    t.players = 10;
    t.attempts = 100;
    t.wins = 95;
    t.winsWithoutRevive = bot == "idle" ? 0 : 90;
    t.winsRevived = 5;
    t.attemptsFromLevel3 = 80;
    t.winsFromLevel3 = bot == "idle" ? 4 : 76;
    t.advertsTotal = 50;
    t.lostOnce = 10;
    t.firstLossMedian = 9;
    t.sawInterstitial = 10;
    t.firstInterstitialLevelMin = 5;
    t.firstInterstitialSecondsMin = 200;
    t.interstitialGaps = 20;
    t.interstitialGapMin = 75;
    t.interstitialGapMedian = 120;
    summary.totals.push_back(t);
    for (const LevelBand& band : {LevelBand::Of(1), LevelBand::Of(4)}) {
      BandSummary b;
      b.bot = bot;
      b.band = band;
      b.attempts = 30;
      b.winRateWithoutRevive = bot == "novice" ? 0.92 : (bot == "skilled" ? 0.93 : 0.1);
      summary.bands.push_back(b);
    }
    LevelSummary ten;
    ten.bot = bot;
    ten.level = 10;
    ten.steered = 10;
    ten.steering.median = 16;
    summary.levels.push_back(ten);
  }
  return summary;
}

BotTotals& TotalsOf(BalanceSummary& s, const std::string& bot) {
  for (BotTotals& t : s.totals)
    if (t.bot == bot) return t;
  throw std::logic_error(bot);
}
BandSummary& BandOf(BalanceSummary& s, const std::string& bot, int level) {
  for (BandSummary& b : s.bands)
    if (b.bot == bot && b.band.Holds(level)) return b;
  throw std::logic_error(bot);
}

const KeyFigureCell* CellOf(const std::vector<KeyFigure>& figures, const std::string& measure, const std::string& bot) {
  for (const KeyFigure& f : figures)
    if (f.measure.rfind(measure, 0) == 0)
      for (size_t i = 0; i < kBots.size(); ++i)
        if (kBots[i] == bot) return &f.cells.at(i);
  return nullptr;
}

TEST(BalanceTargetsTest, EachTargetHoldsAtItsEdgeAndIsMissedPastIt) {
  using V = TargetVerdict;
  const struct {
    const char* what;
    std::function<void(BalanceSummary&)> change;
    const char* measure;
    const char* bot;
    V verdict;
    const char* value;  // as shown, or null: not checked
  } cases[] = {
      {"as built", [](BalanceSummary&) {}, "Wins without the revive, levels 1", "novice", V::Met, "92 %"},
      {"novice exactly 90 %", [](BalanceSummary& s) { BandOf(s, "novice", 1).winRateWithoutRevive = 0.9; },
       "Wins without the revive, levels 1", "novice", V::Met, "90 %"},
      {"novice just under", [](BalanceSummary& s) { BandOf(s, "novice", 1).winRateWithoutRevive = 0.899; },
       "Wins without the revive, levels 1", "novice", V::Missed, "89.9 %"},
      {"novice above the 4-10 range", [](BalanceSummary& s) { BandOf(s, "novice", 4).winRateWithoutRevive = 0.96; },
       "Wins without the revive, levels 4", "novice", V::Missed, nullptr},
      {"skilled as good as the novice", [](BalanceSummary& s) { BandOf(s, "skilled", 1).winRateWithoutRevive = 0.92; },
       "Wins without the revive, levels 1", "skilled", V::Met, nullptr},
      {"skilled below the novice", [](BalanceSummary& s) { BandOf(s, "skilled", 4).winRateWithoutRevive = 0.91; },
       "Wins without the revive, levels 4", "skilled", V::Missed, nullptr},
      {"the idle bot is not judged on its band", [](BalanceSummary&) {}, "Wins without the revive, levels 1", "idle",
       V::NotJudged, "10 %"},
      {"skilled overall 85 %", [](BalanceSummary& s) { TotalsOf(s, "skilled").winsWithoutRevive = 85; },
       "Wins without the revive, all levels", "skilled", V::Met, "85 %"},
      {"skilled overall 84 %", [](BalanceSummary& s) { TotalsOf(s, "skilled").winsWithoutRevive = 84; },
       "Wins without the revive, all levels", "skilled", V::Missed, nullptr},
      {"the novice's overall figure is shown, not judged", [](BalanceSummary&) {},
       "Wins without the revive, all levels", "novice", V::NotJudged, "90 %"},
      {"first loss at level 8", [](BalanceSummary& s) { TotalsOf(s, "novice").firstLossMedian = 8; },
       "Median level of the first loss", "novice", V::Met, "level 8"},
      {"first loss at level 7", [](BalanceSummary& s) { TotalsOf(s, "novice").firstLossMedian = 7; },
       "Median level of the first loss", "novice", V::Missed, "level 7"},
      {"fewer than half lost", [](BalanceSummary& s) { TotalsOf(s, "novice").firstLossMedian = kNoFigure; },
       "Median level of the first loss", "novice", V::Met, "beyond the run"},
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
    BalanceSummary summary = Meeting();
    c.change(summary);
    const std::vector<KeyFigure> figures = BalanceTargets::Of(ThreeBotRun(), summary);
    const KeyFigureCell* cell = CellOf(figures, c.measure, c.bot);
    ASSERT_NE(cell, nullptr) << c.measure;
    EXPECT_EQ(cell->verdict, c.verdict) << cell->value;
    if (c.value) {
      EXPECT_EQ(cell->value, c.value);
    }
  }
}

TEST(BalanceTargetsTest, OnlyTheBandsThatWerePlayedHaveARow) {
  const std::vector<KeyFigure> figures = BalanceTargets::Of(ThreeBotRun(), Meeting());
  std::vector<std::string> bands;
  for (const KeyFigure& f : figures)
    if (f.measure.rfind("Wins without the revive, levels", 0) == 0) bands.push_back(f.measure);
  EXPECT_EQ(bands, (std::vector<std::string>{"Wins without the revive, levels 1\xE2\x80\x93"
                                             "3",
                                             "Wins without the revive, levels 4\xE2\x80\x93"
                                             "10"}));
}

TEST(BalanceTargetsTest, TheTextTableLinesUpItsColumns) {
  const BalanceRun run = ThreeBotRun();
  BalanceSummary summary = Meeting();
  BandOf(summary, "novice", 1).winRateWithoutRevive = 0.5;
  const std::vector<KeyFigure> figures = BalanceTargets::Of(run, summary);
  std::ostringstream text;
  BalanceTargets::WriteText(BalanceSeries::Of(run), figures, text);
  std::vector<std::string> lines;
  std::istringstream in(text.str());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), figures.size() + 1) << text.str();
  // The column of the skilled bot starts at the same character in every line.
  auto column = [](const std::string& line, size_t bytes) {
    size_t chars = 0;
    for (size_t i = 0; i < bytes; ++i) chars += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
    return chars;
  };
  const size_t skilled = column(lines[0], lines[0].find("skilled"));
  const std::string first = lines[1];
  EXPECT_NE(first.find("50 % \xE2\x9C\x97"), std::string::npos) << first;
  EXPECT_EQ(column(first, first.find("93 %")), skilled) << first;
}

}  // namespace
}  // namespace sundae
