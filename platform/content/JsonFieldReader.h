#pragma once
// Writes settings from a JSON block into the fields a component, asset or record declares
// (through its Reflect), and reports what does not fit: a value of the wrong type, an object
// path or asset name that leads nowhere, an asset of the wrong kind, and, after the visit,
// every key that no field consumed.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/content/FieldSink.h"

namespace sundae {

class AssetStore;
class FaultReporter;

struct ReadContext {
  const AssetStore& assets;
  // Finds an object of the tree by path; null where objects cannot be named (asset files).
  const std::function<GameObject*(const std::string&)>* findObject;
  FaultReporter& faults;
  std::string objectPath;  // where the settings sit: object path or asset name
  // When set, every asset a setting names is added here (what the settings use, ContentUse).
  std::vector<const Asset*>* named = nullptr;
};

class JsonFieldReader final : public FieldSink {
 public:
  // Reads the keys of the JSON object `block`; `prefix` starts every field name in messages
  // ("Holder.", "m_rows[2].").
  JsonFieldReader(const nlohmann::json& block, const ReadContext& ctx, std::string prefix);
  // Reports the keys of the block that no field consumed.
  void ReportUnconsumed() const;

 protected:
  void Bool(const char* name, bool& v) override;
  void Int(const char* name, int& v) override;
  void Float(const char* name, float& v) override;
  void String(const char* name, std::string& v) override;
  void Floats(const char* name, float* v, int count) override;
  void Rotation(const char* name, Quat& v) override;
  void ColorValue(const char* name, Color& v) override;
  void ObjectRef(const char* name, Ref<GameObject>& v) override;
  void ComponentRef(const char* name, const char* typeName, const std::function<bool(GameObject&)>& assign) override;
  void AssetRef(const char* name, const char* typeName, const std::function<bool(const Asset*)>& assign) override;
  void Record(const char* name, const std::function<void(FieldSink&)>& reflect) override;
  void List(const char* name, const std::function<size_t()>& size, const std::function<void(size_t)>& resize,
            const std::function<void(FieldSink&, size_t)>& element) override;
  void Refuse(const char* name, const std::string& message) override;
  void NamedAssets(const char* name, const std::vector<std::string>& names, const char* typeName,
                   const std::function<bool(const Asset*)>& isKind, size_t atLeast) override;

 private:
  // A reader of one list element: the unnamed field it is shown reads `value`.
  JsonFieldReader(const nlohmann::json* value, const ReadContext& ctx, std::string path, bool);

  // The value for the field, marked consumed; null when the block does not set it.
  const nlohmann::json* Take(const char* name);
  std::string FieldPath(const char* name) const;
  void Fault(const char* name, const std::string& message) const;
  void WrongType(const char* name, const char* expected, const nlohmann::json& got) const;
  GameObject* FindObject(const char* name, const nlohmann::json& value) const;

  const nlohmann::json* block_ = nullptr;    // keyed reader
  const nlohmann::json* element_ = nullptr;  // element reader
  const ReadContext& ctx_;
  std::string prefix_;  // keyed: prepended to names; element: the element's own path
  std::set<std::string> consumed_;
  mutable std::set<std::string> faulted_;  // fields already reported: a rule does not repeat them
};

}  // namespace sundae
