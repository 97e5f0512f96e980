/*
 * Works out which content files matter to the live objects by following notes taken at load and
 * build time. The loader's notes form a graph of assets naming assets, and each build ties a root
 * object to files and assets. FilesInUse walks that graph afresh from the current roots and the
 * run-wide records, so sweeping a root needs no more than erasing its entry.
 */
#include "platform/content/ContentUse.h"

#include <algorithm>

namespace sundae {

ContentUse::FileId ContentUse::Intern(const std::string& file) {
  // The id is the file's index in fileNames_: the first file gets 0, the next 1. For a known file
  // emplace changes nothing and the old id is returned.
  auto [it, added] = fileIds_.emplace(file, static_cast<FileId>(fileNames_.size()));
  if (added) fileNames_.push_back(file);
  return it->second;
}

void ContentUse::NoteAsset(const Asset* asset, const std::string& file) { assets_[asset].file = Intern(file); }

void ContentUse::NoteNames(const Asset* from, const std::vector<const Asset*>& named) {
  auto it = assets_.find(from);
  // Names are kept only for an asset that NoteAsset has seen, so that call has to come first.
  if (it == assets_.end()) return;
  std::vector<const Asset*>& names = it->second.names;
  for (const Asset* a : named)
    if (a && a != from && std::find(names.begin(), names.end(), a) == names.end()) names.push_back(a);
}

void ContentUse::NoteBuilt(const GameObject& root, const Notes& notes) {
  // Repeated notes for one root add up rather than replace each other.
  Built& built = built_[&root];
  for (const std::string& file : notes.files) {
    const FileId id = Intern(file);
    if (std::find(built.files.begin(), built.files.end(), id) == built.files.end()) built.files.push_back(id);
  }
  for (const Asset* a : notes.assets)
    if (a && std::find(built.assets.begin(), built.assets.end(), a) == built.assets.end()) built.assets.push_back(a);
}

void ContentUse::NoteRunWide(const std::vector<const Asset*>& records) {
  for (const Asset* a : records)
    if (a) runWide_.insert(a);
}

void ContentUse::AddAssetFiles(const Asset* asset, std::set<FileId>& files, std::set<const Asset*>& seen) const {
  // Iterative, so a long chain of records naming records cannot run the stack out.
  std::vector<const Asset*> todo{asset};
  while (!todo.empty()) {
    const Asset* a = todo.back();
    todo.pop_back();
    // Ends cycles, such as two records naming each other. The caller shares `seen` between walks,
    // so a record used by many roots is expanded once.
    if (!seen.insert(a).second) continue;
    auto it = assets_.find(a);
    if (it == assets_.end()) continue;  // made by code, not read from a file
    files.insert(it->second.file);
    todo.insert(todo.end(), it->second.names.begin(), it->second.names.end());
  }
}

std::set<std::string> ContentUse::FilesInUse() const {
  std::set<FileId> ids;
  std::set<const Asset*> seen;
  for (const auto& [root, built] : built_) {
    ids.insert(built.files.begin(), built.files.end());
    for (const Asset* a : built.assets) AddAssetFiles(a, ids, seen);
  }
  for (const Asset* a : runWide_) AddAssetFiles(a, ids, seen);
  std::set<std::string> out;
  for (FileId id : ids) out.insert(fileNames_[id]);
  return out;
}

bool ContentUse::ShapesTheWholeRun(const std::string& file) {
  // The slash is part of the test: "scenes/Main.json" starts with "scenes/" and gives false, while
  // "scenes.json" does not and gives true.
  for (const char* part : {"assets/", "templates/", "scenes/"})
    if (file.rfind(part, 0) == 0) return false;
  return true;
}

// The cheap prefix test goes first, because FilesInUse builds the full set on every call.
bool ContentUse::Uses(const std::string& file) const { return ShapesTheWholeRun(file) || FilesInUse().count(file) > 0; }

}  // namespace sundae
