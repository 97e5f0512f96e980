/*
 * Writes a ChunkSheet as one HTML page: an introduction, a list of the hardest and easiest chunk
 * for each bot that played, and a table with a row per chunk. WriteChunkSheetPage streams the page
 * from top to bottom, and the helpers above it write or format single pieces. Names and other text
 * from the sheet pass through BalanceReport::Escape on the way. Pictures are only referred to by
 * name, so their files must be in place when the page is viewed.
 */
#include "app/ChunkSheetPage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "balance/BalanceReport.h"

namespace sundae {

namespace {

// Rounds to the nearest whole percent, halves away from zero: 0.625 gives 63 %, and 0.996 already
// shows as 100 %.
std::string Percent(double share) { return std::to_string(static_cast<int>(std::lround(share * 100))) + " %"; }

std::string OneDecimal(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

// Red for a chunk that few win, through yellow, to green for one that all win.
std::string WinColour(double share) {
  // The clamp keeps each colour channel within two hex digits.
  const double t = std::clamp(share, 0.0, 1.0);
  // Below 0.5 only green rises, from 150 to 230; above it only red falls, from 240 to 130. The
  // halves meet at 0.5 without a jump: 0 gives #f09696, 0.25 gives #f0be96, 0.5 gives #f0e696 and
  // 1 gives #82e696.
  const int red = static_cast<int>(std::lround(t < 0.5 ? 240 : 240 - (t - 0.5) * 2 * 110));
  const int green = static_cast<int>(std::lround(t < 0.5 ? 150 + t * 2 * 80 : 230));
  char text[16];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", red, green, 150);
  return text;
}

// A chunk's path that may break after its slashes, so long band paths keep the column narrow.
std::string BreakablePath(const std::string& path) {
  std::string out;
  // Escaped first, with the break tags added after; the other way round the tags would be escaped
  // too and show as text.
  for (char c : BalanceReport::Escape(path)) {
    out += c;
    if (c == '/') out += "<wbr>";
  }
  return out;
}

void Picture(std::ostream& out, const std::string& file, const std::string& alt) {
  // Without a picture a cell is still written, so the columns after it stay in place.
  if (file.empty()) {
    out << "<td class=\"none\">no picture</td>";
    return;
  }
  out << "<td><a href=\"" << BalanceReport::Escape(file) << "\"><img src=\"" << BalanceReport::Escape(file)
      << "\" alt=\"" << BalanceReport::Escape(alt) << "\" width=\"135\" height=\"240\"></a></td>";
}

void List(std::ostream& out, const std::vector<std::string>& items) {
  if (items.empty()) {
    out << "<span class=\"none\">none</span>";
    return;
  }
  out << "<ul>";
  for (const std::string& i : items) out << "<li>" << BalanceReport::Escape(i) << "</li>";
  out << "</ul>";
}

// How hard a chunk was for a bot: its win rate, then its rate without the revive.
std::pair<double, double> Ease(const ChunkBotFigures& f) { return {f.WinRate(), f.CleanWinRate()}; }

std::string Rates(const ChunkBotFigures& f) {
  return Percent(f.WinRate()) + " won, " + Percent(f.CleanWinRate()) + " without revive";
}

// The chunks a bot found hardest and easiest (by win rate, then by wins without the revive).
void Extremes(std::ostream& out, const ChunkSheet& sheet, const std::string& bot) {
  const ChunkSheetRow* hardest = nullptr;
  const ChunkSheetRow* easiest = nullptr;
  for (const ChunkSheetRow& row : sheet.rows) {
    auto it = row.bots.find(bot);
    // A chunk on which the bot played no levels has no rate to rank.
    if (it == row.bots.end() || it->second.levels == 0) continue;
    // Pairs compare by their first value and, on a tie, by the second: 0.5 won with 0.2 without
    // revive is harder than 0.5 with 0.3. The comparison is strict, so among equals the first row
    // stays.
    if (!hardest || Ease(it->second) < Ease(hardest->bots.at(bot))) hardest = &row;
    if (!easiest || Ease(it->second) > Ease(easiest->bots.at(bot))) easiest = &row;
  }
  // The first row that counts sets both pointers, so one test covers them. A bot that played
  // nothing gets no entry.
  if (!hardest) return;
  const ChunkBotFigures& hard = hardest->bots.at(bot);
  const ChunkBotFigures& easy = easiest->bots.at(bot);
  out << "<li><b>" << BalanceReport::Escape(bot) << "</b>: ";
  // When the two ends are equal, all the chunks between them are too, and naming two of them would
  // mislead.
  if (Ease(hard) == Ease(easy)) {
    out << "the same on every chunk (" << Rates(hard) << ")</li>\n";
    return;
  }
  // These links lead to the row ids that WriteChunkSheetPage writes; both must be made from the
  // path in the same way.
  out << "hardest <a href=\"#" << BalanceReport::Escape(hardest->path) << "\">" << BalanceReport::Escape(hardest->path)
      << "</a> (" << Rates(hard) << "), easiest <a href=\"#" << BalanceReport::Escape(easiest->path) << "\">"
      << BalanceReport::Escape(easiest->path) << "</a> (" << Rates(easy) << ")</li>\n";
}

}  // namespace

void WriteChunkSheetPage(const ChunkSheet& sheet, std::ostream& out) {
  out << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
         "<title>Sundae Run: chunk sheet</title>\n<style>\n"
         "body{font-family:sans-serif;margin:1.5em;color:#222}\n"
         "table{border-collapse:collapse}\n"
         "th,td{border:1px solid #ccc;padding:4px 8px;vertical-align:top}\n"
         "th{background:#f3eef7}\n"
         "td.fig{text-align:right;white-space:nowrap}\n"
         "td.path{font-family:monospace;max-width:16em}\n"
         "td.parts{min-width:11em}\n"
         ".none{color:#999}\n"
         "ul{margin:0;padding-left:1.1em}\n"
         "img{display:block;border:1px solid #ddd}\n"
         "</style></head><body>\n<h1>Chunk sheet</h1>\n";
  out << "<p>Every chunk template of <code>" << BalanceReport::Escape(sheet.contentDir)
      << "</code>, each in a level made of it alone after the lead-in (<code>sundae --chunk PATH</code>). "
      << sheet.players << " players per bot, " << sheet.levels << " level" << (sheet.levels == 1 ? "" : "s")
      << " each, starting at level " << sheet.startLevel << " with every item unlocked, seed " << sheet.seed
      << ". The same players meet every chunk, after the same lead-in. Win rates are per level played; pickups are "
         "the scoops and fruits stacked per level. As in every level, the finish stands 2.1 m before the end of the "
         "last chunk: what a chunk holds beyond it is not reached here.</p>\n";
  if (sheet.interrupted) out << "<p><b>Stopped before every player had played: the figures are partial.</b></p>\n";
  out << "<ul>\n";
  for (const std::string& bot : sheet.bots) Extremes(out, sheet, bot);
  // Five headings span both header rows, and each bot spans three columns that the second row
  // names. Another figure per bot needs a change to this span, the second row, the cells and the
  // span of the "no levels played" cell.
  out << "</ul>\n<table>\n<tr><th rowspan=\"2\">chunk</th><th rowspan=\"2\">from above</th>"
         "<th rowspan=\"2\">follow camera</th><th rowspan=\"2\">holders</th><th rowspan=\"2\">stations</th>";
  for (const std::string& bot : sheet.bots) out << "<th colspan=\"3\">" << BalanceReport::Escape(bot) << "</th>";
  out << "</tr>\n<tr>";
  for (size_t i = 0; i < sheet.bots.size(); ++i) out << "<th>won</th><th>without revive</th><th>pickups</th>";
  out << "</tr>\n";
  for (const ChunkSheetRow& row : sheet.rows) {
    out << "<tr id=\"" << BalanceReport::Escape(row.path) << "\"><td class=\"path\">" << BreakablePath(row.path);
    if (!row.pictureProblem.empty())
      out << "<br><span class=\"none\">" << BalanceReport::Escape(row.pictureProblem) << "</span>";
    out << "</td>";
    Picture(out, row.aboveImage, row.path + " from above");
    Picture(out, row.followImage, row.path + " from the follow camera");
    out << "<td class=\"parts\">";
    List(out, row.holders);
    out << "</td><td class=\"parts\">";
    List(out, row.stations);
    out << "</td>";
    for (const std::string& bot : sheet.bots) {
      auto it = row.bots.find(bot);
      // A bot may be absent from the row or be there with no levels; either way one cell across
      // its three columns keeps the table aligned.
      if (it == row.bots.end() || it->second.levels == 0) {
        out << "<td class=\"none\" colspan=\"3\">no levels played</td>";
        continue;
      }
      const ChunkBotFigures& f = it->second;
      // Both rates use the same colour scale, so a win rate that rests on the revive shows as two
      // different colours side by side.
      out << "<td class=\"fig\" style=\"background:" << WinColour(f.WinRate()) << "\">" << Percent(f.WinRate())
          << "</td><td class=\"fig\" style=\"background:" << WinColour(f.CleanWinRate()) << "\">"
          << Percent(f.CleanWinRate()) << "</td><td class=\"fig\">" << OneDecimal(f.PickupsPerLevel());
      // The pickups cell is still open here, so the note on failed players goes inside it and
      // needs no column of its own.
      if (f.failedPlayers) out << "<br><span class=\"none\">" << f.failedPlayers << " failed</span>";
      out << "</td>";
    }
    out << "</tr>\n";
  }
  out << "</table>\n</body></html>\n";
}

}  // namespace sundae
