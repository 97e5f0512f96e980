/*
 * Turns the autoplay's JSON lines into a player's rows and pools. AddLine parses text and
 * AddParsed takes a line already parsed; both go through Add, which tells a shop visit from a
 * level by its "shop" key. The readers fill a scratch row and a LineParts and throw on a bad
 * value, and Add stores the result only once the whole line is read. Lines must come in play
 * order, since a shop visit joins the last row and the pools grow only at their end.
 */
#include "balance/BalancePlayer.h"

#include <cmath>

namespace sundae {

namespace {

using Json = nlohmann::ordered_json;

// What a line adds to the player's pools, gathered before any of it is added, so that a line
// refused half-way adds nothing.
struct LineParts {
  std::vector<AdvertsSeen> adverts;
  std::vector<double> interstitials;
  std::vector<RowName> unlocked;
};

// A kind with a count of 0 still makes an entry, so advertKinds counts the kinds listed, not the
// adverts seen.
void ReadAdverts(const Json& line, LineParts& parts) {
  if (!line.contains("adverts")) return;
  for (const auto& [kind, seen] : line.at("adverts").items()) {
    const int n = seen.get<int>();
    if (n < 0) throw std::invalid_argument("a negative advert count");
    parts.adverts.push_back({RowNames::Of(kind), n});
  }
}

// Every kind's times are checked; the interstitials' are kept. Lines of an older autoplay have
// no times: none.
void ReadAdvertTimes(const Json& line, LineParts& parts) {
  if (!line.contains("adverts_at_s")) return;
  for (const auto& [kind, list] : line.at("adverts_at_s").items()) {
    for (const Json& t : list) {
      const double s = t.get<double>();
      if (!std::isfinite(s) || s < 0) throw std::invalid_argument("an advert's time must be a number of at least 0");
      if (kind == "interstitial") parts.interstitials.push_back(s);
    }
  }
}

// Empty when the key is missing or null, which keeps an unknown time apart from a steering time of
// 0.
std::optional<double> SteeringOf(const Json& line) {
  const auto it = line.find("steer_s");
  if (it == line.end() || it->is_null()) return std::nullopt;
  const double s = it->get<double>();
  if (!std::isfinite(s) || s < 0) throw std::invalid_argument("steer_s must be a number of at least 0");
  return s;
}

// With neither key the time is 0; 90 frames alone give 1.5 seconds.
double SecondsOf(const Json& line) {
  // Lines of an older autoplay have frames only, at 60 frames a second.
  const double s =
      line.contains("seconds") ? line.at("seconds").get<double>() : line.value("frames", uint64_t{0}) / 60.0;
  if (!std::isfinite(s) || s < 0) throw std::invalid_argument("seconds must be a number of at least 0");
  return s;
}

// `row` comes in with its level's counts, while `parts` holds the visit's entries alone, so shared
// counts are added to: a level with 2 advert kinds and a visit with 1 make advertKinds 3.
void ReadShop(const Json& line, BalanceLevelRow& row, LineParts& parts) {
  for (const std::string& name : line.at("unlocked").get<std::vector<std::string>>())
    parts.unlocked.push_back(RowNames::Of(name));
  row.shopCoinsGained = line.value("coins_gained", 0);
  row.shopSeconds = SecondsOf(line);
  ReadAdverts(line, parts);
  ReadAdvertTimes(line, parts);
  row.shop = true;
  row.advertKinds += static_cast<uint32_t>(parts.adverts.size());
  // Set, not added: the visit's times are counted apart from the level's, so that ForEachRow can
  // split them.
  row.shopInterstitials = static_cast<uint32_t>(parts.interstitials.size());
  row.unlocks += static_cast<uint32_t>(parts.unlocked.size());
}

void ReadLevel(const Json& line, BalanceLevelRow& row, LineParts& parts) {
  row.level = line.at("level").get<int>();
  row.won = line.at("won").get<bool>();
  row.revived = line.value("revived", false);
  row.paid = line.at("earned").get<int>() * line.at("rate").get<int>();
  row.coins = line.at("coins").get<int>();
  row.seconds = SecondsOf(line);
  row.steering = SteeringOf(line);
  ReadAdverts(line, parts);
  ReadAdvertTimes(line, parts);
  // The key must be there, but null means the level unlocked nothing.
  const Json& unlocked = line.at("unlocked");
  if (!unlocked.is_null()) parts.unlocked.push_back(RowNames::Of(unlocked.get<std::string>()));
  row.advertKinds = static_cast<uint32_t>(parts.adverts.size());
  row.interstitials = static_cast<uint32_t>(parts.interstitials.size());
  row.unlocks = static_cast<uint32_t>(parts.unlocked.size());
}

template <class T>
void Append(std::vector<T>& pool, const std::vector<T>& more) {
  pool.insert(pool.end(), more.begin(), more.end());
}

// Adds the line to the player, or says what is wrong with it (the player is then left as it was).
bool Add(BalancePlayer& p, const Json& line, std::string& what) {
  try {
    if (!line.is_object()) throw std::invalid_argument("not a JSON object");
    LineParts parts;
    if (line.contains("shop")) {
      // A visit's entries must land right behind its level's in the pools, so it can join only the
      // last row, and only once.
      if (p.rows.empty()) throw std::invalid_argument("a shop visit before any level");
      if (p.rows.back().shop) throw std::invalid_argument("two shop visits after one level");
      // A copy, so that a fault found while reading leaves the stored row untouched.
      BalanceLevelRow row = p.rows.back();
      ReadShop(line, row, parts);
      p.rows.back() = row;
    } else {
      BalanceLevelRow row;
      ReadLevel(line, row, parts);
      p.rows.push_back(row);
    }
    // The row's entries follow those of the rows before it (a shop visit's, its level's).
    Append(p.adverts, parts.adverts);
    Append(p.interstitialsAt, parts.interstitials);
    Append(p.unlocked, parts.unlocked);
    return true;
  } catch (const std::exception& e) {
    what = e.what();
    return false;
  }
}

std::string Refused(const std::string& what, const std::string& text) {
  return "not an autoplay line (" + what + "): " + text.substr(0, 200);
}

}  // namespace

bool BalancePlayer::AddLine(const std::string& text, std::string& error, Json* read) {
  Json line;
  std::string what;
  try {
    line = Json::parse(text);
  } catch (const std::exception& e) {
    error = Refused(e.what(), text);
    return false;
  }
  if (!Add(*this, line, what)) {
    error = Refused(what, text);
    return false;
  }
  // Moved only after Add has read it; on a refusal `read` is left alone.
  if (read) *read = std::move(line);
  return true;
}

bool BalancePlayer::AddParsed(const Json& line, std::string& error) {
  std::string what;
  if (Add(*this, line, what)) return true;
  // The replace handler swaps invalid UTF-8 for a replacement character, where the default would
  // throw while the error is being put together.
  error = Refused(what, line.dump(-1, ' ', false, Json::error_handler_t::replace));
  return false;
}

void BalancePlayer::Compact() {
  rows.shrink_to_fit();
  adverts.shrink_to_fit();
  interstitialsAt.shrink_to_fit();
  unlocked.shrink_to_fit();
}

}  // namespace sundae
