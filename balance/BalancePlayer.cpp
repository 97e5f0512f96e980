/*
 * Turns the autoplay's JSON lines into a player's rows. AddLine parses a line and sends it to
 * ReadShop or ReadLevel, depending on whether it has a "shop" key. A shop visit attaches to the
 * latest row, so lines must be added in the order they were printed. The readers report bad input
 * by throwing, and AddLine turns that into false and an error text.
 */
#include "balance/BalancePlayer.h"

#include <cmath>

namespace sundae {

namespace {

using Json = nlohmann::ordered_json;

// A line without adverts gives an empty map, not an error.
AdvertCounts AdvertsOf(const Json& line) {
  AdvertCounts counts;
  if (!line.contains("adverts")) return counts;
  for (const auto& [kind, seen] : line.at("adverts").items()) {
    const int n = seen.get<int>();
    if (n < 0) throw std::invalid_argument("a negative advert count");
    counts[kind] = n;
  }
  return counts;
}

// 90 frames without a "seconds" field count as 1.5 seconds; with neither field the result is 0.
double SecondsOf(const Json& line) {
  // Lines of an older autoplay have frames only, at 60 frames a second.
  const double s =
      line.contains("seconds") ? line.at("seconds").get<double>() : line.value("frames", uint64_t{0}) / 60.0;
  if (!std::isfinite(s) || s < 0) throw std::invalid_argument("seconds must be a number of at least 0");
  return s;
}

// "unlocked" is required and is a list here, unlike the single name or null of a level line; a
// missing "coins_gained" counts as 0.
void ReadShop(const Json& line, BalanceShopVisit& visit) {
  visit.line = line;
  visit.unlocked = line.at("unlocked").get<std::vector<std::string>>();
  visit.coinsGained = line.value("coins_gained", 0);
  visit.seconds = SecondsOf(line);
  visit.adverts = AdvertsOf(line);
}

void ReadLevel(const Json& line, BalanceLevelRow& row) {
  row.line = line;
  row.level = line.at("level").get<int>();
  row.won = line.at("won").get<bool>();
  // 12 coins earned at rate 2 are stored as 24 paid.
  row.paid = line.at("earned").get<int>() * line.at("rate").get<int>();
  row.coins = line.at("coins").get<int>();
  row.seconds = SecondsOf(line);
  row.adverts = AdvertsOf(line);
  const Json& unlocked = line.at("unlocked");
  if (!unlocked.is_null()) row.unlocked = unlocked.get<std::string>();
}

}  // namespace

bool BalancePlayer::AddLine(const std::string& text, std::string& error) {
  try {
    const Json line = Json::parse(text);
    if (!line.is_object()) throw std::invalid_argument("not a JSON object");
    if (line.contains("shop")) {
      if (rows.empty()) throw std::invalid_argument("a shop visit before any level");
      if (rows.back().shop) throw std::invalid_argument("two shop visits after one level");
      // Filled as a local and moved in only once reading succeeded, so an exception leaves the
      // player's rows untouched.
      BalanceShopVisit visit;
      ReadShop(line, visit);
      rows.back().shop = std::move(visit);
    } else {
      BalanceLevelRow row;
      ReadLevel(line, row);
      rows.push_back(std::move(row));
    }
    return true;
  } catch (const std::exception& e) {
    // Only the first 200 bytes are quoted, to keep a runaway line from flooding the error.
    std::string shown = text.substr(0, 200);
    error = std::string("not an autoplay line (") + e.what() + "): " + shown;
    return false;
  }
}

}  // namespace sundae
