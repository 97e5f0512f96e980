#pragma once
// The active scene's settings block, a generic key/value set from the scene file's
// "settings" (for example "fogColor": "#D497FF"). Replaced whenever a scene is built, before
// its objects awake; engine parts (the render model) read it, and game code may change a
// value for the rest of the scene (the level's fog tint).
#include <map>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/World.h"

namespace sundae {

class SceneSettings : public WorldService {
 public:
  // One plain value: true/false, a number, text, or a list of numbers.
  struct Value {
    enum class Kind { Bool, Number, Text, Numbers } kind = Kind::Number;
    bool flag = false;
    double number = 0;
    std::string text;
    std::vector<float> numbers;
  };

  explicit SceneSettings(World&) {}

  void Reset(std::string sceneName, std::map<std::string, Value> values);
  const std::string& sceneName() const { return sceneName_; }
  bool Has(const std::string& key) const { return values_.count(key) > 0; }
  const Value* Find(const std::string& key) const;
  const std::map<std::string, Value>& values() const { return values_; }

  // Each getter leaves `out` alone and returns false when the key is missing or holds
  // another kind of value. A colour is "#RRGGBB", "#RRGGBBAA", [r, g, b] or [r, g, b, a].
  bool GetBool(const std::string& key, bool& out) const;
  bool GetFloat(const std::string& key, float& out) const;
  bool GetString(const std::string& key, std::string& out) const;
  bool GetVec3(const std::string& key, Vec3& out) const;
  bool GetColor(const std::string& key, Color& out) const;

  void SetBool(const std::string& key, bool v);
  void SetFloat(const std::string& key, float v);
  void SetString(const std::string& key, std::string v);
  void SetVec3(const std::string& key, const Vec3& v);
  void SetColor(const std::string& key, const Color& v);

 private:
  std::string sceneName_;
  std::map<std::string, Value> values_;
};

}  // namespace sundae
