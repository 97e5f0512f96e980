#include "window/WindowIcons.h"

#include <set>
#include <string>

#include "data/IData.h"
#include "platform/World.h"
#include "platform/content/AssetStore.h"
#include "platform/content/Template.h"
#include "platform/ui/Sprite.h"
#include "render/IconBaker.h"

namespace sundae {

namespace {

// The template an asset's picture is made from: a record's piece template, or a template.
const Template* IconTemplate(const Asset* asset) {
  if (const auto* record = dynamic_cast<const IData*>(asset)) return record->Prefab();
  return dynamic_cast<const Template*>(asset);
}

}  // namespace

WindowIcons::WindowIcons(World& world, render::IconBaker& icons) : icons_(icons) {
  const AssetStore& store = world.Service<AssetStore>();
  icons_.SetResolver([&store](const std::string& name) { return IconTemplate(store.Find(name)); });
  std::set<std::string> listed;
  for (const std::string& label : store.Labels())
    for (const Asset* asset : store.WithLabel(label)) {
      const auto* record = dynamic_cast<const IData*>(asset);
      if (!record) continue;
      // The picture the record's icon sprite shows (a look of its own, or the record's piece).
      std::string shown =
          record->Icon() && !record->Icon()->iconOf().empty() ? record->Icon()->iconOf() : record->assetName();
      if (listed.insert(shown).second) names_.push_back(std::move(shown));
    }
}

bool WindowIcons::DrawNext() {
  // The baker keeps every name it was asked about: a new entry means this call drew (or found
  // nothing to draw), an old one that the icon was shown before.
  while (next_ < names_.size()) {
    const size_t known = icons_.size();
    icons_.Lookup(names_[next_++]);
    if (icons_.size() != known) return true;
  }
  return false;
}

int WindowIcons::DrawAll() {
  while (DrawNext()) {
  }
  int shown = 0;
  for (const std::string& name : names_) shown += icons_.Find(name) != 0;
  return shown;
}

int BakeCatalogIcons(World& world, render::IconBaker& icons) { return WindowIcons(world, icons).DrawAll(); }

}  // namespace sundae
