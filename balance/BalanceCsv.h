#pragma once
// The balance run's two tables as CSV (comma-separated, quoted where a field needs it):
//
// levels.csv: one row per player and finished level: content, bot, player, seed and attempt
//   (the level's place in the player's run), then every field of the autoplay's line (lists
//   joined with " | ", an object's entries as columns of their own: adverts_interstitial,
//   adverts_at_s_interstitial),
//   then the shop visit that followed, if any, its fields prefixed shop_.
// summary.csv: one row per content folder, bot and level (BalanceSummary's LevelSummary), then
//   the level's band (band_, BandSummary) and the whole run of that bot and content folder
//   (run_, BotTotals), repeated on each row, then the adverts by kind. Empty cells: no figure.
#include <iosfwd>
#include <string>

namespace sundae {

struct BalanceRun;
struct BalanceSummary;
class PlayerLines;

class BalanceCsv {
 public:
  // Reads each player's lines twice (PlayerLines): for the columns, then for the rows. False,
  // with `error` saying why, when a player's lines cannot be read.
  static bool WriteLevels(const BalanceRun& run, PlayerLines& lines, std::ostream& out, std::string& error);
  static void WriteSummary(const BalanceRun& run, const BalanceSummary& summary, std::ostream& out);

  // One field, quoted when it holds a comma, a quote or a line break.
  static std::string Field(const std::string& text);
  // A number with at most `decimals` decimals and no trailing zeros: 0.5, 12, 3.14.
  static std::string Number(double value, int decimals = 4);
};

}  // namespace sundae
