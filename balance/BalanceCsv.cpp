/*
 * Writes a balance run as two CSV tables. The level table has a row per attempt, taken from the
 * players' JSON lines: a first pass over them learns which columns exist and a second writes the
 * rows, so the source must give the same lines twice. The summary table has a row per level entry
 * of the finished summary, with the figures of its band and of the whole run repeated beside it.
 * In both, cells are matched to the header by position alone, so a column must be added at the
 * same place in each; quoting happens once, when a row is written.
 */
#include "balance/BalanceCsv.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <ostream>
#include <set>

#include "balance/BalanceRun.h"
#include "balance/BalanceSummary.h"
#include "balance/PlayerLines.h"

namespace sundae {

namespace {

using Json = nlohmann::ordered_json;

// Strings come out without JSON quotes and null as an empty cell. The rest is dumped on one line,
// with invalid UTF-8 replaced, because the default handler would throw on it.
std::string Scalar(const Json& v) {
  if (v.is_null()) return "";
  if (v.is_string()) return v.get<std::string>();
  if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
  return v.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Puts a list into one cell: [3, 5, 8] becomes 3 | 5 | 8 and an empty list an empty cell. The
// separator has no comma, so it does not itself force the cell to be quoted.
std::string Joined(const Json& list) {
  std::string text;
  for (const Json& v : list) {
    if (!text.empty()) text += " | ";
    text += v.is_structured() ? v.dump(-1, ' ', false, Json::error_handler_t::replace) : Scalar(v);
  }
  return text;
}

// The columns of a kind of line: top-level keys in the order first seen, an object's keys
// sorted (the standard advert kinds first) so that every file lists them alike.
class Columns {
 public:
  // The prefix goes in front of each column name and keeps the shop's fields apart from level
  // fields of the same name.
  explicit Columns(std::string prefix) : prefix_(std::move(prefix)) {}

  // Has to see the lines before Header or Cells is used: a key found later would add a column that
  // the header already written does not have.
  void See(const Json& line) {
    for (const auto& [key, value] : line.items()) {
      if (std::find(keys_.begin(), keys_.end(), key) == keys_.end()) keys_.push_back(key);
      if (value.is_object())
        for (const auto& [sub, entry] : value.items()) {
          // One line with an entry is enough to give it a column, so advert kinds seen by a single
          // player appear in the table for everyone.
          subKeys_[key].insert(sub);
          // A single list among the entries marks the whole key, which changes what Cells writes
          // for a missing entry from 0 to blank.
          if (entry.is_array()) lists_.insert(key);
        }
    }
  }
  // Leaves a key out (the shop line's "shop", which its presence already says).
  void Skip(const std::string& key) { skipped_.insert(key); }

  // A plain key gives one column and an object one per entry. With the prefix shop_, a key coins
  // becomes shop_coins, and an object adverts with an entry video becomes shop_adverts_video.
  std::vector<std::string> Header() const {
    std::vector<std::string> names;
    for (const std::string& key : keys_) {
      if (skipped_.count(key)) continue;
      auto sub = subKeys_.find(key);
      if (sub == subKeys_.end()) {
        names.push_back(prefix_ + key);
      } else {
        for (const std::string& s : Ordered(sub->second)) names.push_back(prefix_ + key + "_" + s);
      }
    }
    return names;
  }

  // Walks the keys exactly as Header does, with the same skips and the same order, so the cells
  // line up with the names. A null line, used for a level without a shop visit, yields the full
  // number of cells, each blank.
  std::vector<std::string> Cells(const Json* line) const {
    std::vector<std::string> cells;
    for (const std::string& key : keys_) {
      if (skipped_.count(key)) continue;
      const Json* value = line && line->contains(key) ? &line->at(key) : nullptr;
      auto sub = subKeys_.find(key);
      // This key never held an object with entries, so it has a single column.
      if (sub == subKeys_.end()) {
        if (!value) {
          cells.emplace_back();
        } else if (value->is_array()) {
          cells.push_back(Joined(*value));
        } else {
          cells.push_back(Scalar(*value));
        }
        continue;
      }
      // An object without the entry counts none of it (an advert kind not seen is 0), or, for
      // an object of lists (the advert times), lists none.
      const std::string none = line && !lists_.count(key) ? "0" : "";
      for (const std::string& s : Ordered(sub->second)) {
        // A key that is absent, or holds a plain value where other lines have an object, has no
        // entry to find, so each of its columns gets the default.
        const Json* entry = value && value->is_object() && value->contains(s) ? &value->at(s) : nullptr;
        if (!entry) {
          cells.push_back(none);
        } else {
          cells.push_back(entry->is_array() ? Joined(*entry) : Scalar(*entry));
        }
      }
    }
    return cells;
  }

 private:
  // The standard kinds come in their fixed order and only if they were seen; the rest follow
  // alphabetically, as the set yields them. The result depends on which keys exist, not on which
  // came first.
  static std::vector<std::string> Ordered(const std::set<std::string>& keys) {
    std::vector<std::string> out;
    for (const std::string& k : StandardAdvertKinds())
      if (keys.count(k)) out.push_back(k);
    for (const std::string& k : keys)
      if (std::find(out.begin(), out.end(), k) == out.end()) out.push_back(k);
    return out;
  }

  std::string prefix_;
  // Decides the order of the columns, which follows the lines instead of the alphabet.
  std::vector<std::string> keys_;
  // A key listed here is spread over several columns; one without an entry takes a single column.
  std::map<std::string, std::set<std::string>> subKeys_;
  std::set<std::string> lists_;  // objects whose entries are lists
  std::set<std::string> skipped_;
};

// Cells must arrive unquoted, since each passes through Field here and would otherwise be quoted
// twice.
void WriteRow(std::ostream& out, const std::vector<std::string>& cells) {
  for (size_t i = 0; i < cells.size(); ++i) out << (i ? "," : "") << BalanceCsv::Field(cells[i]);
  out << "\n";
}

}  // namespace

// Only text with a comma, a quote or a line break is wrapped, and quotes inside are doubled: say
// "hi" becomes "say ""hi""". Other text is returned as it is.
std::string BalanceCsv::Field(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string BalanceCsv::Number(double value, int decimals) {
  // Infinity and NaN have no useful form in a table, so they become an empty cell.
  if (!std::isfinite(value)) return "";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  std::string s = buf;
  // Zeros are removed only behind a decimal point: with two decimals 12.50 becomes 12.5 and 3.00
  // becomes 3. Without this test, 100 printed with no decimals would shrink to 1.
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  // A tiny negative value rounds to a signed zero: -0.001 with two decimals prints as -0.00, is
  // trimmed to -0 and ends as 0.
  if (s == "-0") s = "0";
  return s;
}

namespace {

// Hands each of the run's rows to `visit` (the player, the level's line, the shop visit's or
// null), player by player in the run's order, each player's lines read from `lines`.
template <class F>
bool ForEachRow(const BalanceRun& run, PlayerLines& lines, std::string& error, F visit) {
  std::string text;
  for (const BalancePlayer& p : run.players) {
    Json line;
    try {
      // Read sets the error itself on failure, so it is passed on as it stands.
      if (!lines.Read(p, text, error)) return false;
      line = Json::parse(text);
      const Json& all = line.at("lines");
      for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].contains("shop")) continue;  // with the level it followed
        // A shop visit is the line right after its level, so looking one line ahead finds it; the
        // size test protects the last line.
        const bool shop = i + 1 < all.size() && all[i + 1].contains("shop");
        // The pointers lead into this player's parsed document, which is gone when the next player
        // is read, so visit must copy what it wants to keep.
        visit(p, all[i], shop ? &all[i + 1] : nullptr);
      }
    } catch (const std::exception& e) {
      // Covers broken JSON, a missing list of lines and anything thrown inside visit. Rows of
      // earlier players have been handed over by then.
      error = "the lines of " + p.bot + " player " + std::to_string(p.number) + " cannot be read: " + e.what();
      return false;
    }
  }
  return true;
}

}  // namespace

bool BalanceCsv::WriteLevels(const BalanceRun& run, PlayerLines& lines, std::ostream& out, std::string& error) {
  Columns level("");
  Columns shop("shop_");
  shop.Skip("shop");
  // The first pass only collects columns. If a player cannot be read it fails here, before
  // anything has gone to the output.
  const bool seen = ForEachRow(run, lines, error, [&](const BalancePlayer&, const Json& line, const Json* visit) {
    level.See(line);
    if (visit) shop.See(*visit);
  });
  if (!seen) return false;
  // The run's own columns come first; an autoplay field of the same name keeps a prefix.
  const std::vector<std::string> own = {"content", "bot", "player", "seed", "attempt"};
  std::vector<std::string> header = own;
  for (std::string name : level.Header()) {
    if (std::find(own.begin(), own.end(), name) != own.end()) name = "autoplay_" + name;
    header.push_back(name);
  }
  // This column says whether a shop visit followed, which is why the shop line's own key of that
  // name is skipped above.
  header.push_back("shop");
  for (const std::string& name : shop.Header()) header.push_back(name);
  WriteRow(out, header);

  const BalancePlayer* player = nullptr;
  size_t attempt = 0;
  std::vector<std::string> cells;
  return ForEachRow(run, lines, error, [&](const BalancePlayer& p, const Json& line, const Json* visit) {
    // Players are told apart by address, which works because the rows refer to the elements of
    // run.players. The count runs over the player's attempts at all levels: 1, 2, 3 and so on,
    // then 1 again for the next player.
    attempt = &p == player ? attempt + 1 : 1;
    player = &p;
    cells = {run.contents[p.content].label, p.bot, std::to_string(p.number), std::to_string(p.seed),
             std::to_string(attempt)};
    for (std::string& c : level.Cells(&line)) cells.push_back(std::move(c));
    // Same order as the header: own columns, level, this flag, shop. Without a visit the shop
    // cells are blank, but they are still written.
    cells.push_back(visit ? "true" : "false");
    for (std::string& c : shop.Cells(visit)) cells.push_back(std::move(c));
    WriteRow(out, cells);
  });
}

namespace {

// The steering seconds of attempts that ran to the finish line; empty where none did.
std::string Steering(int steered, double seconds) { return steered > 0 ? BalanceCsv::Number(seconds, 2) : ""; }

// The columns the level's band and the whole run add to each of their level rows, so that a
// spreadsheet filtered by bot shows them beside the levels.
std::vector<std::string> BandAndRunCells(const BalanceSummary& summary, const LevelSummary& s) {
  using N = BalanceCsv;
  // Returns 16 cells on both ways out, 4 for the band and 12 for the run, to match the header's
  // columns from band_first to run_interstitial_gap_median.
  std::vector<std::string> cells;
  const LevelBand& band = LevelBand::Of(s.level);
  const BandSummary* b = summary.Band(s.content, s.bot, band);
  cells.push_back(std::to_string(band.first));
  // The last band's end is left blank, so a table reader sees it as open.
  cells.push_back(band.last == LevelBand::All().back().last ? "" : std::to_string(band.last));
  cells.push_back(b ? N::Number(b->winRateWithoutRevive) : "");
  cells.push_back(b ? Steering(b->steered, b->steering.median) : "");
  const BotTotals* t = summary.Totals(s.content, s.bot);
  if (!t) {
    // Fills in one blank for each run column pushed below; the two counts have to change together.
    cells.resize(cells.size() + 12);
    return cells;
  }
  // The cast avoids integer division: 3 of 4 gives 0.75, not 0. With nothing to divide by the cell
  // is blank, which sets it apart from a true 0.
  auto ratio = [](int part, int whole) { return whole > 0 ? N::Number(static_cast<double>(part) / whole) : ""; };
  cells.push_back(ratio(t->winsWithoutRevive, t->attempts));
  // Divided by the wins, unlike the line above, which divides by the attempts, so the two shares
  // do not add up to 1.
  cells.push_back(ratio(t->winsRevived, t->wins));
  cells.push_back(N::Number(t->firstLossMedian));
  cells.push_back(std::to_string(t->lostOnce));
  cells.push_back(ratio(t->winsFromLevel3, t->attemptsFromLevel3));
  cells.push_back(ratio(t->advertsTotal, t->attempts));
  cells.push_back(N::Number(t->firstInterstitialLevelMin));
  cells.push_back(N::Number(t->firstInterstitialSecondsMin, 2));
  cells.push_back(N::Number(t->firstInterstitialLevelMedian));
  cells.push_back(N::Number(t->firstInterstitialSecondsMedian, 2));
  cells.push_back(N::Number(t->interstitialGapMin, 2));
  cells.push_back(N::Number(t->interstitialGapMedian, 2));
  return cells;
}

}  // namespace

// The names up to interstitial_gap_median match the cells built in the loop, the band and run
// names match BandAndRunCells, and the advert kinds follow at the end. Their number varies with
// the run, so the columns before them keep their places.
void BalanceCsv::WriteSummary(const BalanceRun& run, const BalanceSummary& summary, std::ostream& out) {
  std::vector<std::string> header = {"content",
                                     "bot",
                                     "level",
                                     "players",
                                     "attempts",
                                     "wins",
                                     "win_rate",
                                     "attempts_per_player",
                                     "coins_p25",
                                     "coins_median",
                                     "coins_p75",
                                     "seconds_p25",
                                     "seconds_median",
                                     "seconds_p75",
                                     "seconds_total",
                                     "coins_earned",
                                     "coins_per_minute",
                                     "adverts_p25",
                                     "adverts_median",
                                     "adverts_p75",
                                     "adverts_total",
                                     "adverts_per_10_minutes",
                                     "wins_without_revive",
                                     "win_rate_without_revive",
                                     "wins_revived",
                                     "revived_share_of_wins",
                                     "steer_seconds_p25",
                                     "steer_seconds_median",
                                     "steer_seconds_p75",
                                     "adverts_per_attempt",
                                     "players_unbeaten",
                                     "first_losses",
                                     "first_interstitials",
                                     "interstitial_gap_min",
                                     "interstitial_gap_median",
                                     "band_first",
                                     "band_last",
                                     "band_win_rate_without_revive",
                                     "band_steer_seconds_median",
                                     "run_win_rate_without_revive",
                                     "run_revived_share_of_wins",
                                     "run_first_loss_level_median",
                                     "run_players_lost",
                                     "run_win_rate_from_level_3",
                                     "run_adverts_per_attempt",
                                     "run_first_interstitial_level_min",
                                     "run_first_interstitial_seconds_min",
                                     "run_first_interstitial_level_median",
                                     "run_first_interstitial_seconds_median",
                                     "run_interstitial_gap_min",
                                     "run_interstitial_gap_median"};
  for (const std::string& kind : summary.advertKinds) header.push_back("adverts_" + kind);
  WriteRow(out, header);
  for (const LevelSummary& s : summary.levels) {
    // Rates are written as fractions, so a win rate of 35 % appears as 0.35. Counts go through
    // to_string and are exact; measured values are rounded by Number.
    std::vector<std::string> cells = {run.contents[s.content].label,
                                      s.bot,
                                      std::to_string(s.level),
                                      std::to_string(s.players),
                                      std::to_string(s.attempts),
                                      std::to_string(s.wins),
                                      Number(s.winRate),
                                      Number(s.attemptsPerPlayer),
                                      Number(s.coins.p25),
                                      Number(s.coins.median),
                                      Number(s.coins.p75),
                                      Number(s.seconds.p25, 2),
                                      Number(s.seconds.median, 2),
                                      Number(s.seconds.p75, 2),
                                      Number(s.secondsTotal, 2),
                                      std::to_string(s.coinsEarned),
                                      Number(s.coinsPerMinute, 2),
                                      Number(s.adverts.p25),
                                      Number(s.adverts.median),
                                      Number(s.adverts.p75),
                                      std::to_string(s.advertsTotal),
                                      Number(s.advertsPerTenMinutes, 2),
                                      std::to_string(s.winsWithoutRevive),
                                      Number(s.winRateWithoutRevive),
                                      std::to_string(s.winsRevived),
                                      Number(s.revivedShareOfWins),
                                      Steering(s.steered, s.steering.p25),
                                      Steering(s.steered, s.steering.median),
                                      Steering(s.steered, s.steering.p75),
                                      Number(s.advertsPerAttempt),
                                      std::to_string(s.playersUnbeaten),
                                      std::to_string(s.firstLosses),
                                      std::to_string(s.firstInterstitials),
                                      Number(s.interstitialGapMin, 2),
                                      Number(s.interstitialGapMedian, 2)};
    for (std::string& c : BandAndRunCells(summary, s)) cells.push_back(std::move(c));
    for (const std::string& kind : summary.advertKinds) {
      // A kind missing at this level is written as 0, since its column exists for the whole table.
      auto it = s.advertsByKind.find(kind);
      cells.push_back(std::to_string(it == s.advertsByKind.end() ? 0 : it->second));
    }
    WriteRow(out, cells);
  }
}

}  // namespace sundae
