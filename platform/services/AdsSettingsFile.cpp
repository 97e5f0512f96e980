/*
 * Turns the text of the ads settings file into AdsSettings, or into a message about the first
 * fault. Read and Parse add the source's name to what FileProblem and Problem report, and every
 * route ends in Problem. There the JSON is parsed, checked against two rule tables and collected
 * in a copy, which replaces the caller's settings only when everything has passed. Messages about
 * a setting are built from its name and expected shape, not from its value.
 */
#include "platform/services/AdsSettingsFile.h"

#include <cctype>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/SafeFile.h"
#include "platform/SafeJson.h"
#include "platform/content/ContentRequirements.h"

namespace sundae {

namespace {

using Json = nlohmann::json;

// The length must match exactly, so an empty text or one with a stray space at the end is refused.
bool AllOf(const std::string& s, size_t length, bool (*ok)(char)) {
  if (s.size() != length) return false;
  for (char c : s)
    if (!ok(c)) return false;
  return true;
}
// The cast matters: std::isalnum has undefined behaviour for a negative char, which a non-ASCII
// byte can be.
bool IsAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }
bool IsKeyChar(char c) { return IsAlnum(c) || c == '-' || c == '_'; }
bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// One required text setting: its JSON name, the member it fills, and the test for its value.
// `shape` is the wording for errors, so it must be changed together with `length` and `ok`.
struct TextRule {
  const char* name;
  std::string AdsBuildSettings::*field;
  size_t length;
  bool (*ok)(char);
  const char* shape;
};

// ParseSettings uses this table twice, to recognise names and to demand them, so a new row makes a
// setting both known and required.
const TextRule kTextRules[] = {
    {"serviceKey", &AdsBuildSettings::serviceKey, 86, IsKeyChar, "86 characters of letters, digits, '-' and '_'"},
    {"developerKey", &AdsBuildSettings::developerKey, 22, IsAlnum, "22 letters and digits"},
    {"bannerAdUnitId", &AdsBuildSettings::bannerAdUnitId, 16, IsLowerHex, "16 lower-case hexadecimal characters"},
    {"interstitialAdUnitId", &AdsBuildSettings::interstitialAdUnitId, 16, IsLowerHex,
     "16 lower-case hexadecimal characters"},
    {"rewardedAdUnitId", &AdsBuildSettings::rewardedAdUnitId, 16, IsLowerHex, "16 lower-case hexadecimal characters"},
};

// The same idea for an optional float of the local provider. The range lives in `ok`, and `shape`
// only describes it.
struct NumberRule {
  const char* name;
  float LocalAdProviderSettings::*field;
  bool (*ok)(float);
  const char* shape;
};

// Float settings only. The whole numbers, the seed and the placement gaps have their own branches
// in ParseLocalProvider.
const NumberRule kNumberRules[] = {
    {"fillRate", &LocalAdProviderSettings::fillRate, LocalAdProviderSettings::ValidChance, "a number from 0 to 1"},
    {"loadLatency", &LocalAdProviderSettings::loadLatency, LocalAdProviderSettings::ValidSeconds,
     "a number of seconds from 0 to 3600"},
    {"initLatency", &LocalAdProviderSettings::initLatency, LocalAdProviderSettings::ValidSeconds,
     "a number of seconds from 0 to 3600"},
    {"showDuration", &LocalAdProviderSettings::showDuration, LocalAdProviderSettings::ValidSeconds,
     "a number of seconds from 0 to 3600"},
    {"displayFailRate", &LocalAdProviderSettings::displayFailRate, LocalAdProviderSettings::ValidChance,
     "a number from 0 to 1"},
    {"interstitialMinGap", &LocalAdProviderSettings::interstitialMinGap, LocalAdProviderSettings::ValidSeconds,
     "a number of seconds from 0 to 3600"},
    {"interstitialNoneBefore", &LocalAdProviderSettings::interstitialNoneBefore, LocalAdProviderSettings::ValidSeconds,
     "a number of seconds from 0 to 3600"},
    {"fullScreenMinGap", &LocalAdProviderSettings::fullScreenMinGap, LocalAdProviderSettings::ValidSeconds,
     "a number of seconds from 0 to 3600"},
};

std::string SettingError(const std::string& setting, const std::string& problem) {
  return "setting '" + setting + "' " + problem;
}

// { "placement": seconds, ... }: the placements named are paced, the others never held back.
std::string ParseRewardedGaps(const Json& block, const std::string& path, std::map<std::string, float>& out) {
  if (!block.is_object()) return SettingError(path, "must be an object of placement names and seconds");
  // Collected apart, so a bad entry leaves `out` alone. On success the new map replaces the old
  // one whole, and placements that are no longer named lose their gap.
  std::map<std::string, float> gaps;
  for (auto it = block.begin(); it != block.end(); ++it) {
    if (it.key().empty()) return SettingError(path, "names a placement with an empty name");
    float v = 0;
    if (!SafeJson::ToFloat(*it, v) || !LocalAdProviderSettings::ValidSeconds(v))
      return SettingError(path + "." + it.key(), "must be a number of seconds from 0 to 3600");
    gaps[it.key()] = v;
  }
  out = std::move(gaps);
  return {};
}

// Stores each entry as soon as it passes, so an error can leave `out` half filled. That is
// harmless because Problem passes in a copy and drops it on error.
std::string ParseLocalProvider(const Json& block, LocalAdProviderSettings& out) {
  if (!block.is_object()) return SettingError("localProvider", "must be an object");
  for (auto it = block.begin(); it != block.end(); ++it) {
    const std::string path = "localProvider." + it.key();
    if (it.key() == "rewardedMinGap") {
      if (std::string error = ParseRewardedGaps(*it, path, out.rewardedMinGap); !error.empty()) return error;
      continue;
    }
    if (it.key() == "interstitialNoneBeforeLevels" || it.key() == "interstitialFromLevel") {
      // The parser marks only non-negative whole numbers as unsigned, so 3 passes while -3 and 3.0
      // are refused. The limit is tested on the 64-bit value, before the narrowing to int could
      // change it.
      if (!it->is_number_unsigned() || it->get<uint64_t>() > 1000)
        return SettingError(path, "must be a whole number from 0 to 1000");
      const int v = static_cast<int>(it->get<uint64_t>());
      (it.key() == "interstitialFromLevel" ? out.interstitialFromLevel : out.interstitialNoneBeforeLevels) = v;
      continue;
    }
    if (it.key() == "seed") {
      if (!it->is_number_unsigned()) return SettingError(path, "must be a whole number of 0 or more");
      // Takes the full 64-bit range, which a float rule could not hold exactly.
      out.seed = it->get<uint64_t>();
      continue;
    }
    const NumberRule* rule = nullptr;
    // Iterates by reference because `rule` keeps the address of the table row after the loop.
    for (const auto& r : kNumberRules)
      if (it.key() == r.name) rule = &r;
    if (!rule) return SettingError(path, "is not a known setting");
    float v = 0;
    if (!SafeJson::ToFloat(*it, v) || !rule->ok(v)) return SettingError(path, std::string("must be ") + rule->shape);
    out.*(rule->field) = v;
  }
  return {};
}

// Checks every setting of the parsed file into `next`; the first fault, or empty.
std::string ParseSettings(const Json& root, AdsSettings& next) {
  // Unknown names are looked for before missing ones, so a misspelt "bannerAdUnitID" is reported
  // as unknown, rather than as a missing "bannerAdUnitId".
  for (auto it = root.begin(); it != root.end(); ++it) {
    bool known = it.key() == "localProvider";
    for (const auto& r : kTextRules) known = known || it.key() == r.name;
    if (!known) return SettingError(it.key(), "is not a known setting");
  }
  for (const auto& rule : kTextRules) {
    auto it = root.find(rule.name);
    if (it == root.end()) return SettingError(rule.name, "is missing");
    if (!it->is_string()) return SettingError(rule.name, std::string("must be a text of ") + rule.shape);
    const std::string value = it->get<std::string>();
    if (!AllOf(value, rule.length, rule.ok)) return SettingError(rule.name, std::string("must be ") + rule.shape);
    next.build.*(rule.field) = value;
  }
  if (auto it = root.find("localProvider"); it != root.end())
    if (std::string error = ParseLocalProvider(*it, next.local); !error.empty()) return error;
  return {};
}

// The game reads the file at start; the content check reads it the same way.
[[maybe_unused]] const bool kRequired = ContentRequirements::RequireSettings(
    AdsSettingsFile::kRelativePath, "the ads manager", [](const std::string& path) {
      // The check needs only the message, so the settings read here are discarded.
      AdsSettings settings;
      return AdsSettingsFile::FileProblem(path, settings);
    });

}  // namespace

// The order is parse, check, then commit. Each early return comes before `out` is assigned, which
// is how a failed read leaves the caller's settings as they were.
std::string AdsSettingsFile::Problem(const std::string& text, AdsSettings& out) {
  Json root;
  SafeJson::Fault fault;
  if (!SafeJson::Parse(text, root, fault)) {
    // The parser's own words quote the text it read, which may be a secret: give the place only.
    std::string place;
    if (!fault.where.empty()) place = "setting '" + fault.where + "'";
    // Either half of the place may be absent. With where "seed" and offset 40 the message ends in
    // "(near setting 'seed', byte 40)"; with neither, the brackets are left out.
    if (fault.offset != SafeJson::kNoOffset)
      place += (place.empty() ? "" : ", ") + std::string("byte ") + std::to_string(fault.offset);
    return fault.what + (place.empty() ? "" : " (near " + place + ")");
  }
  if (!root.is_object()) return "the file must hold one JSON object";

  // Starts from the caller's values, so local provider entries absent from the file keep what
  // `out` already had.
  AdsSettings next = out;
  std::string error;
  SafeJson::Fault readFault;
  // A fault caught by Guard is reported first, since `error` may not have been set in that case.
  if (!SafeJson::Guard([&] { error = ParseSettings(root, next); }, readFault)) return readFault.what;
  if (!error.empty()) return error;
  out = std::move(next);
  return {};
}

std::string AdsSettingsFile::FileProblem(const std::string& path, AdsSettings& out) {
  std::string text, error;
  // Missing and unreadable files get different messages, and neither case touches `out`.
  switch (SafeFile::ReadAll(path, text, error)) {
    case SafeFile::ReadResult::Missing:
      return "the file is missing";
    case SafeFile::ReadResult::Failed:
      return "the file cannot be read: " + error;
    case SafeFile::ReadResult::Read:
      break;
  }
  return Problem(text, out);
}

// An empty problem is passed on without the prefix, because callers take an empty text as success.
// A fault comes out as "ads settings", the source, then for example "setting 'serviceKey' is
// missing".
std::string AdsSettingsFile::Parse(const std::string& text, const std::string& source, AdsSettings& out) {
  std::string problem = Problem(text, out);
  return problem.empty() ? problem : "ads settings " + source + ": " + problem;
}

std::string AdsSettingsFile::Read(const std::string& path, AdsSettings& out) {
  std::string problem = FileProblem(path, out);
  return problem.empty() ? problem : "ads settings " + path + ": " + problem;
}

}  // namespace sundae
