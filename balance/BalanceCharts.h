#pragma once
// The balance report's charts, drawn by gnuplot as SVG: the data and one script per chart go
// into a scratch folder, gnuplot runs there once for all of them, and each SVG comes back
// ready to be placed inline in a page (its element ids made unique to the chart).
//
// Charts: the win rate per level; the wins without the revive per level (with the novice's
// targets); the players without a loss yet; the wins that needed the revive; the coins held
// (median and the middle half of the players); the coins earned per minute of play; the
// unlock timeline; the attempts per player; the minutes of play per level; the seconds of
// steering per level; the adverts per ten minutes of play by kind; the full-screen adverts
// per level; the gaps between interstitials.
#include <string>
#include <vector>

namespace sundae {

struct BalanceRun;
struct BalanceSummary;

struct BalanceChart {
  std::string id;       // also the SVG file's name in the scratch folder
  std::string heading;  // what the chart answers
  std::string caption;  // how to read it
  std::string svg;      // inline SVG
};

class BalanceCharts {
 public:
  // False with `error` set when gnuplot is missing or fails.
  static bool Draw(const BalanceRun& run, const BalanceSummary& summary, const std::string& scratchDir,
                   std::vector<BalanceChart>& charts, std::string& error);

  // A gnuplot string literal of `text` that gnuplot takes as plain text (single-quoted, so
  // nothing in it is substituted; line breaks and control characters dropped).
  static std::string Quoted(const std::string& text);
  // The SVG element of gnuplot's file, with every id and reference to one prefixed.
  static std::string Inline(const std::string& svgFile, const std::string& idPrefix, const std::string& title);
  // A readable name for an advert kind: "Revive (video)".
  static std::string AdvertKindName(const std::string& kind);
};

}  // namespace sundae
