#include "platform/SafeJson.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <type_traits>
#include <unordered_set>
#include <vector>

namespace sundae {

namespace {

// The JSON library's message without its "[json.exception.parse_error.101] " tag.
std::string LibraryText(const char* what) {
  std::string text = what;
  if (auto close = text.find("] "); text.rfind("[json.exception", 0) == 0 && close != std::string::npos)
    text.erase(0, close + 2);
  return text;
}

constexpr int kNumberOverflow = 406;  // the library's id for a number beyond a double's range
constexpr size_t kWhereParts = 6;     // a key path in a fault shows this many levels at most

// Builds the value from the parser's events, as the library's own builder does, and also
// keeps the key path of the place being read, refuses nesting beyond the limit before it is
// built, and notices repeated keys. Keys go into a set per open object, so an object with a
// million keys costs no more than reading them, also for the order-keeping kind of value.
template <class Json>
class Builder {
 public:
  using string_t = typename Json::string_t;
  using binary_t = typename Json::binary_t;

  Builder(Json& root, SafeJson::Fault& fault, const SafeJson::DuplicateKey* onDuplicate)
      : root_(root), fault_(fault), onDuplicate_(onDuplicate) {}

  bool null() { return Put(Json(nullptr)); }
  bool boolean(bool v) { return Put(Json(v)); }
  bool number_integer(typename Json::number_integer_t v) { return Put(Json(v)); }
  bool number_unsigned(typename Json::number_unsigned_t v) { return Put(Json(v)); }
  bool number_float(typename Json::number_float_t v, const string_t&) { return Put(Json(v)); }
  bool string(string_t& v) { return Put(Json(std::move(v))); }
  bool binary(binary_t& v) { return Put(Json::binary(std::move(v))); }

  bool start_object(std::size_t) { return Open(Json::object(), true); }
  bool start_array(std::size_t) { return Open(Json::array(), false); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  bool key(string_t& key) {
    Frame& f = frames_.back();
    f.key = key;
    auto& object = open_.back()->template get_ref<typename Json::object_t&>();
    if (!f.keys.insert(key).second) {
      if (onDuplicate_ && *onDuplicate_) (*onDuplicate_)(Where(frames_.size() - 1), key);
      slot_ = &object[key];  // the later value replaces the earlier one
    } else if constexpr (std::is_same_v<Json, nlohmann::ordered_json>) {
      // The order-keeping map looks every key up in a list; a key known to be new is appended.
      object.emplace_back(key, nullptr);
      slot_ = &object.back().second;
    } else {
      slot_ = &object[key];
    }
    return true;
  }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
    fault_.offset = position > 0 ? position - 1 : 0;
    fault_.where = Where(frames_.size());
    fault_.what = e.id == kNumberOverflow ? "a number too large to represent" : "not valid JSON";
    fault_.detail = LibraryText(e.what());
    return false;
  }

 private:
  struct Frame {
    bool object;
    size_t index = 0;  // arrays: the element being read
    string_t key;      // objects: the key being read
    std::unordered_set<string_t> keys;
  };

  bool Put(Json&& v) {
    Place(std::move(v));
    return true;
  }

  Json* Place(Json&& v) {
    if (open_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    Json& top = *open_.back();
    if (top.is_array()) {
      top.push_back(std::move(v));
      ++frames_.back().index;
      return &top.back();
    }
    *slot_ = std::move(v);
    return slot_;
  }

  bool Open(Json&& container, bool object) {
    if (frames_.size() >= static_cast<size_t>(SafeJson::kMaxDepth)) {
      fault_.offset = SafeJson::kNoOffset;
      fault_.where = Where(frames_.size());
      fault_.what = "nested deeper than " + std::to_string(SafeJson::kMaxDepth) + " levels";
      fault_.detail.clear();
      return false;  // stops the parser before the deeper levels are read
    }
    Json* placed = Place(std::move(container));
    // An array counts its element when it is placed; the element is read until it closes.
    if (!frames_.empty() && !frames_.back().object) --frames_.back().index;
    open_.push_back(placed);
    frames_.push_back(Frame{object, 0, {}, {}});
    return true;
  }

  bool Close() {
    open_.pop_back();
    frames_.pop_back();
    if (!frames_.empty() && !frames_.back().object) ++frames_.back().index;
    return true;
  }

  // The key path through the first `levels` open containers.
  std::string Where(size_t levels) const {
    std::string out;
    for (size_t i = 0; i < levels && i < frames_.size(); ++i) {
      if (i == kWhereParts) return out + "...";
      const Frame& f = frames_[i];
      if (!f.object)
        out += "[" + std::to_string(f.index) + "]";
      else if (!f.key.empty() || i + 1 < levels)
        out += (out.empty() ? "" : ".") + f.key;
    }
    return out;
  }

  Json& root_;
  SafeJson::Fault& fault_;
  const SafeJson::DuplicateKey* onDuplicate_;
  std::vector<Json*> open_;
  std::vector<Frame> frames_;
  Json* slot_ = nullptr;  // where the value of the key just read goes
};

template <class Json>
bool ParseInto(std::string_view text, Json& out, SafeJson::Fault& fault, const SafeJson::DuplicateKey* onDuplicate) {
  // The JSON library ends its input at a NUL byte, as if the text stopped there: whatever
  // follows would go unread and unreported. JSON text never holds one (inside a string it is
  // written \u0000), so a NUL is a fault wherever it is.
  if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
    fault = SafeJson::Fault{nul, "", "not valid JSON",
                            "a NUL byte at byte " + std::to_string(nul) + ", which JSON text never holds"};
    return false;
  }
  Json value;
  Builder<Json> builder(value, fault, onDuplicate);
  bool ok = false;
  try {
    ok = Json::sax_parse(text.begin(), text.end(), &builder);
  } catch (const std::exception& e) {
    // The parser reports its faults through the builder; anything else (memory) lands here.
    fault = SafeJson::Fault{SafeJson::kNoOffset, "", "cannot be read", LibraryText(e.what())};
    return false;
  }
  if (!ok) {
    if (fault.what.empty()) fault.what = "not valid JSON";
    if (fault.offset != SafeJson::kNoOffset && fault.offset > text.size()) fault.offset = text.size();
    return false;
  }
  out = std::move(value);
  return true;
}

}  // namespace

std::string SafeJson::Fault::Describe(bool withDetail) const {
  std::string out = what;
  if (!where.empty()) out += " at " + where;
  if (withDetail && !detail.empty()) out += ": " + detail;
  return out;
}

bool SafeJson::Parse(std::string_view text, nlohmann::json& out, Fault& fault, const DuplicateKey& onDuplicate) {
  fault = Fault{};
  return ParseInto(text, out, fault, &onDuplicate);
}

bool SafeJson::Parse(std::string_view text, nlohmann::ordered_json& out, Fault& fault) {
  fault = Fault{};
  return ParseInto(text, out, fault, nullptr);
}

bool SafeJson::Guard(const std::function<void()>& read, Fault& fault) {
  try {
    read();
    return true;
  } catch (const nlohmann::json::exception& e) {
    fault = Fault{kNoOffset, "", "holds a value of an unexpected kind", LibraryText(e.what())};
    return false;
  }
}

bool SafeJson::ToFloat(const nlohmann::json& value, float& out) {
  if (!value.is_number()) return false;
  const double d = value.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
  out = static_cast<float>(d);
  return true;
}

}  // namespace sundae
