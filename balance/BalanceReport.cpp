/*
 * Writes a balance run as one HTML page, straight to a stream. Write sets the page order: the
 * run's settings, a warning if the run is incomplete, the tables, then the charts, with the unlock
 * table under its own chart. The tables that compare bots take their rows or columns from
 * BalanceSeries::Of(run), so a bot and content folder keep the same place and swatch in each. The
 * figures come ready from the summary, apart from a few rates worked out in KeyFigures. Names,
 * labels and messages from the run pass through Escape; the charts' SVG goes in as it is.
 */
#include "balance/BalanceReport.h"

#include <ostream>

#include "balance/BalanceCsv.h"
#include "balance/BalanceRun.h"
#include "balance/BalanceSeries.h"
#include "balance/BalanceSummary.h"
#include "balance/BalanceTargets.h"

namespace sundae {

namespace {

// Copied into the page's style element, so the page needs no stylesheet beside it. The functions
// below write these class names, so a name changed here must change there too.
const char* const kStyle = R"(
body { font-family: "DejaVu Sans", "Helvetica Neue", Arial, sans-serif; color: #222; margin: 0; background: #f4f4f2; }
main { max-width: 1000px; margin: 0 auto; padding: 24px 20px 48px; }
h1 { font-size: 28px; margin: 0 0 4px; }
h2 { font-size: 20px; margin: 0 0 6px; }
p.lead { margin: 0 0 16px; color: #444; }
section { background: #fff; border-radius: 8px; padding: 16px 18px; margin: 0 0 18px; box-shadow: 0 1px 3px rgba(0,0,0,.12); }
figure { margin: 0; }
figure svg { display: block; width: 100%; height: auto; }
figcaption, .note { color: #555; font-size: 14px; margin: 4px 0 8px; }
table { border-collapse: collapse; font-size: 14px; width: 100%; }
th, td { text-align: left; padding: 4px 8px; border-bottom: 1px solid #e4e4e4; }
th { background: #f0f0ee; }
td.n { text-align: right; font-variant-numeric: tabular-nums; }
td:first-child { white-space: nowrap; }
.swatch { display: inline-block; width: 12px; height: 12px; border-radius: 2px; margin-right: 6px; vertical-align: -1px; }
.warn { background: #fff4d6; border-left: 4px solid #e0a800; }
div.wide { overflow-x: auto; }
table.targets td:first-child { white-space: normal; min-width: 12em; }
table.targets td:nth-child(2) { min-width: 9em; }
table.targets td.n { white-space: nowrap; }
td.met { color: #1b6e2a; }
td.missed { color: #a61b1b; font-weight: 600; }
code { font-size: 13px; }
)";

// One decimal unless told otherwise, and trailing zeros are dropped: 12.04 prints as 12.
std::string N(double v, int decimals = 1) { return BalanceCsv::Number(v, decimals); }

// The median with the middle half in brackets: 12, 9 and 15 give 12 (9–15). `scale` multiplies all
// three before rounding. The result is markup and must not go through Escape.
std::string Range(const Quartiles& q, double scale = 1, int decimals = 0) {
  return N(q.median * scale, decimals) + " <span class=\"note\">(" + N(q.p25 * scale, decimals) + "\xE2\x80\x93" +
         N(q.p75 * scale, decimals) + ")</span>";
}

// Returns markup too: the label is escaped here, while the colour goes into the style attribute as
// it is and must be a CSS colour.
std::string Swatch(const BalanceSeries& s) {
  return "<span class=\"swatch\" style=\"background:" + s.colour + "\"></span>" + BalanceReport::Escape(s.label);
}

// `adsFill` is read only when set, and a set rate of 0 still prints as 0 rather than as the
// content's own rate.
void Header(const BalanceRun& run, std::ostream& out) {
  const BalanceSettings& st = run.settings;
  out << "<h1>Balance report</h1>\n<p class=\"lead\">" << st.players << " simulated player"
      << (st.players == 1 ? "" : "s") << " per bot" << (run.contents.size() > 1 ? " and content folder" : "")
      << ", each from a new progress record, " << st.levels << " finished level" << (st.levels == 1 ? "" : "s")
      << " each (won or lost), "
      << (st.shopEvery > 0
              ? "a shop visit after every " + std::to_string(st.shopEvery) + (st.shopEvery == 1 ? " level" : " levels")
              : std::string("no shop visits"))
      << "; seed " << st.seed << "; "
      << (st.adsFill ? "advert fill rate " + BalanceCsv::Number(*st.adsFill)
                     : std::string("the content's advert fill rate"))
      << ". Bots: ";
  for (size_t i = 0; i < st.bots.size(); ++i) out << (i ? ", " : "") << BalanceReport::Escape(st.bots[i]);
  out << ".</p>\n<p class=\"note\">Content: ";
  for (size_t i = 0; i < run.contents.size(); ++i) {
    out << (i ? "; compared with " : "") << "<b>" << BalanceReport::Escape(run.contents[i].label) << "</b> <code>"
        << BalanceReport::Escape(run.contents[i].path) << "</code>";
  }
  out << "</p>\n";
}

void Warnings(const BalanceRun& run, std::ostream& out) {
  // Counted before anything is written, so that a complete run gets no section. A player who
  // stopped with an error can count in both numbers.
  int failed = 0, unfinished = 0;
  for (const BalancePlayer& p : run.players) {
    failed += p.error.empty() ? 0 : 1;
    unfinished += p.finished ? 0 : 1;
  }
  if (!run.interrupted && failed == 0 && unfinished == 0) return;
  out << "<section class=\"warn\"><h2>Incomplete run</h2>\n";
  if (run.interrupted)
    out << "<p>The run was stopped before every player was done: the figures cover what was gathered, " << unfinished
        << " of " << run.players.size() << " players did not play every level.</p>\n";
  if (failed > 0) {
    out << "<p>" << failed << " player" << (failed == 1 ? "" : "s") << " stopped with an error:</p><ul>\n";
    int shown = 0;
    for (const BalancePlayer& p : run.players) {
      if (p.error.empty()) continue;
      // Ten errors are listed, and the eleventh failed player writes the rest as a number: 13
      // failed give 10 entries, then "and 3 more". Exactly 10 give no such entry.
      if (++shown > 10) {
        out << "<li>and " << failed - 10 << " more (see the command's output)</li>\n";
        break;
      }
      out << "<li>" << BalanceReport::Escape(p.bot) << " player " << p.number << " (seed " << p.seed << ", "
          << BalanceReport::Escape(run.contents[p.content].label) << "): " << BalanceReport::Escape(p.error)
          << "</li>\n";
    }
    out << "</ul>\n";
  }
  out << "</section>\n";
}

// The rates are taken over all the bot's players together, not as a mean of each player's rate: 45
// wins in 60 attempts give 75%, 300 coins in 600 seconds 30 per minute, 4 adverts in 1200 seconds
// 2 per 10 minutes. A group without attempts or play time shows 0 instead of dividing by zero.
void KeyFigures(const BalanceRun& run, const BalanceSummary& summary, std::ostream& out) {
  out << "<section><h2>At a glance</h2>\n<table><tr><th>Bot</th><th>Players</th><th>Level reached</th>"
         "<th>Wins per attempt</th><th>Minutes played</th><th>Coins held at the end</th><th>Coins per minute</th>"
         "<th>Adverts per 10 minutes</th></tr>\n";
  for (const BalanceSeries& s : BalanceSeries::Of(run)) {
    const BotTotals* t = summary.Totals(s.content, s.bot);
    if (!t) continue;
    out << "<tr><td>" << Swatch(s) << "</td><td class=\"n\">" << t->players << "</td><td class=\"n\">"
        << Range(t->levelReached) << "</td><td class=\"n\">" << N(t->attempts ? 100.0 * t->wins / t->attempts : 0)
        << "%</td><td class=\"n\">" << N(t->players ? t->seconds / 60 / t->players : 0) << "</td><td class=\"n\">"
        << Range(t->coins) << "</td><td class=\"n\">" << N(t->seconds > 0 ? t->coinsEarned * 60.0 / t->seconds : 0)
        << "</td><td class=\"n\">" << N(t->seconds > 0 ? t->advertsTotal * 600.0 / t->seconds : 0) << "</td></tr>\n";
  }
  out << "</table>\n<p class=\"note\">Level reached: the level each player would play next, median (middle half "
         "of the players in brackets). Minutes played: per player, adverts and shop visits included.</p>"
         "</section>\n";
}

// The cells are written in the order of `f.cells`, with no lookup by bot, so BalanceTargets must
// give one cell per series in the order of BalanceSeries::Of, or values land under the wrong
// heading.
void Targets(const BalanceRun& run, const BalanceSummary& summary, std::ostream& out) {
  const std::vector<BalanceSeries> series = BalanceSeries::Of(run);
  out << "<section id=\"targets\"><h2>Key figures against their targets</h2>\n<div class=\"wide\"><table "
         "class=\"targets\"><tr><th>Key "
         "figure</th>"
         "<th>Target</th>";
  for (const BalanceSeries& s : series) out << "<th>" << Swatch(s) << "</th>";
  out << "</tr>\n";
  for (const KeyFigure& f : BalanceTargets::Of(run, summary)) {
    out << "<tr><td>" << BalanceReport::Escape(f.measure) << "</td><td>" << BalanceReport::Escape(f.target) << "</td>";
    for (const KeyFigureCell& c : f.cells) {
      // The leading space lets one string serve twice: it makes the class "n met" and the title
      // "target met". Any other verdict gives an empty string, hence a plain cell without a mark.
      const char* verdict =
          c.verdict == TargetVerdict::Met ? " met" : (c.verdict == TargetVerdict::Missed ? " missed" : "");
      out << "<td class=\"n" << verdict << "\">" << BalanceReport::Escape(c.value);
      if (*verdict) out << " <span title=\"target" << verdict << "\">" << BalanceTargets::Mark(c.verdict) << "</span>";
      out << "</td>";
    }
    out << "</tr>\n";
  }
  out << "</table></div>\n<p class=\"note\">\xE2\x9C\x93 met, \xE2\x9C\x97 missed. A target that names a bot is judged "
         "for that bot only (novice: a new player; skilled: a practised one; idle: one who never steers); the other "
         "figures stand beside it for comparison. A win without the revive is won at the first judgement; with "
         "<code>--ads-fill 0</code> no player can watch the revive's video. Steering runs from the Go press to the "
         "finish line. Interstitial times are the player's play time, adverts included; a gap runs from the start of "
         "one interstitial to the start of the next.</p></section>\n";
}

// Turns the summary's entries, each for one folder, bot and item, into a row per item and a column
// per series. Rows come in the order in which items first appear among the entries not owned at
// the start, and that first entry gives the kind and the star.
void UnlockTable(const BalanceRun& run, const BalanceSummary& summary, std::ostream& out) {
  const std::vector<BalanceSeries> series = BalanceSeries::Of(run);
  out << "<section><h2>Unlocks in numbers</h2>\n<table><tr><th>Item</th><th>Kind</th>";
  for (const BalanceSeries& s : series) out << "<th>" << Swatch(s) << "</th>";
  out << "</tr>\n";
  std::vector<std::string> owned;
  std::vector<std::string> listed;
  for (const UnlockSummary& u : summary.unlocks) {
    // Items owned from the start go to the note below the table. Only the first folder's first bot
    // adds names, so the other bots' entries do not repeat them.
    if (u.ownedAtStart) {
      if (u.content == 0 && u.bot == run.settings.bots.front()) owned.push_back(u.item);
      continue;
    }
    bool seen = false;
    for (const std::string& l : listed) seen = seen || l == u.item;
    if (seen) continue;
    listed.push_back(u.item);
    out << "<tr><td>" << BalanceReport::Escape(u.item) << (u.legendary ? " \xE2\x98\x85" : "") << "</td><td>"
        << BalanceReport::Escape(u.kind) << "</td>";
    for (const BalanceSeries& s : series) {
      // Stays null when the series has no entry for the item, for instance one found only in the
      // other folder; the cell then reads the same as for an item nobody unlocked.
      const UnlockSummary* mine = nullptr;
      for (const UnlockSummary& v : summary.unlocks)
        if (v.content == s.content && v.bot == s.bot && v.item == u.item) mine = &v;
      out << "<td class=\"n\">";
      if (!mine || mine->unlockedBy == 0) {
        out << "<span class=\"note\">not unlocked</span>";
      } else {
        out << "level " << Range(mine->level) << " \xC2\xB7 " << mine->unlockedBy << "/" << mine->players;
      }
      out << "</td>";
    }
    out << "</tr>\n";
  }
  out << "</table>\n<p class=\"note\">Level at which the median player unlocked the item (middle half in "
         "brackets), and how many players unlocked it at all. \xE2\x98\x85 marks a legendary item.";
  if (!owned.empty()) {
    out << " A new player owns already: ";
    for (size_t i = 0; i < owned.size(); ++i) out << (i ? ", " : "") << BalanceReport::Escape(owned[i]);
    out << ".";
  }
  out << "</p></section>\n";
}

// Compares the first two folders only. Nothing here sorts or filters: the order, and the one per
// cent threshold named in the text, are for the caller to keep.
void Differences(const BalanceRun& run, const std::vector<BalanceDifference>& differences, std::ostream& out) {
  if (run.contents.size() < 2) return;
  out << "<section><h2>Biggest differences</h2>\n<p class=\"note\">From <b>"
      << BalanceReport::Escape(run.contents[0].label) << "</b> to <b>" << BalanceReport::Escape(run.contents[1].label)
      << "</b>, the largest first.</p>\n";
  if (differences.empty()) {
    out << "<p>No figure moved by one per cent or more.</p></section>\n";
    return;
  }
  out << "<table><tr><th>What</th><th>Bot</th><th>Where</th><th>" << BalanceReport::Escape(run.contents[0].label)
      << "</th><th>" << BalanceReport::Escape(run.contents[1].label) << "</th><th>Change</th></tr>\n";
  for (const BalanceDifference& d : differences) {
    // Whether a change is good depends on the figure: an arrow says which way it went, no colour judges it.
    const char* arrow = d.change.empty() ? "" : (d.change[0] == '-' ? "\xE2\x96\xBC " : "\xE2\x96\xB2 ");
    // The values arrive as text. The arrow goes by the first character alone: -12% points down,
    // +12% up, and an empty change has none.
    out << "<tr><td>" << BalanceReport::Escape(d.metric) << "</td><td>" << BalanceReport::Escape(d.bot) << "</td><td>"
        << BalanceReport::Escape(d.where) << "</td><td class=\"n\">" << BalanceReport::Escape(d.first)
        << "</td><td class=\"n\">" << BalanceReport::Escape(d.second) << "</td><td class=\"n\">" << arrow
        << BalanceReport::Escape(d.change) << "</td></tr>\n";
  }
  out << "</table></section>\n";
}

}  // namespace

// Makes text fit for element content and for attributes in either kind of quotes. It is a single
// pass, so an ampersand it writes is not escaped again, but text must go through only once: a
// second call would escape the first one's ampersands. Bytes of multi-byte UTF-8 characters never
// equal one of the five, so such characters pass through whole.
std::string BalanceReport::Escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

void BalanceReport::Write(const BalanceRun& run, const BalanceSummary& summary, const std::vector<BalanceChart>& charts,
                          const std::vector<BalanceDifference>& differences, std::ostream& out) {
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>Balance report</title>\n"
         "<style>"
      << kStyle << "</style>\n</head>\n<body>\n<main>\n";
  Header(run, out);
  Warnings(run, out);
  KeyFigures(run, summary, out);
  Targets(run, summary, out);
  Differences(run, differences, out);
  for (const BalanceChart& c : charts) {
    // `svg` is markup and must be complete, as an unclosed element would swallow what follows; the
    // id, heading and caption are plain text.
    out << "<section id=\"" << Escape(c.id) << "\"><h2>" << Escape(c.heading) << "</h2>\n<figure class=\"chart\">"
        << c.svg << "\n<figcaption>" << Escape(c.caption) << "</figcaption></figure></section>\n";
    // The table depends on its chart: without a chart of this id it is not written.
    if (c.id == "unlocks") UnlockTable(run, summary, out);
  }
  out << "<p class=\"note\">The numbers behind every chart are in summary.csv (per level and bot) and levels.csv "
         "(every level of every player) beside this page.</p>\n</main>\n</body>\n</html>\n";
}

}  // namespace sundae
