#pragma once
// Which content files the objects of a world came from, so a changed file can be told to
// matter to what runs or not (the window's reload on a content change).
//
// A world service that costs nothing unless it is created before the content loads. Then the
// loader notes each asset's file and the assets its settings name, and every build from
// content (a scene, a template instance) notes, per root object it makes, the files its tree
// came from: the scene or template file, the templates placed inside, and the assets its
// settings name. Records handed out by catalog label belong to the whole run. A root's files
// count while the root is in the world; an asset counts with everything it names in turn.
//
// Files outside assets/, templates/ and scenes/ (scenes.json, settings/) shape the whole run
// and are always in use.
#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/World.h"

namespace sundae {

class Asset;

class ContentUse : public WorldService {
 public:
  // What one build from content used; filled by the builder, then handed over with NoteBuilt.
  struct Notes {
    std::set<std::string> files;
    std::vector<const Asset*> assets;
  };

  explicit ContentUse(World&) {}

  // ---- the loader
  void NoteAsset(const Asset* asset, const std::string& file);
  void NoteNames(const Asset* from, const std::vector<const Asset*>& named);

  // ---- builders and loaders at run time
  // `root` came from what `notes` lists; it counts until the root leaves the world.
  void NoteBuilt(const GameObject& root, const Notes& notes);
  // Records that serve the whole run from now on (a catalog label's).
  void NoteRunWide(const std::vector<const Asset*>& records);

  // ---- questions
  // Every file the live objects and the run use, as paths inside the content folder
  // ("templates/HolderChunks/Icecreams/7.json").
  std::set<std::string> FilesInUse() const;
  // Whether a change to `file` changes what runs.
  bool Uses(const std::string& file) const;
  static bool ShapesTheWholeRun(const std::string& file);

  void OnObjectSwept(GameObject& object) override { built_.erase(&object); }

 private:
  using FileId = uint32_t;
  FileId Intern(const std::string& file);
  void AddAssetFiles(const Asset* asset, std::set<FileId>& files, std::set<const Asset*>& seen) const;

  std::vector<std::string> fileNames_;
  std::unordered_map<std::string, FileId> fileIds_;
  struct AssetUse {
    FileId file = 0;
    std::vector<const Asset*> names;
  };
  std::unordered_map<const Asset*, AssetUse> assets_;
  struct Built {
    std::vector<FileId> files;
    std::vector<const Asset*> assets;
  };
  std::unordered_map<const GameObject*, Built> built_;
  std::set<const Asset*> runWide_;
};

}  // namespace sundae
