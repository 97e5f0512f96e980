#pragma once
// The chunks a designer chose to play (`sundae --chunk PATH`, repeatable): every new level of
// the run is built of exactly these chunk templates, in the order given, after its lead-in,
// so a chunk can be tried at once. Each is built from the template it names, whatever the
// level's band would build for a drawn chunk of that path (LevelBands). A world service; while
// it is empty the generator draws the row as always. A replayed level rebuilds its recorded row
// either way.
//
// A chunk template is a template in a "HolderChunks" folder: "HolderChunks/Icecreams/7" as the
// generator draws it, "Bands/Hard/HolderChunks/Icecreams/7" as a level band builds it.
#include <string>
#include <vector>

#include "platform/World.h"

namespace sundae {

class ChunkChoice : public WorldService {
 public:
  static constexpr const char* kChunkFolder = "HolderChunks/";

  explicit ChunkChoice(World&) {}

  void Set(std::vector<std::string> paths) { paths_ = std::move(paths); }
  const std::vector<std::string>& paths() const { return paths_; }
  bool chosen() const { return !paths_.empty(); }

  // Every chunk template of the content folder `contentDir`, by resource path, in the order a
  // designer counts them: the drawn ones first, then each band's folder, and within a folder
  // by number ("HolderChunks/Icecreams/2" before ".../10").
  static std::vector<std::string> ChunkTemplates(const std::string& contentDir);
  // Empty when every path names a chunk template of `contentDir`; otherwise what is wrong
  // with the first that does not.
  static std::string Check(const std::string& contentDir, const std::vector<std::string>& paths);

 private:
  std::vector<std::string> paths_;
};

}  // namespace sundae
