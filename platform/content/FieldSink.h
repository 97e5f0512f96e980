#pragma once
// How components, assets and plain setting records expose their designer settings.
//
//   void Holder::Reflect(FieldSink& f) {
//     f.Field("m_speed", m_speed);
//     f.Field("m_orderSlots", m_orderSlots);   // std::vector<Ref<Transform-like objects>>
//     f.Field("m_prefab", m_prefab);           // const Template*
//   }
//
// The content loader is a FieldSink that writes values from JSON into the fields; the content
// checker is one that reports unknown, missing-type and dangling settings. Supported field
// types: bool, int, float, std::string, Vec2, Vec3, Vec4, Quat (written as Euler degrees),
// Color ("#RRGGBB[AA]" or [r,g,b,a]), any enum (its number), Ref<GameObject>, Ref<T> of a
// component type (an object path whose object carries a T), `const T*` of an asset kind (an
// asset name; `T*` for assets that change at run time), plain records with a `void Reflect(FieldSink&)` member, and
// std::vector of any of these.
//
// Settings the game cannot run with are declared beside them, so the check and the game's
// start refuse them with the setting's name:
//
//     f.Field("m_moveSpeed", m_moveSpeed, FieldSink::Range<float>{0.5f, 20.0f});
//     f.Field("center", center_, WorldBounds::kPosition);            // each of x, y and z
//     f.Field("m_customers", m_customers, FieldSink::AtLeast{1});
//     f.Field("m_prefab", m_prefab, FieldSink::Carries{{"Gate", "BoxCollider"}, {}, "a sauce station"});
//     f.Require("FinishGirlObject", FinishIsAway(), "the finish object starts at the runner");
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/content/Asset.h"

namespace sundae {

class GameObject;
class Component;
class Template;

class FieldSink {
 public:
  // The values a number setting may take, both ends included.
  template <class T>
  struct Range {
    T min;
    T max;
  };
  // The fewest entries a list setting needs.
  struct AtLeast {
    size_t count;
  };
  // The components a template setting's template must carry for the code that makes it,
  // by their type names in the content: on its root object, and anywhere in its tree.
  struct Carries {
    std::vector<std::string> onRoot;
    std::vector<std::string> inTree;
    std::string needer;  // who makes it, for the message: "a sauce station"
  };

  virtual ~FieldSink() = default;

  // ---- what components call
  void Field(const char* name, bool& v) { Bool(name, v); }
  void Field(const char* name, int& v) { Int(name, v); }
  void Field(const char* name, float& v) { Float(name, v); }
  void Field(const char* name, std::string& v) { String(name, v); }
  void Field(const char* name, Vec2& v) { Floats(name, &v.x, 2); }
  void Field(const char* name, Vec3& v) { Floats(name, &v.x, 3); }
  void Field(const char* name, Vec4& v) { Floats(name, &v.x, 4); }
  void Field(const char* name, Quat& v) { Rotation(name, v); }
  void Field(const char* name, Color& v) { ColorValue(name, v); }
  void Field(const char* name, Ref<GameObject>& v) { ObjectRef(name, v); }

  template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
  void Field(const char* name, E& v) {
    int n = static_cast<int>(v);
    Int(name, n);
    v = static_cast<E>(n);
  }

  template <class T, std::enable_if_t<std::is_base_of_v<Component, T>, int> = 0>
  void Field(const char* name, Ref<T>& v) {
    ComponentRef(name, typeid(T).name(), [&v](GameObject& obj) -> bool {
      v = FindOn<T>(obj);
      return v.Get() != nullptr;
    });
  }

  template <class T, std::enable_if_t<std::is_base_of_v<Asset, T>, int> = 0>
  void Field(const char* name, const T*& v) {
    AssetRef(name, typeid(T).name(), [&v](const Asset* a) -> bool {
      if (!a) {
        v = nullptr;
        return true;
      }
      auto* t = dynamic_cast<const T*>(a);
      if (!t) return false;
      v = t;
      return true;
    });
  }

  // Mutable assets (the starting progress record is one): the store owns them, the field may
  // change them at run time.
  template <class T, std::enable_if_t<std::is_base_of_v<Asset, T> && !std::is_const_v<T>, int> = 0>
  void Field(const char* name, T*& v) {
    const T* c = v;
    Field(name, c);
    v = const_cast<T*>(c);
  }

  template <
      class R,
      std::enable_if_t<!std::is_enum_v<R> && !std::is_base_of_v<Component, R> && !std::is_base_of_v<Asset, R>, int> = 0>
  auto Field(const char* name, R& record) -> decltype(record.Reflect(*this), void()) {
    Record(name, [&record](FieldSink& inner) { record.Reflect(inner); });
  }

  template <class T>
  void Field(const char* name, std::vector<T>& list) {
    List(
        name, [&list]() { return list.size(); }, [&list](size_t n) { list.resize(n); },
        [&list](FieldSink& inner, size_t i) { inner.Field("", list[i]); });
  }

  // ---- settings the game cannot run with are refused with the setting's name: a number
  // outside its range, a list that is too short, a rule between settings that fails.
  void Field(const char* name, int& v, Range<int> range) {
    Int(name, v);
    if (v < range.min || v > range.max) Refuse(name, RangeText("a whole number", range.min, range.max, v));
  }
  void Field(const char* name, float& v, Range<float> range) {
    Float(name, v);
    if (!(v >= range.min && v <= range.max)) Refuse(name, RangeText("a number", range.min, range.max, v));
  }
  // Each of x, y (and z) within `each`.
  void Field(const char* name, Vec2& v, Range<float> each) {
    Field(name, v);
    RefuseOutside(name, &v.x, 2, each);
  }
  void Field(const char* name, Vec3& v, Range<float> each) {
    Field(name, v);
    RefuseOutside(name, &v.x, 3, each);
  }
  void Field(const char* name, const Template*& v, const Carries& carries);
  template <class T>
  void Field(const char* name, std::vector<T>& list, AtLeast least) {
    Field(name, list);
    if (list.size() < least.count)
      Refuse(name, "needs at least " + std::to_string(least.count) + (least.count == 1 ? " entry" : " entries") +
                       ", got " + std::to_string(list.size()));
  }
  // Asset names kept as text (names are what the progress file stores): each must name an
  // asset of kind T, and at least `least` of them must.
  template <class T, std::enable_if_t<std::is_base_of_v<Asset, T>, int> = 0>
  void Names(const char* name, std::vector<std::string>& names, AtLeast least = {0}) {
    Field(name, names);
    NamedAssets(
        name, names, typeid(T).name(), [](const Asset* a) { return dynamic_cast<const T*>(a) != nullptr; },
        least.count);
  }
  // A rule that ties a setting to others or to the scene: `message` says what is wrong.
  void Require(const char* name, bool holds, const std::string& message) {
    if (!holds) Refuse(name, message);
  }

 protected:
  // ---- what a sink implements. `name` is the setting's key; "" for list elements.
  virtual void Bool(const char* name, bool& v) = 0;
  virtual void Int(const char* name, int& v) = 0;
  virtual void Float(const char* name, float& v) = 0;
  virtual void String(const char* name, std::string& v) = 0;
  virtual void Floats(const char* name, float* v, int count) = 0;
  virtual void Rotation(const char* name, Quat& v) = 0;
  virtual void ColorValue(const char* name, Color& v) = 0;
  virtual void ObjectRef(const char* name, Ref<GameObject>& v) = 0;
  // `assign` finds the wanted component on the referenced object; false when it has none.
  virtual void ComponentRef(const char* name, const char* typeName, const std::function<bool(GameObject&)>& assign) = 0;
  // `assign` takes the named asset (null for an explicit null); false when it is of a wrong kind.
  virtual void AssetRef(const char* name, const char* typeName, const std::function<bool(const Asset*)>& assign) = 0;
  virtual void Record(const char* name, const std::function<void(FieldSink&)>& reflect) = 0;
  virtual void List(const char* name, const std::function<size_t()>& size, const std::function<void(size_t)>& resize,
                    const std::function<void(FieldSink&, size_t)>& element) = 0;
  // A setting breaks a rule. Sinks that only visit the settings ignore rules.
  virtual void Refuse(const char* /*name*/, const std::string& /*message*/) {}
  // Checks asset names against the assets; `isKind` tells an asset of the wanted kind.
  virtual void NamedAssets(const char* /*name*/, const std::vector<std::string>& /*names*/, const char* /*typeName*/,
                           const std::function<bool(const Asset*)>& /*isKind*/, size_t /*atLeast*/) {}

 private:
  template <class T>
  static Ref<T> FindOn(GameObject& obj);
  // "expected a number from 0.5 to 20, got 0"
  static std::string RangeText(const char* kind, double min, double max, double got);
  // Refuses the first of `count` axes outside `each`, naming it.
  void RefuseOutside(const char* name, const float* axes, int count, Range<float> each);
};

}  // namespace sundae

#include "platform/GameObject.h"

template <class T>
sundae::Ref<T> sundae::FieldSink::FindOn(GameObject& obj) {
  return obj.GetComponent<T>();
}
