// The balance figures from a small fixture of autoplay lines: summary.csv says what the test
// works out from the same lines by itself, levels.csv keeps every field of every line, and
// lines that are not autoplay lines are refused with a reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "LinesInMemory.h"
#include "balance/BalanceCsv.h"
#include "balance/BalanceRun.h"
#include "balance/BalanceSummary.h"

namespace sundae {
namespace {

using Json = nlohmann::ordered_json;

// Two players of one bot: losses and replays, wins with and without the revive, multiplied
// coins, adverts of several kinds with the moments they began (an interstitial in a shop
// visit among them), a shop visit that unlocks an item, a line without its steering time (as
// an older autoplay printed), and a player who stopped early.
const std::vector<std::vector<std::string>> kLines = {
    {
        R"({"level":1,"replay":false,"order":["VanillaScoop"],"chunks":["HolderChunks/Icecreams/3","HolderChunks/Icecreams/7"],"won":true,"revived":true,"complete":["VanillaScoop"],"other":[],"earned":10,"rate":1,"coins":10,"unlock_percent":50,"to_unlock":"StrawberrySauce","unlocked":null,"frames":1000,"seconds":16.67,"adverts":{"revive_endlevel":1},"steer_s":6.5,"adverts_at_s":{"revive_endlevel":[12]}})",
        R"({"level":2,"replay":false,"order":["VanillaScoop","ChocolateScoop"],"chunks":["HolderChunks/Icecreams/1"],"won":false,"revived":false,"complete":[],"other":["Poop"],"earned":0,"rate":1,"coins":10,"unlock_percent":50,"to_unlock":"StrawberrySauce","unlocked":null,"frames":1300,"seconds":21.67,"adverts":{"interstitial":1},"steer_s":8,"adverts_at_s":{"interstitial":[17]}})",
        R"({"level":2,"replay":true,"order":["VanillaScoop","ChocolateScoop"],"chunks":["HolderChunks/Icecreams/1"],"won":true,"revived":false,"complete":["VanillaScoop","ChocolateScoop"],"other":[],"earned":20,"rate":3,"coins":70,"unlock_percent":0,"to_unlock":null,"unlocked":"StrawberrySauce","frames":1500,"seconds":25,"adverts":{"interstitial":1,"x2_coin_endlevel":1},"steer_s":7,"adverts_at_s":{"interstitial":[39],"x2_coin_endlevel":[60]}})",
        R"({"shop":true,"coins_before":70,"coins_after":120,"unlocked":["GrapeScoop"],"seconds":8.5,"adverts":{"interstitial":1,"shop_coins":1},"coins_gained":250,"coins_spent":200,"adverts_at_s":{"interstitial":[64],"shop_coins":[65]}})",
        R"({"level":3,"replay":false,"order":["GrapeScoop"],"chunks":["HolderChunks/Icecreams/9"],"won":true,"revived":false,"complete":["GrapeScoop"],"other":[],"earned":10,"rate":1,"coins":130,"unlock_percent":30,"to_unlock":"Candy","unlocked":null,"frames":900,"seconds":15,"adverts":{},"steer_s":9.5,"adverts_at_s":{}})",
    },
    {
        R"({"level":1,"replay":false,"order":["StrawberryScoop"],"chunks":["HolderChunks/Icecreams/2"],"won":false,"revived":false,"complete":[],"other":[],"earned":0,"rate":1,"coins":0,"unlock_percent":0,"to_unlock":null,"unlocked":null,"frames":1200,"seconds":20,"adverts":{},"steer_s":5,"adverts_at_s":{}})",
        R"({"level":1,"replay":true,"order":["StrawberryScoop"],"chunks":["HolderChunks/Icecreams/2"],"won":false,"revived":true,"complete":[],"other":["Pepper"],"earned":0,"rate":1,"coins":0,"unlock_percent":0,"to_unlock":null,"unlocked":null,"frames":1250,"seconds":24.5,"adverts":{"interstitial":1,"revive_endlevel":1},"adverts_at_s":{"interstitial":[21],"revive_endlevel":[40]}})",
        R"({"level":1,"replay":true,"order":["StrawberryScoop"],"chunks":["HolderChunks/Icecreams/2"],"won":true,"revived":false,"complete":["StrawberryScoop"],"other":[],"earned":10,"rate":2,"coins":20,"unlock_percent":50,"to_unlock":"StrawberrySauce","unlocked":null,"frames":1100,"seconds":23,"adverts":{"interstitial":1,"x2_coin_endlevel":1},"steer_s":6,"adverts_at_s":{"interstitial":[45.5],"x2_coin_endlevel":[66]}})",
        R"({"shop":true,"coins_before":20,"coins_after":270,"unlocked":[],"seconds":6,"adverts":{"shop_coins":1},"coins_gained":250,"coins_spent":0,"adverts_at_s":{"shop_coins":[70]}})",
        R"({"level":2,"replay":false,"order":["VanillaScoop","StrawberryScoop"],"chunks":["HolderChunks/Icecreams/5","HolderChunks/Icecreams/6"],"won":true,"revived":false,"complete":["StrawberryScoop"],"other":[],"earned":10,"rate":1,"coins":280,"unlock_percent":0,"to_unlock":null,"unlocked":"StrawberrySauce","frames":1000,"seconds":16.67,"adverts":{},"steer_s":10,"adverts_at_s":{}})",
    },
};

// The fixture's players; their lines go to `lines`, if given.
BalanceRun FixtureRun(LinesInMemory* lines = nullptr) {
  BalanceRun run;
  run.settings.players = 2;
  // More levels than either player reaches (3 and 2), so the summary has to follow what was played
  // and not what was asked for.
  run.settings.levels = 5;
  run.settings.bots = {"skilled"};
  // The only content of the run, hence the index 0 passed to Level, Band and Totals below. The
  // last flag, set for VanillaScoop alone, comes back as ownedAtStart in the unlocks test.
  run.contents.push_back(BalanceContent{"content",
                                        "/content",
                                        {{"GrapeScoop", "scoop or fruit", false, false},
                                         {"StrawberrySauce", "sauce", false, false},
                                         {"Candy", "item", true, false},
                                         {"VanillaScoop", "scoop or fruit", false, true}},
                                        {}});
  for (size_t p = 0; p < kLines.size(); ++p) {
    BalancePlayer player;
    player.bot = "skilled";
    player.number = static_cast<int>(p) + 1;
    // Seeds 100 and 101, which the levels.csv test works out again from the player's position.
    player.seed = 100 + p;
    Json read = Json::array();
    for (const std::string& line : kLines[p]) {
      std::string error;
      // An EXPECT, because an ASSERT cannot be used in a function that returns a value. A refused
      // fixture line is still reported with its reason.
      EXPECT_TRUE(player.AddLine(line, error, &read.emplace_back())) << error;
    }
    player.finished = true;
    // The lines have to be handed over before the player is moved into the run, since Keep needs
    // the player they belong to.
    if (lines) lines->Keep(player, std::move(read));
    run.players.push_back(std::move(player));
  }
  return run;
}

// Turns CSV text into one map per row, from column name to cell, so that the tests look cells up
// by name and do not depend on the column order. The first line gives the names. Cells are split
// at each comma with no regard for quotes.
std::vector<std::map<std::string, std::string>> ReadCsv(const std::string& text) {
  // The fixture has no quoted fields with commas in the summary; levels.csv quotes none either.
  std::vector<std::map<std::string, std::string>> rows;
  std::istringstream in(text);
  std::string line;
  std::vector<std::string> header;
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::stringstream cellStream(line);
    for (std::string cell; std::getline(cellStream, cell, ',');) cells.push_back(cell);
    // getline gives no cell after a final comma: "a,b," yields "a" and "b". The empty last cell is
    // added here, or a row that ends in an empty cell would come out one short of the header.
    if (!line.empty() && line.back() == ',') cells.emplace_back();
    if (header.empty()) {
      header = cells;
      continue;
    }
    // A row of the wrong width is reported here, while the loop below stops at the shorter of the
    // two and so stays within both.
    EXPECT_EQ(cells.size(), header.size()) << line;
    std::map<std::string, std::string> row;
    for (size_t i = 0; i < header.size() && i < cells.size(); ++i) row[header[i]] = cells[i];
    rows.push_back(row);
  }
  return rows;
}

// The test's own quartile: linear between the nearest ranks.
double Quantile(std::vector<double> v, double p) {
  // The values come in by copy, so sorting does not disturb the caller's list. There has to be at
  // least one value, as size() - 1 would wrap round for none.
  std::sort(v.begin(), v.end());
  const double pos = p * (v.size() - 1);
  const size_t i = static_cast<size_t>(pos);
  // For 5, 6 and 6.5 at p = 0.25 the position is 0.5, halfway between 5 and 6, so the result is
  // 5.5. At the last rank there is no next value to lean towards, so the value itself is returned,
  // as it is for a list of one.
  return i + 1 < v.size() ? v[i] + (pos - i) * (v[i + 1] - v[i]) : v[i];
}

// Adds up the counts of all kinds in one line, a level's or a shop visit's. The line must have an
// "adverts" object, even if empty, because reading a missing key of a const JSON object is
// undefined.
int AdvertsIn(const Json& line) {
  int n = 0;
  for (const auto& [kind, seen] : line["adverts"].items()) n += seen.get<int>();
  return n;
}

// Works the figures out again from the raw JSON, without AddLine or the summary's own arithmetic,
// and compares them with the written CSV. An error in reading, summing or writing therefore shows
// up as a difference.
TEST(BalanceSummaryTest, TheSummaryIsWhatTheLinesAddUpTo) {
  const BalanceRun run = FixtureRun();
  const BalanceSummary summary = BalanceSummary::Of(run);
  std::ostringstream csv;
  BalanceCsv::WriteSummary(run, summary, csv);
  const auto rows = ReadCsv(csv.str());

  // Per level: each player's lines at that level number, with the shop visit that follows.
  struct Mine {
    // One player's share of one level, with its replays and shop visit added in. The coins are a
    // balance and not a sum.
    int attempts = 0, wins = 0, coins = 0, adverts = 0, earned = 0;
    double seconds = 0;
    std::map<std::string, int> kinds;
  };
  std::map<int, std::vector<Mine>> byLevel;
  for (const auto& lines : kLines) {
    std::map<int, Mine> mine;
    int level = 0;
    for (const std::string& text : lines) {
      const Json line = Json::parse(text);
      // A level line sets the current level and a shop line keeps it, so a visit is added to the
      // level played just before. Player 1's visit goes to level 2, whose seconds become 21.67 +
      // 25 + 8.5 = 55.17.
      Mine& m = mine[line.contains("shop") ? level : (level = line["level"].get<int>())];
      if (line.contains("shop")) {
        // What was gained counts in full, with nothing taken off for coins spent: player 1's visit
        // adds 250 although 200 were spent in it.
        m.earned += line["coins_gained"].get<int>();
      } else {
        ++m.attempts;
        m.wins += line["won"].get<bool>();
        // Overwritten by each attempt, so the balance after the last one at the level stays.
        // Player 1 has 70 at level 2, not the 120 after the shop visit.
        m.coins = line["coins"].get<int>();
        // The coins as multiplied: the won replay of level 2 earned 20 at rate 3, so 60. With the
        // visit's 250, player 1 earned 310 there.
        m.earned += line["earned"].get<int>() * line["rate"].get<int>();
      }
      m.seconds += line["seconds"].get<double>();
      m.adverts += AdvertsIn(line);
      for (const auto& [kind, seen] : line["adverts"].items()) m.kinds[kind] += seen.get<int>();
    }
    // A player adds an entry just for the levels they played, so the quartiles at level 3 rest on
    // player 1 alone.
    for (const auto& [l, m] : mine) byLevel[l].push_back(m);
  }

  // Three rows: levels 4 and 5 were asked for but not played, and get none.
  ASSERT_EQ(rows.size(), byLevel.size());
  for (const auto& row : rows) {
    const int level = std::stoi(row.at("level"));
    SCOPED_TRACE("level " + std::to_string(level));
    // Checked before the lookup by [], which would add an empty entry for an unknown level and
    // leave the quartiles without values.
    ASSERT_TRUE(byLevel.count(level));
    const std::vector<Mine>& players = byLevel[level];
    int attempts = 0, wins = 0, adverts = 0, earned = 0;
    double seconds = 0;
    std::vector<double> coins, secs, ads;
    std::map<std::string, int> kinds;
    for (const Mine& m : players) {
      attempts += m.attempts;
      wins += m.wins;
      adverts += m.adverts;
      earned += m.earned;
      seconds += m.seconds;
      coins.push_back(m.coins);
      secs.push_back(m.seconds);
      ads.push_back(m.adverts);
      for (const auto& [k, n] : m.kinds) kinds[k] += n;
    }
    // stod throws on an empty cell, so each column read through this has to hold a number. A count
    // of nothing has to be written as 0.
    auto number = [&row](const std::string& column) { return std::stod(row.at(column)); };
    EXPECT_EQ(row.at("content"), "content");
    EXPECT_EQ(row.at("bot"), "skilled");
    EXPECT_EQ(number("players"), players.size());
    EXPECT_EQ(number("attempts"), attempts);
    EXPECT_EQ(number("wins"), wins);
    // The CSV keeps four decimals, so a ratio such as 2/3 can differ from the exact value by up to
    // half of the last digit.
    EXPECT_NEAR(number("win_rate"), static_cast<double>(wins) / attempts, 1e-4);
    EXPECT_NEAR(number("attempts_per_player"), static_cast<double>(attempts) / players.size(), 1e-4);
    // Quartiles over players, not attempts, with each player counted once by their total at the
    // level. The coins at level 2 are 70 and 280, so the median is 175.
    for (auto [column, values] : {std::pair{"coins", coins}, std::pair{"seconds", secs}, std::pair{"adverts", ads}}) {
      SCOPED_TRACE(column);
      EXPECT_NEAR(number(std::string(column) + "_p25"), Quantile(values, 0.25), 0.01);
      EXPECT_NEAR(number(std::string(column) + "_median"), Quantile(values, 0.5), 0.01);
      EXPECT_NEAR(number(std::string(column) + "_p75"), Quantile(values, 0.75), 0.01);
    }
    EXPECT_NEAR(number("seconds_total"), seconds, 0.01);
    EXPECT_EQ(number("coins_earned"), earned);
    // A ratio of totals, not a mean of each player's rate. At level 2 it is 320 coins in 71.84
    // seconds, about 267.26 a minute.
    EXPECT_NEAR(number("coins_per_minute"), earned * 60.0 / seconds, 0.01);
    EXPECT_EQ(number("adverts_total"), adverts);
    EXPECT_NEAR(number("adverts_per_10_minutes"), adverts * 600.0 / seconds, 0.01);
    // A kind that was not seen at this level reads as 0 from the map, and its column has to say 0
    // as well.
    for (const std::string& kind : StandardAdvertKinds()) EXPECT_EQ(number("adverts_" + kind), kinds[kind]) << kind;
  }
}

TEST(BalanceSummaryTest, UnlocksCountTheProgressAndTheShopAtTheLevelTheyCameAt) {
  const BalanceSummary summary = BalanceSummary::Of(FixtureRun());
  std::map<std::string, const UnlockSummary*> byItem;
  // The map points into summary.unlocks, so the summary has to be kept in a variable that outlives
  // it.
  for (const UnlockSummary& u : summary.unlocks) byItem[u.item] = &u;
  // One entry for each item of the content, also for those nobody unlocked. If an item were
  // missing, the lookups below would give a null pointer.
  ASSERT_EQ(byItem.size(), 4u);
  // Player 1 at level 2 (its won replay), player 2 at level 2.
  EXPECT_EQ(byItem["StrawberrySauce"]->unlockedBy, 2);
  EXPECT_EQ(byItem["StrawberrySauce"]->level.median, 2);
  // Bought in the shop visit after player 1's level 2.
  EXPECT_EQ(byItem["GrapeScoop"]->unlockedBy, 1);
  EXPECT_EQ(byItem["GrapeScoop"]->level.median, 2);
  EXPECT_EQ(byItem["Candy"]->unlockedBy, 0);
  // Both players are counted although neither unlocked it, so unlockedBy can be read as a share of
  // players.
  EXPECT_EQ(byItem["Candy"]->players, 2);
  EXPECT_TRUE(byItem["VanillaScoop"]->ownedAtStart);

  const BotTotals* t = summary.Totals(0, "skilled");
  ASSERT_NE(t, nullptr);
  // Four level lines from each player; the two shop visits are not attempts.
  EXPECT_EQ(t->attempts, 8);
  EXPECT_EQ(t->wins, 5);
  EXPECT_EQ(t->levelReached.median, 3.5);  // the levels they would play next: 4 and 3
}

// Worked out by hand from the fixture. Player 1: level 1 won by the revive (its first loss),
// level 2 lost, then won without it, level 3 won without it; interstitials at 17 s and 39 s
// (level 2) and 64 s (in the shop visit after the won level 2, so as level 3 opened). Player 2:
// level 1 lost, lost again though revived, then won without it, level 2 won; interstitials at
// 21 s and 45.5 s, both at level 1.
TEST(BalanceSummaryTest, TheReviveTheFirstLossTheSteeringAndTheInterstitialsAreWhatTheLinesSay) {
  const BalanceRun run = FixtureRun();
  const BalanceSummary summary = BalanceSummary::Of(run);
  const LevelSummary* l1 = summary.Level(0, "skilled", 1);
  const LevelSummary* l2 = summary.Level(0, "skilled", 2);
  const LevelSummary* l3 = summary.Level(0, "skilled", 3);
  // Stops here if a level is missing, as the pointers are followed from here on.
  ASSERT_TRUE(l1 && l2 && l3);

  EXPECT_EQ(l1->attempts, 4);
  EXPECT_EQ(l1->wins, 2);
  EXPECT_EQ(l1->winsWithoutRevive, 1);
  // One win without the revive in 4 attempts. The revived win leaves the numerator but its attempt
  // stays in the denominator.
  EXPECT_DOUBLE_EQ(l1->winRateWithoutRevive, 0.25);
  // Player 2 was revived at level 1 too but still lost, so that attempt does not count. The share
  // below is of wins, 1 of 2, and not of attempts.
  EXPECT_EQ(l1->winsRevived, 1);
  EXPECT_DOUBLE_EQ(l1->revivedShareOfWins, 0.5);
  EXPECT_EQ(l2->winsWithoutRevive, 2);
  EXPECT_DOUBLE_EQ(l2->revivedShareOfWins, 0);
  EXPECT_DOUBLE_EQ(l3->winRateWithoutRevive, 1);

  // Steering: level 1 has 6.5, 5 and 6 (the revived replay's line has no time), level 2 8, 7, 10.
  EXPECT_EQ(l1->steered, 3);
  EXPECT_DOUBLE_EQ(l1->steering.median, 6);
  EXPECT_DOUBLE_EQ(l1->steering.p25, 5.5);
  EXPECT_DOUBLE_EQ(l1->steering.p75, 6.25);
  EXPECT_DOUBLE_EQ(l2->steering.median, 8);

  // Full-screen adverts per finished level: level 1 saw 1 + 0 + 2 + 2 (+ 1 in the shop visit) in 4 attempts.
  EXPECT_DOUBLE_EQ(l1->advertsPerAttempt, 1.5);

  // Both players lost at level 1 first: nobody reached level 2 unbeaten.
  EXPECT_EQ(l1->firstLosses, 2);
  // Counted on arrival: both players came to level 1 without a loss, though both then had their
  // first one there.
  EXPECT_EQ(l1->playersUnbeaten, 2);
  EXPECT_EQ(l2->playersUnbeaten, 0);

  // Interstitials: player 2's first at level 1, player 1's at level 2; gaps 24.5 s (level 1),
  // 22 s (level 2) and 25 s (level 3, the shop visit's).
  EXPECT_EQ(l1->firstInterstitials, 1);
  EXPECT_EQ(l2->firstInterstitials, 1);
  // A gap belongs to the level of its later interstitial and joins two of the same player. The
  // first interstitial of each player closes no gap, so five interstitials give three gaps.
  EXPECT_EQ(l1->interstitialGaps, 1);
  EXPECT_DOUBLE_EQ(l1->interstitialGapMin, 24.5);
  EXPECT_DOUBLE_EQ(l2->interstitialGapMin, 22);
  EXPECT_EQ(l3->interstitialGaps, 1);
  EXPECT_DOUBLE_EQ(l3->interstitialGapMedian, 25);

  // The band of level 2 runs from level 1 to level 3, so here it covers all that was played.
  const BandSummary* band = summary.Band(0, "skilled", LevelBand::Of(2));
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(band->band.first, 1);
  EXPECT_EQ(band->band.last, 3);
  EXPECT_EQ(band->attempts, 8);
  EXPECT_EQ(band->winsWithoutRevive, 4);
  // 4 of all 8 attempts in the band. Averaging the three levels' own rates (0.25, 2/3 and 1) would
  // give about 0.64 instead.
  EXPECT_DOUBLE_EQ(band->winRateWithoutRevive, 0.5);
  EXPECT_DOUBLE_EQ(band->steering.median, 7);  // of 5, 6, 6.5, 7, 8, 9.5, 10
  EXPECT_EQ(summary.Band(0, "skilled", LevelBand::Of(4)), nullptr) << "a band nobody played has no row";

  const BotTotals* t = summary.Totals(0, "skilled");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->winsWithoutRevive, 4);
  EXPECT_EQ(t->winsRevived, 1);
  // Just player 1's one attempt at level 3 is far enough along to count.
  EXPECT_EQ(t->attemptsFromLevel3, 1);
  EXPECT_EQ(t->winsFromLevel3, 1);
  // Counts players, not losses: player 2 lost twice at level 1 before winning but is counted once.
  EXPECT_EQ(t->lostOnce, 2);
  EXPECT_DOUBLE_EQ(t->firstLossMedian, 1);
  EXPECT_EQ(t->sawInterstitial, 2);
  // The two lowest values come from different players: level 1 from player 2, whose first
  // interstitial began at 21 s, and 17 s from player 1, who was at level 2 by then.
  EXPECT_DOUBLE_EQ(t->firstInterstitialLevelMin, 1);
  EXPECT_DOUBLE_EQ(t->firstInterstitialSecondsMin, 17);
  // Halfway between levels 1 and 2, so this median may fall between two levels, unlike that of the
  // first loss.
  EXPECT_DOUBLE_EQ(t->firstInterstitialLevelMedian, 1.5);
  EXPECT_DOUBLE_EQ(t->firstInterstitialSecondsMedian, 19);
  EXPECT_EQ(t->interstitialGaps, 3);
  EXPECT_DOUBLE_EQ(t->interstitialGapMin, 22);
  EXPECT_DOUBLE_EQ(t->interstitialGapMedian, 24.5);

  // The same figures in summary.csv: the level's own, its band's and the run's on every row.
  std::ostringstream csv;
  BalanceCsv::WriteSummary(run, summary, csv);
  const auto rows = ReadCsv(csv.str());
  // One row for each level played, in rising order; the rows are picked by position below.
  ASSERT_EQ(rows.size(), 3u);
  const auto& row1 = rows[0];
  const auto& row3 = rows[2];
  // Compared as text, so the way a number is written is pinned too: no trailing zeros, and "6" for
  // a whole number.
  EXPECT_EQ(row1.at("win_rate_without_revive"), "0.25");
  EXPECT_EQ(row1.at("revived_share_of_wins"), "0.5");
  EXPECT_EQ(row1.at("steer_seconds_median"), "6");
  EXPECT_EQ(row1.at("adverts_per_attempt"), "1.5");
  EXPECT_EQ(row1.at("interstitial_gap_min"), "24.5");
  EXPECT_EQ(rows[1].at("interstitial_gap_min"), "22");
  // Nobody's first loss came at level 3, which is a known count of 0 and not an empty cell.
  EXPECT_EQ(row3.at("first_losses"), "0");
  EXPECT_EQ(row3.at("band_first"), "1");
  EXPECT_EQ(row3.at("band_last"), "3");
  EXPECT_EQ(row3.at("band_win_rate_without_revive"), "0.5");
  EXPECT_EQ(row3.at("run_first_loss_level_median"), "1");
  // One revived win among the 5 wins of the whole run. It stands on level 3's row although that
  // level had no revive.
  EXPECT_EQ(row3.at("run_revived_share_of_wins"), "0.2");
  EXPECT_EQ(row3.at("run_first_interstitial_seconds_min"), "17");
  EXPECT_EQ(row3.at("run_interstitial_gap_min"), "22");
  EXPECT_EQ(row1.at("run_interstitial_gap_median"), "24.5");
}

// The level by which half the players had their first loss is a level someone lost at, and
// there is none while fewer than half have lost.
TEST(BalanceSummaryTest, TheMedianFirstLossIsTheLevelByWhichHalfThePlayersHadLost) {
  const struct {
    std::vector<int> firstLoss;  // 0: never lost in its three levels
    double median;               // NaN: none
  } cases[] = {
      {{2}, 2}, {{0}, kNoFigure}, {{3, 1}, 1}, {{0, 2}, 2}, {{0, 0, 3}, kNoFigure}, {{0, 3, 2}, 3}, {{1, 2, 3, 0}, 2},
  };
  // Half the players, rounded up, must have lost. With {0, 3, 2} that is two of three, and the
  // second of them lost at level 3. With {0, 0, 3} just one of three lost, so there is no figure.
  // With {3, 1} one of two is enough, so the answer is 1 and not the 2 halfway between.
  for (const auto& c : cases) {
    BalanceRun run;
    run.settings.bots = {"novice"};
    // No items are needed here, since the rows are made by hand and no unlocks are looked at.
    run.contents.push_back(BalanceContent{"content", "/content", {}, {}});
    std::string trace;
    for (int lossAt : c.firstLoss) {
      trace += std::to_string(lossAt) + " ";
      BalancePlayer p;
      p.bot = "novice";
      for (int level = 1; level <= 3; ++level) {
        BalanceLevelRow row;
        row.level = level;
        // Levels start at 1, so a lossAt of 0 matches none and the player wins all three.
        row.won = level != lossAt;
        p.rows.push_back(row);
        if (!row.won) {
          // The lost attempt is already in the list as a copy, so changing the row now affects
          // just the replay. The level then has two rows, the loss first.
          row.won = true;  // the replay, won
          p.rows.push_back(row);
        }
      }
      run.players.push_back(std::move(p));
    }
    SCOPED_TRACE(trace);
    const BalanceSummary summary = BalanceSummary::Of(run);
    const BotTotals* t = summary.Totals(0, "novice");
    ASSERT_NE(t, nullptr);
    // NaN is not equal even to itself, so EXPECT_EQ would fail on a correct result.
    if (std::isnan(c.median)) {
      EXPECT_TRUE(std::isnan(t->firstLossMedian)) << t->firstLossMedian;
    } else {
      EXPECT_EQ(t->firstLossMedian, c.median);
    }
  }
}

TEST(BalanceSummaryTest, LevelsCsvKeepsEveryFieldOfEveryLine) {
  LinesInMemory lines;
  // The run and the kept lines have to come from the same call, because WriteLevels takes both and
  // the cells are compared with the raw JSON.
  const BalanceRun run = FixtureRun(&lines);
  std::ostringstream csv;
  std::string error;
  ASSERT_TRUE(BalanceCsv::WriteLevels(run, lines, csv, error)) << error;
  const auto rows = ReadCsv(csv.str());
  // Ten lines less the two shop visits, which become extra columns and not rows. Checked first, as
  // rows[r++] below has no bounds check.
  ASSERT_EQ(rows.size(), 8u);
  size_t r = 0;
  for (size_t p = 0; p < kLines.size(); ++p) {
    // Starts again for each player but runs on across levels: player 1's level 3 is attempt 4, not
    // 1.
    int attempt = 0;
    for (size_t i = 0; i < kLines[p].size(); ++i) {
      const Json line = Json::parse(kLines[p][i]);
      // The visit was already checked with the level line before it, through the look ahead below.
      if (line.contains("shop")) continue;
      const auto& row = rows[r++];
      SCOPED_TRACE("player " + std::to_string(p + 1) + " line " + std::to_string(i + 1));
      EXPECT_EQ(row.at("player"), std::to_string(p + 1));
      EXPECT_EQ(row.at("seed"), std::to_string(100 + p));
      EXPECT_EQ(row.at("attempt"), std::to_string(++attempt));
      // The cell has to match the JSON text of the value, so numbers are not reformatted and
      // booleans read true or false.
      EXPECT_EQ(row.at("level"), line["level"].dump());
      EXPECT_EQ(row.at("won"), line["won"].dump());
      EXPECT_EQ(row.at("coins"), line["coins"].dump());
      // A level that unlocked nothing has null, which becomes an empty cell and not the word null.
      EXPECT_EQ(row.at("unlocked"), line["unlocked"].is_null() ? "" : line["unlocked"].get<std::string>());
      std::string order;
      for (const Json& o : line["order"]) order += (order.empty() ? "" : " | ") + o.get<std::string>();
      EXPECT_EQ(row.at("order"), order);
      // A level without interstitials has no such key in its line, yet the cell has to say 0.
      EXPECT_EQ(row.at("adverts_interstitial"), std::to_string(line["adverts"].value("interstitial", 0)));
      // The advert times, joined as lists are; none seen is an empty cell, not a count of 0.
      std::string times;
      for (const Json& t : line["adverts_at_s"].value("interstitial", Json::array()))
        times += (times.empty() ? "" : " | ") + t.dump();
      EXPECT_EQ(row.at("adverts_at_s_interstitial"), times);
      // A visit belongs to the level line right before it. The index is checked first because each
      // player's last line is a level, with nothing after it.
      const bool shopNext = i + 1 < kLines[p].size() && Json::parse(kLines[p][i + 1]).contains("shop");
      EXPECT_EQ(row.at("shop"), shopNext ? "true" : "false");
      if (shopNext) {
        const Json shop = Json::parse(kLines[p][i + 1]);
        EXPECT_EQ(row.at("shop_coins_after"), shop["coins_after"].dump());
        EXPECT_EQ(row.at("shop_coins_spent"), shop["coins_spent"].dump());
        EXPECT_EQ(row.at("shop_adverts_shop_coins"), "1");
        // Just player 1's visit showed an interstitial, at 64 s. Player 2's visit showed another
        // kind, so its cell is empty.
        EXPECT_EQ(row.at("shop_adverts_at_s_interstitial"), p == 0 ? "64" : "");
      } else {
        // Empty and not 0, so a level without a visit can be told from a visit that left no coins.
        EXPECT_EQ(row.at("shop_coins_after"), "");
      }
    }
  }
}

TEST(BalanceSummaryTest, LinesThatAreNotAutoplayLinesAreRefusedWithAReason) {
  const struct {
    const char* line;
    const char* reason;
  } cases[] = {
      {"SAVE", "not an autoplay line"},
      {"[1,2]", "not a JSON object"},
      {R"({"level":"one","won":true,"earned":1,"rate":1,"coins":1,"unlocked":null})", "level"},
      {R"({"level":1,"won":true,"earned":1,"rate":1,"unlocked":null})", "coins"},
      {R"({"level":1,"won":true,"earned":1,"rate":1,"coins":1,"unlocked":null,"seconds":-3})", "seconds"},
      {R"({"level":1,"won":true,"earned":1,"rate":1,"coins":1,"unlocked":null,"adverts":{"interstitial":-1}})",
       "negative"},
      {R"({"level":1,"won":true,"earned":1,"rate":1,"coins":1,"unlocked":null,"steer_s":-1})", "steer_s"},
      {R"({"level":1,"won":true,"earned":1,"rate":1,"coins":1,"unlocked":null,"adverts_at_s":{"interstitial":[-2]}})",
       "advert's time"},
      {R"({"level":1,"won":true,"revived":"yes","earned":1,"rate":1,"coins":1,"unlocked":null})", "not an autoplay"},
      {R"({"shop":true,"coins_before":0,"coins_after":0,"unlocked":[]})", "before any level"},
  };
  // Each case needs a new player: the shop line is refused because no level came before it, and a
  // row left by another case would hide that.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    BalancePlayer player;
    std::string error;
    EXPECT_FALSE(player.AddLine(c.line, error));
    // Just a part of the message is looked for, enough to show which field or rule refused the
    // line.
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    // A refused line must leave no half-filled row behind, or the summary would count it as an
    // attempt.
    EXPECT_TRUE(player.rows.empty());
  }
}

TEST(BalanceSummaryTest, CsvFieldsAreQuotedOnlyWhereTheyMustBe) {
  const std::pair<const char*, const char*> cases[] = {
      {"VanillaScoop", "VanillaScoop"}, {"a,b", "\"a,b\""}, {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""}, {"", ""},
  };
  // A comma, a quote or a line break calls for quotes, and a quote inside is doubled. An empty
  // text stays empty, without a pair of quotes.
  for (const auto& [text, field] : cases) EXPECT_EQ(BalanceCsv::Field(text), field) << text;
  EXPECT_EQ(BalanceCsv::Number(0.5), "0.5");
  EXPECT_EQ(BalanceCsv::Number(12.0), "12");
  // At most four decimals, rounded, with trailing zeros dropped, as the two numbers above show.
  EXPECT_EQ(BalanceCsv::Number(2.0 / 3.0), "0.6667");
  // Rounds to zero from below, where plain formatting would leave a minus sign and write "-0".
  EXPECT_EQ(BalanceCsv::Number(-0.00001), "0");
}

}  // namespace
}  // namespace sundae
