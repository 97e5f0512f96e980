/*
 * Collects the rules a component's present values break by running its Reflect against a sink that
 * ignores plain fields. The sink descends into records and list entries and turns each Refuse call
 * into one line of text.
 */
#include "platform/content/SettingRules.h"

#include "platform/Component.h"
#include "platform/content/FieldSink.h"

namespace sundae {

namespace {

// Visits the settings without changing them and keeps the rules they break.
class RuleCheck final : public FieldSink {
 public:
  std::vector<std::string> broken;

 protected:
  void Bool(const char*, bool&) override {}
  void Int(const char*, int&) override {}
  void Float(const char*, float&) override {}
  void String(const char*, std::string&) override {}
  void Floats(const char*, float*, int) override {}
  void Rotation(const char*, Quat&) override {}
  void ColorValue(const char*, Color&) override {}
  void ObjectRef(const char*, Ref<GameObject>&) override {}
  void ComponentRef(const char*, const char*, const std::function<bool(GameObject&)>&) override {}
  void AssetRef(const char*, const char*, const std::function<bool(const Asset*)>&) override {}
  void Record(const char*, const std::function<void(FieldSink&)>& reflect) override { reflect(*this); }
  // The count comes from the list as it stands and the callback taking a number is not called, so
  // the component is left as it was; an empty list visits no entry.
  void List(const char*, const std::function<size_t()>& size, const std::function<void(size_t)>&,
            const std::function<void(FieldSink&, size_t)>& element) override {
    const size_t n = size();
    for (size_t i = 0; i < n; ++i) element(*this, i);
  }
  void Refuse(const char* name, const std::string& message) override {
    broken.push_back(std::string(name) + ": " + message);
  }
};

}  // namespace

std::vector<std::string> SettingRules::Broken(Component& component) {
  RuleCheck check;
  component.Reflect(check);
  // The result is a member of a local, which a plain return would copy, hence the move.
  return std::move(check.broken);
}

}  // namespace sundae
