/*
 * Stores each setting as a Value tagged with its kind. Getters go through Find and compare the
 * kind without converting, so the text "1" is not a number. Setters store a whole new Value, so
 * writing a key can also change its kind.
 */
#include "platform/content/SceneSettings.h"

namespace sundae {

// The whole map is replaced, so values set during the previous scene do not carry over.
void SceneSettings::Reset(std::string sceneName, std::map<std::string, Value> values) {
  sceneName_ = std::move(sceneName);
  values_ = std::move(values);
}

// The pointer refers to the map's own entry: setting the same key later changes the value it
// shows, and Reset makes it invalid.
const SceneSettings::Value* SceneSettings::Find(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

bool SceneSettings::GetBool(const std::string& key, bool& out) const {
  const Value* v = Find(key);
  if (!v || v->kind != Value::Kind::Bool) return false;
  out = v->flag;
  return true;
}

bool SceneSettings::GetFloat(const std::string& key, float& out) const {
  const Value* v = Find(key);
  if (!v || v->kind != Value::Kind::Number) return false;
  out = static_cast<float>(v->number);
  return true;
}

bool SceneSettings::GetString(const std::string& key, std::string& out) const {
  const Value* v = Find(key);
  if (!v || v->kind != Value::Kind::Text) return false;
  out = v->text;
  return true;
}

bool SceneSettings::GetVec3(const std::string& key, Vec3& out) const {
  const Value* v = Find(key);
  if (!v || v->kind != Value::Kind::Numbers || v->numbers.size() != 3) return false;
  out = Vec3(v->numbers[0], v->numbers[1], v->numbers[2]);
  return true;
}

bool SceneSettings::GetColor(const std::string& key, Color& out) const {
  const Value* v = Find(key);
  if (!v) return false;
  if (v->kind == Value::Kind::Text) return math::ParseHtmlColor(v->text.c_str(), out);
  if (v->kind != Value::Kind::Numbers || (v->numbers.size() != 3 && v->numbers.size() != 4)) return false;
  const auto& n = v->numbers;
  // Three numbers mean an opaque colour: [1, 0.5, 0] becomes (1, 0.5, 0, 1).
  out = Color{n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
  return true;
}

void SceneSettings::SetBool(const std::string& key, bool b) {
  Value v;
  v.kind = Value::Kind::Bool;
  v.flag = b;
  values_[key] = std::move(v);
}

void SceneSettings::SetFloat(const std::string& key, float f) {
  Value v;
  v.kind = Value::Kind::Number;
  v.number = f;
  values_[key] = std::move(v);
}

void SceneSettings::SetString(const std::string& key, std::string s) {
  Value v;
  v.kind = Value::Kind::Text;
  v.text = std::move(s);
  values_[key] = std::move(v);
}

void SceneSettings::SetVec3(const std::string& key, const Vec3& p) {
  Value v;
  v.kind = Value::Kind::Numbers;
  v.numbers = {p.x, p.y, p.z};
  values_[key] = std::move(v);
}

void SceneSettings::SetColor(const std::string& key, const Color& c) {
  Value v;
  v.kind = Value::Kind::Numbers;
  // Alpha is stored even when it is 1, so GetVec3 refuses a colour written here, while GetColor
  // accepts a vector written by SetVec3.
  v.numbers = {c.r, c.g, c.b, c.a};
  values_[key] = std::move(v);
}

}  // namespace sundae
