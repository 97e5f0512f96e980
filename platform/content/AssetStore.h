#pragma once
// Every asset of the run, by asset name, and the catalog labels that group them. Filled by the
// content loader at start-up (tests may add assets by hand); assets live as long as the store.
#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/World.h"
#include "platform/content/Asset.h"

namespace sundae {

class AssetStore : public WorldService {
 public:
  explicit AssetStore(World& world) : world_(world) {}

  // Takes ownership; false (and the asset is dropped) if the name is taken.
  bool Add(const std::string& name, std::unique_ptr<Asset> asset);
  template <class T>
  T& Create(const std::string& name) {
    auto a = std::make_unique<T>();
    T& ref = *a;
    Add(name, std::move(a));
    return ref;
  }
  const Asset* Find(const std::string& name) const;
  template <class T>
  const T* Find(const std::string& name) const {
    return dynamic_cast<const T*>(Find(name));
  }

  // Catalog labels: an asset may carry several; lists keep the order assets were labelled.
  void AddLabel(const std::string& label, const Asset* asset);
  const std::vector<const Asset*>& WithLabel(const std::string& label) const;
  std::vector<std::string> Labels() const;

  // Every asset of kind T, in the order of their names.
  template <class T>
  std::vector<const T*> All() const {
    std::vector<std::pair<const std::string*, const T*>> found;
    for (const auto& [name, asset] : byName_)
      if (auto* t = dynamic_cast<const T*>(asset.get())) found.emplace_back(&name, t);
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return *a.first < *b.first; });
    std::vector<const T*> out;
    out.reserve(found.size());
    for (const auto& [name, t] : found) out.push_back(t);
    return out;
  }
  // Whether some asset's name starts with `prefix` ("Bands/Hard/": a template in that folder).
  bool AnyNamedUnder(const std::string& prefix) const;

  size_t size() const { return byName_.size(); }
  World& world() const { return world_; }

 private:
  World& world_;
  std::unordered_map<std::string, std::unique_ptr<Asset>> byName_;
  std::unordered_map<std::string, std::vector<const Asset*>> labels_;
  std::vector<std::string> labelOrder_;
};

}  // namespace sundae
