#include "balance/BalancePlayer.h"

#include <cmath>

namespace sundae {

namespace {

using Json = nlohmann::ordered_json;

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

// Lines of an older autoplay have no times: none.
AdvertTimes AdvertTimesOf(const Json& line) {
  AdvertTimes times;
  if (!line.contains("adverts_at_s")) return times;
  for (const auto& [kind, list] : line.at("adverts_at_s").items()) {
    std::vector<double>& mine = times[kind];
    for (const Json& t : list) {
      const double s = t.get<double>();
      if (!std::isfinite(s) || s < 0) throw std::invalid_argument("an advert's time must be a number of at least 0");
      mine.push_back(s);
    }
  }
  return times;
}

std::optional<double> SteeringOf(const Json& line) {
  const auto it = line.find("steer_s");
  if (it == line.end() || it->is_null()) return std::nullopt;
  const double s = it->get<double>();
  if (!std::isfinite(s) || s < 0) throw std::invalid_argument("steer_s must be a number of at least 0");
  return s;
}

double SecondsOf(const Json& line) {
  // Lines of an older autoplay have frames only, at 60 frames a second.
  const double s =
      line.contains("seconds") ? line.at("seconds").get<double>() : line.value("frames", uint64_t{0}) / 60.0;
  if (!std::isfinite(s) || s < 0) throw std::invalid_argument("seconds must be a number of at least 0");
  return s;
}

void ReadShop(const Json& line, BalanceShopVisit& visit) {
  visit.line = line;
  visit.unlocked = line.at("unlocked").get<std::vector<std::string>>();
  visit.coinsGained = line.value("coins_gained", 0);
  visit.seconds = SecondsOf(line);
  visit.adverts = AdvertsOf(line);
  visit.advertsAt = AdvertTimesOf(line);
}

void ReadLevel(const Json& line, BalanceLevelRow& row) {
  row.line = line;
  row.level = line.at("level").get<int>();
  row.won = line.at("won").get<bool>();
  row.revived = line.value("revived", false);
  row.paid = line.at("earned").get<int>() * line.at("rate").get<int>();
  row.coins = line.at("coins").get<int>();
  row.seconds = SecondsOf(line);
  row.steering = SteeringOf(line);
  row.adverts = AdvertsOf(line);
  row.advertsAt = AdvertTimesOf(line);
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
    std::string shown = text.substr(0, 200);
    error = std::string("not an autoplay line (") + e.what() + "): " + shown;
    return false;
  }
}

}  // namespace sundae
