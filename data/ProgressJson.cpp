/*
 * Maps ProgressFields to compact JSON and back. Write fills an ObjectWriter in a fixed key order;
 * Read parses the text, hands each key that is read back to the Take overload for its field's
 * type, and collects wrong, missing and unknown keys in the report. ForEachReadKey pairs keys with
 * fields for both Read and CopyKey. A new stored key has to be added to Write, kKnownKeys and
 * ForEachReadKey alike: left out of kKnownKeys, it would be read as unknown and written twice by
 * the next save.
 */
#include "data/ProgressJson.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/SafeJson.h"

namespace sundae {

namespace {

using Json = nlohmann::ordered_json;

std::string Dump(const Json& j) {
  // Compact, UTF-8 as is; bytes that are not UTF-8 become U+FFFD instead of an exception, so
  // whatever is written can be read back.
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Builds the compact object key by key; the JSON library escapes each text.
class ObjectWriter {
 public:
  ObjectWriter() {
    out_.reserve(4096);
    out_ += '{';
  }
  // The ids 5 and 7 become [{"instanceID":5},{"instanceID":7}]; an empty list becomes [], so the
  // key is present either way.
  void References(const char* key, const std::vector<int32_t>& ids) {
    Key(key);
    out_ += '[';
    for (size_t i = 0; i < ids.size(); ++i) {
      if (i) out_ += ',';
      Reference(ids[i]);
    }
    out_ += ']';
  }
  void Reference(const char* key, int32_t id) {
    Key(key);
    Reference(id);
  }
  void Texts(const char* key, const std::vector<std::string>& texts) {
    Key(key);
    out_ += '[';
    for (size_t i = 0; i < texts.size(); ++i) {
      if (i) out_ += ',';
      Text(texts[i]);
    }
    out_ += ']';
  }
  void Text(const char* key, const std::string& text) {
    Key(key);
    Text(text);
  }
  void Int(const char* key, int32_t v) {
    Key(key);
    out_ += std::to_string(v);
  }
  void Bool(const char* key, bool v) {
    Key(key);
    out_ += v ? "true" : "false";
  }
  // A key of any name with a value already written as compact JSON.
  void Raw(const std::string& key, const std::string& json) {
    // The comma is unconditional, so a known key must have been written before. The key goes
    // through Text because a name from the file may need escaping; the value is appended unchecked
    // and must be complete JSON, as Read stores it.
    out_ += ',';
    Text(key);
    out_ += ':';
    out_ += json;
  }
  std::string Finish() {
    out_ += '}';
    // A member is not moved implicitly on return, hence the explicit move. It leaves the writer
    // without its text, so Finish ends the writer's use.
    return std::move(out_);
  }

 private:
  void Key(const char* key) {
    // A length of 1 means that only the opening brace is there, so the first key gets no comma
    // before it.
    if (out_.size() > 1) out_ += ',';
    out_ += '"';
    out_ += key;  // field names need no escaping
    out_ += "\":";
  }
  void Reference(int32_t id) {
    out_ += "{\"instanceID\":";
    out_ += std::to_string(id);
    out_ += '}';
  }
  // Wrapping the text in a JSON value makes the library add the quotes and the escapes: a"b comes
  // out as "a\"b".
  void Text(const std::string& text) { out_ += Dump(Json(text)); }

  std::string out_;
};

// A value of the wrong type for a stored key.
struct WrongType {
  std::string key;
  std::string expected;
  std::string found;
};

const char* TypeName(const Json& v) { return v.type_name(); }

// The keys the game writes, in the order it writes them (ProgressJson::Write follows it).
const std::vector<std::string> kKnownKeys = {"m_unlockedIcecreams",
                                             "m_unlockedIcecreamsName",
                                             "m_unlockedSauces",
                                             "m_unlockedSaucesName",
                                             "m_unlockedPowders",
                                             "m_unlockedPowdersName",
                                             "m_unlockedItems",
                                             "m_unlockedItemsName",
                                             "m_unlockPercent",
                                             "m_toUnlockData",
                                             "m_toUnlockDataName",
                                             "m_level",
                                             "m_coins",
                                             "m_noAds",
                                             "m_fullContent",
                                             "m_firstTimeLoadFile"};

// In all four overloads a missing key leaves `out` as it was, so the value the caller started with
// stays. A value of the wrong kind is thrown as WrongType, which Read catches key by key.
void Take(const Json& obj, const char* key, int32_t& out) {
  auto it = obj.find(key);
  if (it == obj.end()) return;
  const bool whole = it->is_number_integer();
  if (whole) {
    // The parser keeps non-negative whole numbers as unsigned and negative ones as signed. Each is
    // compared in its own 64-bit type before the cast, since a cast first would turn 4294967296
    // into 0. So 2147483647 is taken and 2147483648 is refused as out of range.
    if (it->is_number_unsigned()) {
      const auto v = it->get<uint64_t>();
      if (v <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
        out = static_cast<int32_t>(v);
        return;
      }
    } else {
      const auto v = it->get<int64_t>();
      if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
        out = static_cast<int32_t>(v);
        return;
      }
    }
    throw WrongType{key, "a 32-bit whole number", "a number out of range (" + it->dump() + ")"};
  }
  // Numbers with a fraction or an exponent end here too, even 3.0, because the library holds them
  // as floating point.
  throw WrongType{key, "a 32-bit whole number", TypeName(*it)};
}

void Take(const Json& obj, const char* key, bool& out) {
  auto it = obj.find(key);
  if (it == obj.end()) return;
  // Numbers do not count as switches: 0 and 1 are refused like any other kind.
  if (!it->is_boolean()) throw WrongType{key, "true or false", TypeName(*it)};
  out = it->get<bool>();
}

void Take(const Json& obj, const char* key, std::string& out) {
  auto it = obj.find(key);
  if (it == obj.end()) return;
  if (!it->is_string()) throw WrongType{key, "a text", TypeName(*it)};
  out = it->get<std::string>();
}

void Take(const Json& obj, const char* key, std::vector<std::string>& out) {
  auto it = obj.find(key);
  if (it == obj.end()) return;
  if (!it->is_array()) throw WrongType{key, "an array of texts", TypeName(*it)};
  // The texts are kept even beside values of another kind: a name list only ever grows, and
  // what is not a text names nothing.
  std::vector<std::string> list;
  list.reserve(it->size());
  const char* other = nullptr;
  for (const auto& v : *it) {
    if (v.is_string())
      list.push_back(v.get<std::string>());
    else if (!other)
      other = TypeName(v);
  }
  // Assigned before the throw, so the texts survive it: ["a",5,null] leaves "a" in `out` and
  // reports an array holding a number. Only the first foreign kind is named.
  out = std::move(list);
  if (other) throw WrongType{key, "an array of texts", std::string("an array holding ") + other};
}

// Calls `visit(key, field of a, field of b)` for every stored key that is read back (the
// references are not: their numbers belong to the run that wrote them).
template <class A, class B, class Visit>
void ForEachReadKey(A& a, B& b, Visit&& visit) {
  // The two record types are deduced separately, so one record may be const while the other is
  // written to. The fields differ in type, so `visit` has to be generic.
  visit("m_unlockedIcecreamsName", a.icecreamNames, b.icecreamNames);
  visit("m_unlockedSaucesName", a.sauceNames, b.sauceNames);
  visit("m_unlockedPowdersName", a.powderNames, b.powderNames);
  visit("m_unlockedItemsName", a.itemNames, b.itemNames);
  visit("m_unlockPercent", a.unlockPercent, b.unlockPercent);
  visit("m_toUnlockDataName", a.toUnlockDataName, b.toUnlockDataName);
  visit("m_level", a.level, b.level);
  visit("m_coins", a.coins, b.coins);
  visit("m_noAds", a.noAds, b.noAds);
  visit("m_fullContent", a.fullContent, b.fullContent);
  visit("m_firstTimeLoadFile", a.firstTimeLoadFile, b.firstTimeLoadFile);
}

}  // namespace

std::string ProgressJson::Write(const ProgressFields& f) {
  ObjectWriter w;
  w.References("m_unlockedIcecreams", f.icecreamIds);
  w.Texts("m_unlockedIcecreamsName", f.icecreamNames);
  w.References("m_unlockedSauces", f.sauceIds);
  w.Texts("m_unlockedSaucesName", f.sauceNames);
  w.References("m_unlockedPowders", f.powderIds);
  w.Texts("m_unlockedPowdersName", f.powderNames);
  w.References("m_unlockedItems", f.itemIds);
  w.Texts("m_unlockedItemsName", f.itemNames);
  w.Int("m_unlockPercent", f.unlockPercent);
  // With no record being unlocked the id is 0, and the key is still written, as {"instanceID":0}.
  w.Reference("m_toUnlockData", f.toUnlockId);
  w.Text("m_toUnlockDataName", f.toUnlockDataName);
  w.Int("m_level", f.level);
  w.Int("m_coins", f.coins);
  w.Bool("m_noAds", f.noAds);
  w.Bool("m_fullContent", f.fullContent);
  w.Bool("m_firstTimeLoadFile", f.firstTimeLoadFile);
  // Read keeps known keys out of this list, so a list that came from it cannot repeat a key
  // written above.
  for (const auto& [key, value] : f.otherKeys) w.Raw(key, value);
  return w.Finish();
}

const std::vector<std::string>& ProgressJson::KnownKeys() { return kKnownKeys; }

// Returns false, with `into` unchanged, for a key that is not read back. That includes the
// reference keys: "m_unlockedItems" is among KnownKeys() but cannot be copied.
bool ProgressJson::CopyKey(const std::string& key, const ProgressFields& from, ProgressFields& into) {
  bool copied = false;
  ForEachReadKey(into, from, [&](const char* name, auto& to, const auto& value) {
    // Leaves only this visit; the walk goes on to the remaining keys.
    if (key != name) return;
    to = value;
    copied = true;
  });
  return copied;
}

// `fields` changes only when the result is true. True does not mean that every key was good: wrong
// keys keep their earlier values, apart from the texts saved out of a mixed name list, and are
// listed in the report.
bool ProgressJson::Read(std::string_view text, ProgressFields& fields, ReadReport& report) {
  report = ReadReport{};
  Json obj;
  SafeJson::Fault parseFault;
  if (!SafeJson::Parse(text, obj, parseFault)) {
    // A fault without a known place is reported as offset 0, so 0 does not always point at the
    // first byte.
    report.faultOffset = parseFault.offset == SafeJson::kNoOffset ? 0 : parseFault.offset;
    report.fault = parseFault.Describe();
    return false;
  }
  if (!obj.is_object()) {
    report.fault = std::string("expected a JSON object, found ") + TypeName(obj);
    return false;
  }
  // Each key is read on its own: a key of the wrong kind costs only its own value. Any other
  // fault of the JSON library while reading refuses the whole text.
  ProgressFields next = fields;
  // The third argument goes unused: reading needs one record, so `next` is passed for both.
  // WrongType is caught in here, inside the guarded call, so one bad key does not stop the walk.
  const auto take = [&](const char* key, auto& field, const auto&) {
    try {
      Take(obj, key, field);
    } catch (const WrongType& w) {
      report.wrongKeys.push_back("key \"" + w.key + "\" holds " + w.found + "; expected " + w.expected);
    }
  };
  SafeJson::Fault readFault;
  const bool read = SafeJson::Guard(
      [&] {
        ForEachReadKey(next, next, take);
        // Checks the full list, so an absent reference key is reported as missing although its
        // value would not be read.
        for (const std::string& key : kKnownKeys)
          if (obj.find(key) == obj.end()) report.missingKeys.push_back(key);
        // `next` began as a copy of the caller's record; without this, its earlier unknown keys
        // would be kept and the new ones added behind them.
        next.otherKeys.clear();
        for (auto it = obj.begin(); it != obj.end(); ++it) {
          if (std::find(kKnownKeys.begin(), kKnownKeys.end(), it.key()) != kKnownKeys.end()) continue;
          report.unknownKeys.push_back(it.key());
          next.otherKeys.emplace_back(it.key(), Dump(it.value()));
        }
      },
      readFault);
  if (!read) {
    // The guarded block may have stopped halfway, so its partial key lists are dropped and only
    // the fault is left.
    report = ReadReport{};
    report.fault = readFault.Describe();
    return false;
  }
  fields = std::move(next);
  return true;
}

// Checks only that the text is a JSON object; keys and value types are not looked at. The order of
// the keys is kept and white space between tokens goes: { "m_level" : 3 } becomes {"m_level":3}.
// `out` is set only on success, `fault` only on failure.
bool ProgressJson::Compact(std::string_view text, std::string& out, std::string& fault) {
  Json j;
  SafeJson::Fault parseFault;
  if (!SafeJson::Parse(text, j, parseFault)) {
    fault = parseFault.Describe();
    if (parseFault.offset != SafeJson::kNoOffset) fault += " (at byte " + std::to_string(parseFault.offset) + ")";
    return false;
  }
  if (!j.is_object()) {
    fault = std::string("expected a JSON object, found ") + j.type_name();
    return false;
  }
  out = Dump(j);
  return true;
}

}  // namespace sundae
