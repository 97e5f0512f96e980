/*
 * Turns the gathered results of a level or a shop visit into one line of JSON. A level's report
 * first takes the seconds and adverts of its span, then is written out; a shop line extends the
 * JSON the visit wrote itself. Keys come out in the order they are assigned, so moving an
 * assignment changes the printed line.
 */
#include "bot/AutoplayReport.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "bot/AutoplayTally.h"
#include "bot/ShopVisit.h"

namespace sundae {

namespace {

using Json = nlohmann::ordered_json;

// To the millisecond: the frames are 1/60 s apart.
Json Milliseconds(const std::optional<double>& seconds) {
  // For example 1.23456 s becomes 1234.56, rounds to 1235 and prints as 1.235. An unset time
  // prints as null, so its key is still there.
  return seconds ? Json(std::round(*seconds * 1000) / 1000) : Json(nullptr);
}

}  // namespace

void AutoplayReport::Take(const AutoplaySpan& span) {
  seconds = span.seconds;
  adverts = span.adverts;
  advertsAt = span.advertsAt;
}

std::string AutoplayReport::ToJsonLine() const {
  auto nameOrNull = [](const std::optional<std::string>& name) {
    return name ? nlohmann::ordered_json(*name) : nlohmann::ordered_json(nullptr);
  };
  nlohmann::ordered_json j;
  j["level"] = level;
  j["replay"] = replay;
  j["order"] = order;
  j["chunks"] = chunks;
  j["won"] = won;
  j["revived"] = revived;
  j["complete"] = complete;
  j["other"] = other;
  j["earned"] = earned;
  j["rate"] = rate;
  j["coins"] = coins;
  j["unlock_percent"] = unlockPercent;
  j["to_unlock"] = nameOrNull(toUnlock);
  j["unlocked"] = nameOrNull(unlocked);
  j["frames"] = frames;
  j["seconds"] = seconds;
  j["adverts"] = adverts;
  j["bot"] = bot;
  j["first_pickup_s"] = Milliseconds(firstPickup);
  j["steer_s"] = Milliseconds(steering);
  j["adverts_at_s"] = advertsAt;
  j["pickups"] = pickups;
  // Names are the designers' own: anything not valid UTF-8 is replaced, never a throw.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string AutoplayShopLine(const ShopVisit& visit, const AutoplaySpan& span) {
  // Parsing into ordered_json keeps the visit's own keys in their order, with new ones appended
  // after them; a key the visit already had would be overwritten in its place.
  nlohmann::ordered_json j = nlohmann::ordered_json::parse(visit.ToJsonLine());
  j["seconds"] = span.seconds;
  j["adverts"] = span.adverts;
  j["coins_gained"] = span.coinsGained;
  j["coins_spent"] = span.coinsSpent;
  j["adverts_at_s"] = span.advertsAt;
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace sundae
