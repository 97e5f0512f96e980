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

int BakeCatalogIcons(World& world, render::IconBaker& icons) {
  const AssetStore& store = world.Service<AssetStore>();
  icons.SetResolver([&store](const std::string& name) { return IconTemplate(store.Find(name)); });
  std::set<std::string> done;
  int drawn = 0;
  for (const std::string& label : store.Labels())
    for (const Asset* asset : store.WithLabel(label)) {
      const auto* record = dynamic_cast<const IData*>(asset);
      if (!record) continue;
      // The picture the record's icon sprite shows (a look of its own, or the record's piece).
      const std::string shown =
          record->Icon() && !record->Icon()->iconOf().empty() ? record->Icon()->iconOf() : record->assetName();
      if (!done.insert(shown).second) continue;
      if (const Template* tmpl = IconTemplate(store.Find(shown)); tmpl && icons.Bake(shown, *tmpl)) ++drawn;
    }
  return drawn;
}

}  // namespace sundae
