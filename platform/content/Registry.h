#pragma once
// Every component type and asset kind that content files may name registers itself once,
// with its name as written in the content (the class name), and so does every subsystem
// that reads a settings file of the content folder (its class has kRelativePath and Load):
//
//   // in Holder.cpp, inside namespace sundae
//   SUNDAE_REGISTER_COMPONENT(Holder)
//   SUNDAE_REGISTER_ASSET(IcecreamData)
//   SUNDAE_REGISTER_SETTINGS_FILE(PhysicsSettingsFile)
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace sundae {

class Component;
class Asset;
class ContentReport;
class World;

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

// A settings file that the content loader reads into a world whenever a content folder loads.
struct SettingsFileInfo {
  std::string path;  // inside the content folder
  void (*load)(World& world, const std::string& contentDir, ContentReport& report);
};

class Registry {
 public:
  static bool AddComponent(ComponentTypeInfo info);
  static bool AddAsset(AssetKindInfo info);
  static const ComponentTypeInfo* FindComponent(const std::string& name);
  static const AssetKindInfo* FindAsset(const std::string& name);
  static const std::vector<ComponentTypeInfo>& Components();
  static const std::vector<AssetKindInfo>& Assets();
  static bool AddSettingsFile(SettingsFileInfo info);
  static const std::vector<SettingsFileInfo>& SettingsFiles();  // in the order of their paths
};

}  // namespace sundae

#define SUNDAE_REGISTER_COMPONENT(Type)                                                              \
  [[maybe_unused]] static const bool kRegisteredComponent_##Type = ::sundae::Registry::AddComponent( \
      {#Type, []() -> std::unique_ptr<::sundae::Component> { return std::make_unique<Type>(); }, &typeid(Type)});

#define SUNDAE_REGISTER_ASSET(Type)                                                          \
  [[maybe_unused]] static const bool kRegisteredAsset_##Type = ::sundae::Registry::AddAsset( \
      {#Type, []() -> std::unique_ptr<::sundae::Asset> { return std::make_unique<Type>(); }, &typeid(Type)});

#define SUNDAE_REGISTER_SETTINGS_FILE(Type)                           \
  [[maybe_unused]] static const bool kRegisteredSettingsFile_##Type = \
      ::sundae::Registry::AddSettingsFile({Type::kRelativePath, &Type::Load});
