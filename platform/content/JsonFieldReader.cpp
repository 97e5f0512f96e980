/*
 * Fills declared fields from parsed JSON as a Reflect visit names them. Each typed method asks
 * Take for its value: an absent key leaves the field at its default, and a value of the wrong type
 * is reported through Fault. Records and list elements are read by nested readers that share the
 * same context and carry a longer path. Unknown keys can be told only once the visit is over, so
 * ReportUnconsumed must come after it; Record does this for its own block, and whoever makes a
 * keyed reader does it for the outer one.
 */
#include "platform/content/JsonFieldReader.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/SafeJson.h"
#include "platform/content/AssetStore.h"
#include "platform/content/ContentReport.h"
#include "platform/content/JsonExcerpt.h"
#include "platform/content/Template.h"
#include "platform/content/TypeNames.h"

namespace sundae {

using nlohmann::json;

namespace {

// On failure `out` may already hold the first few numbers, so callers pass a scratch array and
// copy it only on success.
bool ReadFloats(const json& value, float* out, int count) {
  if (!value.is_array() || value.size() != static_cast<size_t>(count)) return false;
  for (int i = 0; i < count; ++i)
    if (!SafeJson::ToFloat(value[static_cast<size_t>(i)], out[i])) return false;
  return true;
}

}  // namespace

// The block and the context are kept by address, so both must outlive the reader.
JsonFieldReader::JsonFieldReader(const json& block, const ReadContext& ctx, std::string prefix)
    : block_(&block), ctx_(ctx), prefix_(std::move(prefix)) {}

// The unnamed bool only sets this constructor apart. block_ stays null, so ReportUnconsumed has
// nothing to do on an element reader.
JsonFieldReader::JsonFieldReader(const json* value, const ReadContext& ctx, std::string path, bool)
    : element_(value), ctx_(ctx), prefix_(std::move(path)) {}

// The key counts as consumed before its type is checked, so a value of the wrong type is not
// reported a second time as an unknown field. The pointer leads into the caller's JSON.
const json* JsonFieldReader::Take(const char* name) {
  if (element_) return *name ? nullptr : element_;
  if (!block_ || !block_->is_object()) return nullptr;
  auto it = block_->find(name);
  if (it == block_->end()) return nullptr;
  consumed_.insert(name);
  return &*it;
}

// For a record in a list the parts add up: element path "m_rows[2]", then Record's ".", then the
// key, giving "m_rows[2].m_speed".
std::string JsonFieldReader::FieldPath(const char* name) const {
  if (element_) return *name ? prefix_ + "." + name : prefix_;
  return prefix_ + name;
}

// Remembering the name here is what lets Refuse stay quiet about a field whose value was already
// reported.
void JsonFieldReader::Fault(const char* name, const std::string& message) const {
  faulted_.insert(name);
  ctx_.faults.Report(ctx_.objectPath, FieldPath(name), message);
}

void JsonFieldReader::WrongType(const char* name, const char* expected, const json& got) const {
  Fault(name, std::string("expected ") + expected + ", got " + JsonExcerpt(got));
}

void JsonFieldReader::ReportUnconsumed() const {
  if (!block_ || !block_->is_object()) return;
  for (auto it = block_->begin(); it != block_->end(); ++it)
    if (!consumed_.count(it.key())) Fault(it.key().c_str(), "unknown field");
}

// ---------------------------------------------------------------- plain values

void JsonFieldReader::Bool(const char* name, bool& v) {
  const json* j = Take(name);
  if (!j) return;
  if (j->is_boolean())
    v = j->get<bool>();
  else
    WrongType(name, "true or false", *j);
}

void JsonFieldReader::Int(const char* name, int& v) {
  const json* j = Take(name);
  if (!j) return;
  // Whole numbers written as 3.0 are accepted; 2.5 or 1e12 are not.
  if (j->is_number()) {
    const double d = j->get<double>();
    // A double holds every int exactly, so the limits can be tested before narrowing: 3000000000
    // is whole but above 2147483647, and is refused.
    if (std::floor(d) == d && d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()) {
      v = j->is_number_float() ? static_cast<int>(d) : j->get<int>();
      return;
    }
  }
  WrongType(name, "a whole number", *j);
}

void JsonFieldReader::Float(const char* name, float& v) {
  const json* j = Take(name);
  if (!j) return;
  // A number can fail too, by its size, and then the message gives the range instead of asking for
  // a number.
  if (!SafeJson::ToFloat(*j, v)) WrongType(name, j->is_number() ? "a number within +-3.4e38" : "a number", *j);
}

void JsonFieldReader::String(const char* name, std::string& v) {
  const json* j = Take(name);
  if (!j) return;
  if (j->is_string())
    v = j->get<std::string>();
  else
    WrongType(name, "text", *j);
}

void JsonFieldReader::Floats(const char* name, float* v, int count) {
  const json* j = Take(name);
  if (!j) return;
  // Four is the largest count FieldSink passes. Reading into a scratch array keeps `v` whole when,
  // say, the third number is bad.
  float tmp[4];
  if (ReadFloats(*j, tmp, count))
    std::memcpy(v, tmp, sizeof(float) * static_cast<size_t>(count));
  else
    WrongType(name, (std::string("a list of ") + std::to_string(count) + " numbers").c_str(), *j);
}

void JsonFieldReader::Rotation(const char* name, Quat& v) {
  const json* j = Take(name);
  if (!j) return;
  Vec3 e;
  if (ReadFloats(*j, &e.x, 3))
    v = math::Euler(e);
  else
    WrongType(name, "Euler angles [x, y, z] in degrees", *j);
}

void JsonFieldReader::ColorValue(const char* name, Color& v) {
  const json* j = Take(name);
  if (!j) return;
  Color c;
  float f[4] = {1, 1, 1, 1};
  // Text that is no colour falls through to ReadFloats, which refuses anything but an array, and
  // so ends in the message below.
  if (j->is_string() && math::ParseHtmlColor(j->get_ref<const std::string&>().c_str(), c)) {
    v = c;
  } else if (ReadFloats(*j, f, 4) || ReadFloats(*j, f, 3)) {
    // Three numbers give an opaque colour: [1, 0, 0] becomes 1, 0, 0 with alpha 1.
    v = Color{f[0], f[1], f[2], j->size() == 4 ? f[3] : 1.0f};
  } else {
    WrongType(name, "a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]", *j);
  }
}

// ---------------------------------------------------------------- references

GameObject* JsonFieldReader::FindObject(const char* name, const json& value) const {
  // ObjectRef and ComponentRef deal with null themselves, so what fails here is a number, list or
  // the like.
  if (!value.is_string()) {
    WrongType(name, "an object path or null", value);
    return nullptr;
  }
  const std::string& path = value.get_ref<const std::string&>();
  if (!ctx_.findObject) {
    Fault(name, "objects cannot be referenced here (\"" + path + "\")");
    return nullptr;
  }
  GameObject* obj = (*ctx_.findObject)(path);
  if (!obj) Fault(name, "no object at path \"" + path + "\"");
  return obj;
}

void JsonFieldReader::ObjectRef(const char* name, Ref<GameObject>& v) {
  const json* j = Take(name);
  if (!j) return;
  if (j->is_null()) {
    // An explicit null clears the reference, while an absent key keeps it.
    v = nullptr;
    return;
  }
  if (GameObject* obj = FindObject(name, *j)) v = obj->Self();
}

void JsonFieldReader::ComponentRef(const char* name, const char* typeName,
                                   const std::function<bool(GameObject&)>& assign) {
  const json* j = Take(name);
  if (!j || j->is_null()) return;  // null: no reference, which a fresh component already has
  GameObject* obj = FindObject(name, *j);
  // A found object means the value was a string, so get cannot throw here. The `assign` from
  // FieldSink stores its result before testing it, so a missing component leaves the reference
  // empty, not as it was.
  if (obj && !assign(*obj)) Fault(name, "object \"" + j->get<std::string>() + "\" has no " + DisplayTypeName(typeName));
}

void JsonFieldReader::AssetRef(const char* name, const char* typeName,
                               const std::function<bool(const Asset*)>& assign) {
  const json* j = Take(name);
  if (!j) return;
  if (j->is_null()) {
    assign(nullptr);
    return;
  }
  if (!j->is_string()) {
    WrongType(name, "an asset name or null", *j);
    return;
  }
  const std::string& assetName = j->get_ref<const std::string&>();
  // typeid names are compared by their text, as equal names need not share an address. The result
  // only changes the wording of the fault.
  const bool wantsTemplate = std::strcmp(typeName, typeid(Template).name()) == 0;
  const Asset* asset = ctx_.assets.Find(assetName);
  if (!asset) {
    Fault(name, wantsTemplate ? "no template at resource path \"" + assetName + "\""
                              : "no asset named \"" + assetName + "\"");
    return;
  }
  // `assign` does the dynamic_cast to the field's kind and leaves the field alone when the kind is
  // wrong.
  if (!assign(asset)) {
    Fault(name, "asset \"" + assetName + "\" is a " + DisplayTypeName(typeid(*asset).name()) + ", expected a " +
                    DisplayTypeName(typeName));
    return;
  }
  // Reached only by an asset the field accepted; nulls and faulty names are not recorded.
  if (ctx_.named) ctx_.named->push_back(asset);
}

// ---------------------------------------------------------------- records and lists

void JsonFieldReader::Record(const char* name, const std::function<void(FieldSink&)>& reflect) {
  const json* j = Take(name);
  if (!j) return;
  if (!j->is_object()) {
    WrongType(name, "a settings block { ... }", *j);
    return;
  }
  // The inner reader keeps its own consumed and faulted names, so equal keys in the outer and
  // inner blocks do not mix.
  JsonFieldReader inner(*j, ctx_, FieldPath(name) + ".");
  reflect(inner);
  inner.ReportUnconsumed();
}

void JsonFieldReader::List(const char* name, const std::function<size_t()>&, const std::function<void(size_t)>& resize,
                           const std::function<void(FieldSink&, size_t)>& element) {
  const json* j = Take(name);
  if (!j) return;
  if (!j->is_array()) {
    WrongType(name, "a list [ ... ]", *j);
    return;
  }
  // The JSON list sets the length, so it must be applied before `element` reaches for entry i. A
  // default list of three entries read from a list of one keeps one, and what that element does
  // not set stays at its default.
  resize(j->size());
  const std::string base = FieldPath(name);
  for (size_t i = 0; i < j->size(); ++i) {
    JsonFieldReader inner(&(*j)[i], ctx_, base + "[" + std::to_string(i) + "]", true);
    element(inner, i);
  }
}

// ---------------------------------------------------------------- rules

void JsonFieldReader::Refuse(const char* name, const std::string& message) {
  // A value that could not be read left the field as it was; the rule would only blame that.
  if (!faulted_.count(name)) Fault(name, message);
}

// Runs after the list itself was read, so it judges the names now in the field. Each bad entry is
// reported under its own index, such as "m_names[1]".
void JsonFieldReader::NamedAssets(const char* name, const std::vector<std::string>& names, const char* typeName,
                                  const std::function<bool(const Asset*)>& isKind, size_t atLeast) {
  size_t named = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string where = std::string(name) + "[" + std::to_string(i) + "]";
    const Asset* asset = ctx_.assets.Find(names[i]);
    if (!asset)
      Fault(where.c_str(), "no asset named \"" + names[i] + "\"");
    else if (!isKind(asset))
      Fault(where.c_str(), "asset \"" + names[i] + "\" is a " + DisplayTypeName(typeid(*asset).name()) +
                               ", expected a " + DisplayTypeName(typeName));
    else {
      ++named;
      if (ctx_.named) ctx_.named->push_back(asset);
    }
  }
  // Only entries that name an asset of the right kind count: three names with one misspelt give 2,
  // which fails a minimum of 3 on top of the entry's own fault.
  if (named < atLeast)
    Fault(name, "names " + std::to_string(named) + " " + DisplayTypeName(typeName) + " record(s); needs at least " +
                    std::to_string(atLeast));
}

}  // namespace sundae
