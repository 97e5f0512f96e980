/*
 * Fill parses the text, wraps it in a sink and passes that to the target's Reflect, which calls
 * back with the name of a setting and where to put it. The value methods look the name up through
 * At, and an absent name leaves the field as it was. Records and list elements are read by a
 * nested sink over their part of the JSON, sharing the same store. A sink keeps only a reference
 * to the JSON and a pointer to the store, so both must outlive it.
 */
#pragma once
// Test helper: fills designer settings from inline JSON through an object's Reflect, the way
// content files do. Assets are looked up by name in an AssetStore; object references are not
// supported (tests of assets and plain components do not need them).
#include <nlohmann/json.hpp>

#include <string>

#include "platform/content/AssetStore.h"
#include "platform/content/FieldSink.h"

namespace sundae::test {

class ReflectJsonSink : public FieldSink {
 public:
  ReflectJsonSink(const nlohmann::json& json, const AssetStore* store) : json_(json), store_(store) {}

  template <class T>
  static void Fill(T& target, const std::string& jsonText, const AssetStore* store = nullptr) {
    // Held in a local because the sink refers to it. Malformed text throws here, before the target
    // is touched.
    const nlohmann::json json = nlohmann::json::parse(jsonText);
    ReflectJsonSink sink(json, store);
    target.Reflect(sink);
  }

 protected:
  void Bool(const char* name, bool& v) override {
    if (auto* j = At(name)) v = j->get<bool>();
  }
  void Int(const char* name, int& v) override {
    if (auto* j = At(name)) v = j->get<int>();
  }
  void Float(const char* name, float& v) override {
    if (auto* j = At(name)) v = j->get<float>();
  }
  void String(const char* name, std::string& v) override {
    if (auto* j = At(name)) v = j->get<std::string>();
  }
  void Floats(const char* name, float* v, int count) override {
    // The list must hold at least count numbers; further ones are ignored.
    if (auto* j = At(name))
      for (int i = 0; i < count; ++i) v[i] = (*j)[static_cast<size_t>(i)].get<float>();
  }
  void Rotation(const char* name, Quat& v) override {
    if (auto* j = At(name)) v = math::Euler((*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>());
  }
  void ColorValue(const char* name, Color& v) override {
    auto* j = At(name);
    if (!j) return;
    if (j->is_string()) {
      math::ParseHtmlColor(j->get<std::string>().c_str(), v);
    } else {
      // Alpha is optional: [0.1, 0, 0] gets alpha 1.
      v = Color{(*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>(), j->size() > 3 ? (*j)[3].get<float>() : 1.0f};
    }
  }
  void ObjectRef(const char*, Ref<GameObject>&) override {}
  void ComponentRef(const char*, const char*, const std::function<bool(GameObject&)>&) override {}
  void AssetRef(const char* name, const char*, const std::function<bool(const Asset*)>& assign) override {
    auto* j = At(name);
    if (!j) return;
    // A JSON null or a missing store assigns nullptr, whereas an absent name does not call assign
    // at all.
    assign(j->is_null() || !store_ ? nullptr : store_->Find(j->get<std::string>()));
  }
  void Record(const char* name, const std::function<void(FieldSink&)>& reflect) override {
    if (auto* j = At(name)) {
      ReflectJsonSink inner(*j, store_);
      reflect(inner);
    }
  }
  void List(const char* name, const std::function<size_t()>&, const std::function<void(size_t)>& resize,
            const std::function<void(FieldSink&, size_t)>& element) override {
    auto* j = At(name);
    if (!j) return;
    // Resizing comes first because the elements are then filled by index: three entries give
    // resize(3), then 0, 1 and 2.
    resize(j->size());
    for (size_t i = 0; i < j->size(); ++i) {
      ReflectJsonSink inner((*j)[i], store_);
      element(inner, i);
    }
  }

 private:
  // The value of a setting; "" names the value itself (a list element).
  const nlohmann::json* At(const char* name) const {
    if (!*name) return &json_;
    auto it = json_.find(name);
    return it == json_.end() ? nullptr : &*it;
  }

  const nlohmann::json& json_;
  const AssetStore* store_;
};

}  // namespace sundae::test
