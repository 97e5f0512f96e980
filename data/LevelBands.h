#pragma once
// Level bands: the designers' per-level-range settings of settings/levels.json, an optional
// file (without it every level is built as the generator draws it):
//
//   { "bands": [
//       { "from": 8, "every": 4, "to": 60, "chunkCount": 14, "templates": "Bands/Hard", "label": "Hard level" },
//       { "from": 4, "chunkCount": 10, "templates": "Bands/Main" } ] }
//
// A band covers the levels from, from + every, from + 2·every, ... up to `to` (every 1 and
// no end by default). For each setting, the first band in the list that covers the level
// and gives the setting decides:
// - chunkCount: the level's chunk count when the unlock chart has no row for the level (the
//   generator's own draw is still made);
// - templates: a folder of templates; a chunk path the generator forms ("HolderChunks/
//   Icecreams/7") is built from "<folder>/HolderChunks/Icecreams/7" of the first covering
//   band whose folder has that template, from the path itself when none has. The recorded
//   path stays the drawn one, so a replay of the level resolves it the same way;
// - label: a short text that the start screen shows under the level number.
#include <optional>
#include <string>
#include <vector>

#include "platform/World.h"

namespace sundae {

class AssetStore;

struct LevelBandRule {
  int from = 1;
  std::optional<int> to;
  int every = 1;
  std::optional<int> chunkCount;
  std::string templates;  // empty: the band gives no template folder
  std::string label;      // empty: no label

  bool Covers(int level) const;
};

class LevelBands : public WorldService {
 public:
  explicit LevelBands(World&) {}

  void Set(std::vector<LevelBandRule> bands) { bands_ = std::move(bands); }
  const std::vector<LevelBandRule>& bands() const { return bands_; }

  std::optional<int> ChunkCountFor(int level) const;
  // The template path to build for the drawn chunk `path` at `level`.
  std::string TemplateFor(const std::string& path, int level, const AssetStore& store) const;
  // The start screen's label for `level`, or empty.
  std::string LabelFor(int level) const;

 private:
  std::vector<LevelBandRule> bands_;
};

}  // namespace sundae
