/*
 * Turns a balance run and its players into JSON text and back, so that pieces played apart can be
 * put together again. Writing goes through RunOf into ManifestText, with one PlayerLine per
 * player; reading goes through ReadManifest, whose `run` value FromRun can unpack, and ReadPlayer.
 * The readers do their JSON access inside Reading, which turns the library's exceptions into a
 * false result and a message. Keys are spelled out on both sides, so a key renamed in a writer
 * must be renamed in its reader too. FirstDifference compares two run descriptions, and InRunOrder
 * sorts the gathered players.
 */
#include "balance/BalanceShard.h"

#include <algorithm>
#include <charconv>
#include <tuple>

#include "balance/BalanceRun.h"

namespace sundae {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kFormat = "sundae balance shard";
// ReadManifest accepts this number alone, so raising it makes shards already written unreadable to
// the new program.
constexpr int kVersion = 1;

// Bytes that are not valid UTF-8 are replaced, where the library's default would throw. The indent
// of -1 keeps the value on one line, which PlayerLine depends on.
std::string Dump(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The whole text has to be the number: "3x" stops before the end, and " 3" fails at once. A minus
// sign does parse, so the caller checks the range.
bool WholeNumber(std::string_view text, int& out) {
  const char* end = text.data() + text.size();
  const auto [stop, failed] = std::from_chars(text.data(), end, out);
  return !text.empty() && failed == std::errc() && stop == end;
}

// Runs `read`; a value of the wrong shape (a missing key, a wrong type) becomes `error`.
template <class F>
bool Reading(const char* what, std::string& error, F read) {
  try {
    read();
    return true;
  } catch (const std::exception& e) {
    // Whatever `read` assigned before it threw stays assigned; a caller that must leave its output
    // untouched reads into a local first.
    error = std::string("not ") + what + " (" + e.what() + ")";
    return false;
  }
}

std::string Scalar(const Json& v) { return v.is_string() ? v.get<std::string>() : Dump(v); }

std::string Differ(const Json& a, const Json& b, const std::string& where) {
  // Numbers of different JSON types can still be equal: an int put in by RunOf is stored as
  // signed, while the parser stores the same 7 as unsigned. Hence == decides here, not the type.
  if (a.type() != b.type() || (!a.is_object() && !a.is_array()))
    return a == b ? std::string() : where + ": " + Scalar(a) + " and " + Scalar(b);
  if (a.is_array()) {
    // Shared entries come before the lengths: [1,2] against [1,3,4] reports "[1]: 2 and 3", not "2
    // and 3 entries".
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
      if (std::string d = Differ(a[i], b[i], where + "[" + std::to_string(i) + "]"); !d.empty()) return d;
    return a.size() == b.size()
               ? std::string()
               : where + ": " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + " entries";
  }
  // Members are matched by key, so a different key order is no difference, although ordered_json
  // keeps the order.
  for (const auto& [key, value] : a.items()) {
    const std::string at = where.empty() ? key : where + "." + key;
    if (!b.contains(key)) return at + ": only in one of them";
    if (std::string d = Differ(value, b.at(key), at); !d.empty()) return d;
  }
  // The loop above walked a's keys; this one finds those that b alone has.
  for (const auto& [key, value] : b.items())
    if (!a.contains(key)) return (where.empty() ? key : where + "." + key) + ": only in one of them";
  return {};
}

}  // namespace

// Reads into a local, so `out` changes only on success. "1/3" gives index 1 of 3; "3/3" fails the
// range check, and "1/2/3" fails because "2/3" is not a whole number.
bool ShardNumber::Parse(const std::string& text, ShardNumber& out, std::string& error) {
  const size_t slash = text.find('/');
  ShardNumber number;
  if (slash == std::string::npos || !WholeNumber(std::string_view(text).substr(0, slash), number.index) ||
      !WholeNumber(std::string_view(text).substr(slash + 1), number.count) || number.count < 1 || number.index < 0 ||
      number.index >= number.count) {
    error = "\"" + text + "\" is not K/N, shard K of N with K from 0 to N-1 (0/3, 1/3 and 2/3 make a whole run)";
    return false;
  }
  out = number;
  return true;
}

// Leaves out the casual unlock price, which RunOf adds by itself: it marks a chart and does not
// decide the games. An unset fill is written as null, so the key is present either way.
void BalanceShard::PutGameSettings(const BalanceSettings& st, Json& into) {
  into["players"] = st.players;
  into["levels"] = st.levels;
  into["shop_every"] = st.shopEvery;
  into["seed"] = st.seed;
  into["bots"] = st.bots;
  into["ads_fill"] = st.adsFill ? Json(*st.adsFill) : Json(nullptr);
}

Json BalanceShard::RunOf(const BalanceRun& run) {
  const BalanceSettings& st = run.settings;
  Json settings;
  PutGameSettings(st, settings);
  settings["casual_unlock_price"] = st.casualUnlockPrice;
  Json contents = Json::array();
  for (const BalanceContent& c : run.contents) {
    Json catalog = Json::array();
    for (const CatalogItem& item : c.catalog)
      catalog.push_back({{"name", item.name},
                         {"kind", item.kind},
                         {"legendary", item.legendary},
                         {"owned_at_start", item.ownedAtStart}});
    contents.push_back({{"label", c.label}, {"path", c.path}, {"sha256", c.digest}, {"catalog", catalog}});
  }
  Json value;
  value["program"] = run.program;
  value["settings"] = settings;
  value["contents"] = contents;
  return value;
}

// Leaves `run.players` and `run.interrupted` as they were. On failure `run` may be partly filled,
// so its contents should not be used then.
bool BalanceShard::FromRun(const Json& value, BalanceRun& run, std::string& error) {
  return Reading("a balance run's description", error, [&] {
    const Json& st = value.at("settings");
    run.program = value.at("program").get<std::string>();
    run.settings.players = st.at("players").get<int>();
    run.settings.levels = st.at("levels").get<int>();
    run.settings.shopEvery = st.at("shop_every").get<int>();
    run.settings.seed = st.at("seed").get<uint64_t>();
    run.settings.bots = st.at("bots").get<std::vector<std::string>>();
    const Json& fill = st.at("ads_fill");
    run.settings.adsFill = fill.is_null() ? std::nullopt : std::optional<double>(fill.get<double>());
    run.settings.casualUnlockPrice = st.at("casual_unlock_price").get<int>();
    // Without this, the folders read would be added behind those `run` already had.
    run.contents.clear();
    for (const Json& c : value.at("contents")) {
      BalanceContent content;
      content.label = c.at("label").get<std::string>();
      content.path = c.at("path").get<std::string>();
      content.digest = c.at("sha256").get<std::string>();
      for (const Json& item : c.at("catalog"))
        content.catalog.push_back(CatalogItem{item.at("name").get<std::string>(), item.at("kind").get<std::string>(),
                                              item.at("legendary").get<bool>(), item.at("owned_at_start").get<bool>()});
      run.contents.push_back(std::move(content));
    }
  });
}

// Takes `lines` by value so that a caller can move a long list in. Line breaks inside strings come
// out escaped, so the result stays one line of the file.
std::string BalanceShard::PlayerLine(const BalancePlayer& p, Json lines) {
  Json line;
  line["content"] = p.content;
  line["bot"] = p.bot;
  line["number"] = p.number;
  line["seed"] = p.seed;
  line["finished"] = p.finished;
  line["error"] = p.error;
  line["lines"] = lines.is_null() ? Json::array() : std::move(lines);
  return Dump(line);
}

std::string BalanceShard::ManifestText(const BalanceRun& run, const ShardNumber& number, size_t players,
                                       const std::string& playersDigest) {
  Json manifest;
  manifest["format"] = kFormat;
  manifest["version"] = kVersion;
  manifest["run"] = RunOf(run);
  // The blocks meet without gap or overlap: 10 players in 3 shards give 1 to 3, 4 to 6 and 7 to
  // 10. With more shards than players some blocks are empty: 2 players in 3 shards give shard 0
  // first 1 and last 0.
  manifest["shard"] = {{"index", number.index},
                       {"count", number.count},
                       {"first_player", number.FirstPlayer(run.settings.players)},
                       {"last_player", number.LastPlayer(run.settings.players)}};
  manifest["complete"] = !run.interrupted;
  manifest["players"] = {{"file", kPlayersName}, {"count", players}, {"sha256", playersDigest}};
  return manifest.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// Format and version are read first, by themselves, so that a shard of another version is reported
// as such and not as one with a missing key. `run` is copied unchecked; FromRun checks its shape.
bool BalanceShard::ReadManifest(const Json& value, ShardManifest& out, std::string& error) {
  std::string format;
  int version = 0;
  if (!Reading("a shard manifest", error, [&] {
        format = value.at("format").get<std::string>();
        version = value.at("version").get<int>();
      }))
    return false;
  if (format != kFormat) {
    error = "not a shard manifest (its format is \"" + format + "\")";
    return false;
  }
  if (version != kVersion) {
    error = "a shard of format version " + std::to_string(version) + "; this sundae reads version " +
            std::to_string(kVersion);
    return false;
  }
  // The exception thrown for a bad shard number is caught by Reading too, and so reaches the
  // caller as `error`.
  return Reading("a shard manifest", error, [&] {
    out.run = value.at("run");
    out.number.index = value.at("shard").at("index").get<int>();
    out.number.count = value.at("shard").at("count").get<int>();
    out.complete = value.at("complete").get<bool>();
    out.players = value.at("players").at("count").get<int>();
    out.playersDigest = value.at("players").at("sha256").get<std::string>();
    if (out.number.count < 1 || out.number.index < 0 || out.number.index >= out.number.count)
      throw std::invalid_argument("its shard number is out of range");
  });
}

// Builds the player in a local and moves it out at the end, so a line that fails halfway leaves
// `out` alone.
bool BalanceShard::ReadPlayer(const Json& value, BalancePlayer& out, std::string& error) {
  BalancePlayer p;
  const Json* lines = nullptr;
  if (!Reading("a shard's player", error, [&] {
        p.content = value.at("content").get<int>();
        p.bot = value.at("bot").get<std::string>();
        p.number = value.at("number").get<int>();
        p.seed = value.at("seed").get<uint64_t>();
        p.finished = value.at("finished").get<bool>();
        p.error = value.at("error").get<std::string>();
        // Points into `value` and copies nothing; at() throws if the key is missing, so past the
        // check below it is set.
        lines = &value.at("lines");
      }))
    return false;
  // The lines go through the reader a worker's lines go through, so they make the same rows.
  for (const Json& line : *lines)
    if (!p.AddParsed(line, error)) return false;
  p.Compact();
  out = std::move(p);
  return true;
}

void BalanceShard::InRunOrder(BalanceRun& run) {
  const std::vector<std::string>& bots = run.settings.bots;
  // A bot that the settings do not list gets the index one past the last, and so sorts behind the
  // listed ones of its folder.
  auto botIndex = [&bots](const std::string& bot) { return std::find(bots.begin(), bots.end(), bot) - bots.begin(); };
  std::stable_sort(run.players.begin(), run.players.end(), [&](const BalancePlayer& a, const BalancePlayer& b) {
    return std::tuple(a.content, botIndex(a.bot), a.number) < std::tuple(b.content, botIndex(b.bot), b.number);
  });
}

std::string BalanceShard::FirstDifference(const Json& a, const Json& b) { return Differ(a, b, ""); }

}  // namespace sundae
