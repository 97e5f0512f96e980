/*
 * Answers each setting by walking the bands in list order, so an earlier band wins and one that
 * lacks the setting is passed over.
 */
#include "data/LevelBands.h"

#include "platform/content/AssetStore.h"
#include "platform/content/Template.h"

namespace sundae {

bool LevelBandRule::Covers(int level) const {
  if (level < from || (to && level > *to)) return false;
  // The first test keeps a zero step out of the modulo. With from 8 and every 4, level 16 passes
  // (8 % 4 is 0) and 18 fails (10 % 4 is 2).
  return every <= 1 || (level - from) % every == 0;
}

std::optional<int> LevelBands::ChunkCountFor(int level) const {
  for (const LevelBandRule& band : bands_)
    if (band.chunkCount && band.Covers(level)) return band.chunkCount;
  return std::nullopt;
}

std::string LevelBands::TemplateFor(const std::string& path, int level, const AssetStore& store) const {
  for (const LevelBandRule& band : bands_) {
    if (band.templates.empty() || !band.Covers(level)) continue;
    // A folder that lacks this chunk leaves it to the bands below.
    std::string banded = band.templates + "/" + path;
    if (store.Find<Template>(banded)) return banded;
  }
  return path;
}

std::string LevelBands::LabelFor(int level) const {
  for (const LevelBandRule& band : bands_)
    if (!band.label.empty() && band.Covers(level)) return band.label;
  return {};
}

}  // namespace sundae
