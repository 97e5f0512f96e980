/*
 * Owns the assets by name and groups them under labels through plain pointers into the same store.
 * Add must succeed before an asset is labelled, or the label would point at a dropped one.
 */
#include "platform/content/AssetStore.h"

namespace sundae {

bool AssetStore::Add(const std::string& name, std::unique_ptr<Asset> asset) {
  if (!asset || byName_.count(name)) return false;
  asset->assetName_ = name;
  byName_.emplace(name, std::move(asset));
  return true;
}

const Asset* AssetStore::Find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

bool AssetStore::AnyNamedUnder(const std::string& prefix) const {
  for (const auto& [name, asset] : byName_)
    if (name.rfind(prefix, 0) == 0) return true;
  return false;
}

void AssetStore::AddLabel(const std::string& label, const Asset* asset) {
  auto [it, added] = labels_.try_emplace(label);
  // The map has no order of its own, so first use is recorded here.
  if (added) labelOrder_.push_back(label);
  it->second.push_back(asset);
}

const std::vector<const Asset*>& AssetStore::WithLabel(const std::string& label) const {
  // Static, so the returned reference stays valid for unknown labels.
  static const std::vector<const Asset*> kEmpty;
  auto it = labels_.find(label);
  return it == labels_.end() ? kEmpty : it->second;
}

std::vector<std::string> AssetStore::Labels() const { return labelOrder_; }

}  // namespace sundae
