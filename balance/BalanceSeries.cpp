/*
 * Builds the list of chart lines from a run's folders and bots, folder by folder, giving each its
 * label, colour and dash so that its users agree on them.
 */
#include "balance/BalanceSeries.h"

#include <cstdio>
#include <cstdlib>

#include "balance/BalanceRun.h"

namespace sundae {

namespace {

// The index is the bot's place in the settings and counts the named bots too: an unnamed bot
// listed second gets #8e44ad. Four places further on, the colour repeats.
std::string ColourOf(const std::string& bot, size_t index) {
  if (bot == "skilled") return "#1f66b5";
  if (bot == "novice") return "#e4572e";
  if (bot == "idle") return "#6b6b6b";
  const char* others[] = {"#2a9d3a", "#8e44ad", "#b8860b", "#17a2b8"};
  return others[index % 4];
}

// The same hue, darker: the comparison folder's lines stand apart from the first folder's.
std::string Darker(const std::string& colour) {
  if (colour.size() != 7 || colour[0] != '#') return colour;
  char* end = nullptr;
  const unsigned long rgb = std::strtoul(colour.c_str() + 1, &end, 16);
  if (end != colour.c_str() + colour.size()) return colour;
  const unsigned r = (rgb >> 16) & 0xff, g = (rgb >> 8) & 0xff, b = rgb & 0xff;
  char out[32];
  // Each channel drops to 55%, multiplied before the integer division to keep precision: #1f66b5
  // becomes #113863.
  std::snprintf(out, sizeof out, "#%02x%02x%02x", r * 11 / 20, g * 11 / 20, b * 11 / 20);
  return out;
}

}  // namespace

std::vector<BalanceSeries> BalanceSeries::Of(const BalanceRun& run) {
  std::vector<BalanceSeries> series;
  const bool compare = run.contents.size() > 1;
  for (int c = 0; c < static_cast<int>(run.contents.size()); ++c) {
    for (size_t b = 0; b < run.settings.bots.size(); ++b) {
      const std::string& bot = run.settings.bots[b];
      BalanceSeries s;
      s.content = c;
      s.bot = bot;
      s.label = compare ? bot + " \xC2\xB7 " + run.contents[c].label : bot;
      s.colour = c > 0 ? Darker(ColourOf(bot, b)) : ColourOf(bot, b);
      s.dashed = c > 0;
      series.push_back(std::move(s));
    }
  }
  return series;
}

}  // namespace sundae
