#pragma once
// Every component type and asset kind that content files may name registers itself once,
// with its name as written in the content (the class name):
//
//   // in Holder.cpp, inside namespace sundae
//   SUNDAE_REGISTER_COMPONENT(Holder)
//   SUNDAE_REGISTER_ASSET(IcecreamData)
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace sundae {

class Component;
class Asset;

struct ComponentTypeInfo {
  std::string name;
  std::unique_ptr<Component> (*create)();
  const std::type_info* type;
};

struct AssetKindInfo {
  std::string name;
  std::unique_ptr<Asset> (*create)();
  const std::type_info* type;
};

class Registry {
 public:
  static bool AddComponent(ComponentTypeInfo info);
  static bool AddAsset(AssetKindInfo info);
  static const ComponentTypeInfo* FindComponent(const std::string& name);
  static const AssetKindInfo* FindAsset(const std::string& name);
  static const std::vector<ComponentTypeInfo>& Components();
  static const std::vector<AssetKindInfo>& Assets();
};

}  // namespace sundae

#define SUNDAE_REGISTER_COMPONENT(Type)                                                              \
  [[maybe_unused]] static const bool kRegisteredComponent_##Type = ::sundae::Registry::AddComponent( \
      {#Type, []() -> std::unique_ptr<::sundae::Component> { return std::make_unique<Type>(); }, &typeid(Type)});

#define SUNDAE_REGISTER_ASSET(Type)                                                          \
  [[maybe_unused]] static const bool kRegisteredAsset_##Type = ::sundae::Registry::AddAsset( \
      {#Type, []() -> std::unique_ptr<::sundae::Asset> { return std::make_unique<Type>(); }, &typeid(Type)});
