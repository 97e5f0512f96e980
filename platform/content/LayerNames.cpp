#include "platform/content/LayerNames.h"

#include <map>
#include <nlohmann/json.hpp>

namespace sundae {

namespace {
// Function-local: names are added during static initialisation of other files. Sorted, so
// the faults list them in a steady order.
std::map<std::string, int>& Names() {
  static std::map<std::string, int> names;
  return names;
}
}  // namespace

bool LayerNames::Name(std::string name, int layer) {
  Names()[std::move(name)] = layer;
  return true;
}

std::optional<int> LayerNames::Find(const std::string& name) {
  const auto it = Names().find(name);
  if (it == Names().end()) return std::nullopt;
  return it->second;
}

std::optional<int> LayerNames::Read(const nlohmann::json& value) {
  if (value.is_string()) return Find(value.get<std::string>());
  if (value.is_number_integer() && value.get<long long>() >= 0 && value.get<long long>() < kLayerCount)
    return value.get<int>();
  return std::nullopt;
}

std::string LayerNames::Expected() {
  std::string names;
  for (const auto& [name, layer] : Names()) names += (names.empty() ? "" : ", ") + name;
  return names.empty() ? "a layer number from 0 to 31" : "a layer name (" + names + ") or a number from 0 to 31";
}

}  // namespace sundae
