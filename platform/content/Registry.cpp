/*
 * Keeps the lists of component types, asset kinds and settings files, filled by the registration
 * macros through the Add methods and searched by name or read whole afterwards. A duplicate stops
 * the program at once; otherwise the Add methods return true, which lets a macro run them as the
 * initialiser of a static bool.
 */
#include "platform/content/Registry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace sundae {

namespace {
// Function-local statics: registration runs during static initialisation of other files.
std::vector<ComponentTypeInfo>& ComponentList() {
  static std::vector<ComponentTypeInfo> list;
  return list;
}
std::vector<AssetKindInfo>& AssetList() {
  static std::vector<AssetKindInfo> list;
  return list;
}
std::vector<SettingsFileInfo>& SettingsFileList() {
  static std::vector<SettingsFileInfo> list;
  return list;
}
}  // namespace

bool Registry::AddComponent(ComponentTypeInfo info) {
  // Both lists are searched because components and asset kinds share one set of names.
  if (FindComponent(info.name) || FindAsset(info.name)) {
    std::fprintf(stderr, "component type registered twice: %s\n", info.name.c_str());
    std::abort();
  }
  // Growing the vector can move its elements, so pointers from FindComponent stay valid only while
  // no further component is registered.
  ComponentList().push_back(std::move(info));
  return true;
}

bool Registry::AddAsset(AssetKindInfo info) {
  if (FindComponent(info.name) || FindAsset(info.name)) {
    std::fprintf(stderr, "asset kind registered twice: %s\n", info.name.c_str());
    std::abort();
  }
  AssetList().push_back(std::move(info));
  return true;
}

const ComponentTypeInfo* Registry::FindComponent(const std::string& name) {
  for (auto& c : ComponentList())
    if (c.name == name) return &c;
  return nullptr;
}

const AssetKindInfo* Registry::FindAsset(const std::string& name) {
  for (auto& a : AssetList())
    if (a.name == name) return &a;
  return nullptr;
}

const std::vector<ComponentTypeInfo>& Registry::Components() { return ComponentList(); }
const std::vector<AssetKindInfo>& Registry::Assets() { return AssetList(); }

bool Registry::AddSettingsFile(SettingsFileInfo info) {
  auto& list = SettingsFileList();
  // Kept in path order, so the files load (and report) in the same order in every build.
  const auto at = std::lower_bound(list.begin(), list.end(), info.path,
                                   [](const SettingsFileInfo& s, const std::string& path) { return s.path < path; });
  // lower_bound gives the first entry not less than the path, so a duplicate can only be there.
  // With "a" and "c" in the list, "b" finds "c" and is inserted before it.
  if (at != list.end() && at->path == info.path) {
    std::fprintf(stderr, "settings file registered twice: %s\n", info.path.c_str());
    std::abort();
  }
  list.insert(at, std::move(info));
  return true;
}

const std::vector<SettingsFileInfo>& Registry::SettingsFiles() { return SettingsFileList(); }

}  // namespace sundae
