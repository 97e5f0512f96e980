/*
 * Turns parsed JSON into store entries and scene trees, reporting a faulty record or scene and
 * carrying on with the rest. Records and templates both pass through Claim before they enter the
 * store, so they share one set of names. Record settings wait in pending_ until
 * ApplyAssetSettings, when the assets they refer to can be found. ReadScenes leaves nothing behind
 * in the session except faults in the report, and returns the scenes in build order.
 */
#include "platform/content/ContentSession.h"

#include <algorithm>
#include <set>

#include "platform/content/AssetStore.h"
#include "platform/content/ContentFiles.h"
#include "platform/content/ContentReport.h"
#include "platform/content/ContentUse.h"
#include "platform/content/JsonExcerpt.h"
#include "platform/content/JsonFieldReader.h"
#include "platform/content/ObjectNodeParser.h"
#include "platform/content/Registry.h"
#include "platform/content/Template.h"

namespace sundae {

using nlohmann::json;

// The store decides whether a name is free; owners_ only lets the message say where the first one
// came from. Claim does not fill the store itself, so a caller must add the asset right after a
// true result, or a second claim on the name would succeed too. A record called "Pieces/Vanilla"
// clashes with templates/Pieces/Vanilla.json.
bool ContentSession::Claim(const std::string& name, const std::string& file, const std::string& path,
                           const std::string& field) {
  if (!store_.Find(name)) {
    owners_[name] = file;
    return true;
  }
  auto it = owners_.find(name);
  const std::string other = it == owners_.end() ? "added before the content was loaded" : "also in " + it->second;
  report_.Add({file, path, field, "duplicate asset name \"" + name + "\" (" + other + ")"});
  return false;
}

void ContentSession::ReadAssetFile(const json& j, const std::string& file) {
  if (!j.is_object()) {
    report_.Add({file, "", "", "expected { \"assets\": [ ... ] }, got " + JsonExcerpt(j)});
    return;
  }
  // Walks every key rather than looking up "assets", so a misspelt key is reported. An empty
  // object is accepted and adds nothing.
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() != "assets") {
      report_.Add({file, "", it.key(), "unknown key of an asset file"});
    } else if (!it->is_array()) {
      report_.Add({file, "", "assets", "expected a list of asset records, got " + JsonExcerpt(*it)});
    } else {
      for (size_t i = 0; i < it->size(); ++i) ReadAssetEntry((*it)[i], file, i);
    }
  }
}

void ContentSession::ReadAssetEntry(const json& e, const std::string& file, size_t index) {
  // Faults point at the position, such as "assets[2]" for the third record, until the name is
  // known; later ones use the name.
  const std::string where = "assets[" + std::to_string(index) + "]";
  if (!e.is_object()) {
    report_.Add({file, where, "", "expected an asset record { \"name\", \"kind\", ... }, got " + JsonExcerpt(e)});
    return;
  }
  auto name = e.find("name");
  // The type test has to come before get_ref, which throws when the value is not a string.
  if (name == e.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) {
    report_.Add({file, where, "name", "every asset needs a name"});
    return;
  }
  const std::string assetName = name->get<std::string>();
  auto kind = e.find("kind");
  if (kind == e.end() || !kind->is_string()) {
    report_.Add({file, assetName, "kind", "every asset needs a kind (the name of its class)"});
    return;
  }
  const std::string kindName = kind->get<std::string>();
  if (kindName == "Template") {
    report_.Add({file, assetName, "kind", "templates are files under templates/, not asset records"});
    return;
  }
  const AssetKindInfo* info = Registry::FindAsset(kindName);
  if (!info) {
    report_.Add({file, assetName, "kind", "unknown asset kind \"" + kindName + "\""});
    return;
  }
  std::vector<std::string> labels;
  // Stays an empty block when the record has no settings or a wrongly typed one; the asset is
  // still created, and its Reflect still runs over the empty block later.
  json settings = json::object();
  for (auto it = e.begin(); it != e.end(); ++it) {
    const std::string& key = it.key();
    if (key == "name" || key == "kind") continue;
    if (key == "labels") {
      // One label that is not a string drops the whole list with a single fault, and the record
      // loads without labels.
      bool good = it->is_array();
      if (good)
        for (const json& l : *it) good = good && l.is_string();
      if (good)
        labels = it->get<std::vector<std::string>>();
      else
        report_.Add({file, assetName, key, "expected a list of catalog labels, got " + JsonExcerpt(*it)});
    } else if (key == "settings") {
      if (it->is_object())
        settings = *it;
      else
        report_.Add({file, assetName, key, "expected a settings block { ... }, got " + JsonExcerpt(*it)});
    } else {
      report_.Add({file, assetName, key, "unknown key of an asset record"});
    }
  }
  // Claimed only after the checks that reject a record, so a rejected one does not hold a name
  // that a later record could use.
  if (!Claim(assetName, file, assetName, "name")) return;
  auto asset = info->create();
  // Taken before the move below empties the unique_ptr. The store owns the asset from then on, and
  // the pending entry relies on it staying there until its settings are applied.
  Asset* raw = asset.get();
  store_.Add(assetName, std::move(asset));
  if (ContentUse* use = store_.world().FindService<ContentUse>()) use->NoteAsset(raw, file);
  for (const std::string& label : labels) store_.AddLabel(label, raw);
  pending_.push_back({raw, std::move(settings), file, assetName});
  ++assetCount_;
}

// Returns null if the tree cannot be parsed or the name is taken; nothing is added to the store in
// either case.
const Template* ContentSession::ReadTemplate(const json& j, const std::string& file, const std::string& resourcePath) {
  FaultReporter faults(file, &report_, false);
  auto root = std::make_shared<ObjectNode>();
  if (!ParseObjectNode(j, "", faults, *root)) return nullptr;
  // The fault is reported but the template is kept: with its reference and overrides cleared, the
  // root goes on as a plain object.
  if (!root->templatePath.empty()) {
    faults.Report(root->name, "template", "a template's root cannot itself be a template instance");
    root->templatePath.clear();
    root->overrides.clear();
  }
  if (!Claim(resourcePath, file, "", "")) return nullptr;
  auto tmpl = std::make_unique<Template>();
  Template* raw = tmpl.get();
  store_.Add(resourcePath, std::move(tmpl));
  if (ContentUse* use = store_.world().FindService<ContentUse>()) use->NoteAsset(raw, file);
  raw->Define(std::move(root), file, &store_);
  templates_.push_back(raw);
  return raw;
}

void ContentSession::ApplyAssetSettings() {
  ContentUse* use = store_.world().FindService<ContentUse>();
  std::vector<const Asset*> named;
  for (PendingAsset& p : pending_) {
    FaultReporter faults(p.file, &report_, false);
    // The list is reused between records and must start empty, or one asset would be noted as
    // naming what the previous one named.
    named.clear();
    ReadGuarded(faults, [&] {
      ReadContext ctx{store_, nullptr, faults, p.name, use ? &named : nullptr};
      JsonFieldReader reader(p.settings, ctx, "");
      p.asset->Reflect(reader);
      reader.ReportUnconsumed();
    });
    if (use) use->NoteNames(p.asset, named);
  }
  // Emptied so that another call applies only the records read since, not the same settings twice.
  pending_.clear();
}

std::vector<std::shared_ptr<const SceneNode>> ContentSession::ReadScenes(const std::string& root) {
  std::vector<std::shared_ptr<const SceneNode>> out;
  const std::vector<std::string> files = ListJsonFiles(root, "scenes", false);
  std::set<std::string> unlisted;
  // Starts with every scene file, "Main.json" giving "Main". The build order strikes names off
  // below, and what is left at the end has a file but no place in the order.
  for (const std::string& f : files) unlisted.insert(f.substr(0, f.size() - 5));

  std::vector<std::string> order;
  const std::string orderFile = "scenes.json";
  // Looks for scenes.json in the folder listing first, to tell an absent file from an unreadable
  // one. Absence is a fault only if there are scene files to put in order.
  if (auto j = ListJsonFiles(root, "", false); std::find(j.begin(), j.end(), orderFile) != j.end()) {
    if (auto doc = ReadJsonFile(root, orderFile, report_)) {
      if (!doc->is_object())
        report_.Add({orderFile, "", "", "expected { \"buildOrder\": [ ... ] }, got " + JsonExcerpt(*doc)});
      else
        for (auto it = doc->begin(); it != doc->end(); ++it) {
          if (it.key() != "buildOrder") {
            report_.Add({orderFile, "", it.key(), "unknown key of the scene list"});
            continue;
          }
          if (!it->is_array()) {
            report_.Add({orderFile, "", "buildOrder", "expected a list of scene names, got " + JsonExcerpt(*it)});
            continue;
          }
          for (size_t i = 0; i < it->size(); ++i) {
            const json& n = (*it)[i];
            const std::string field = "buildOrder[" + std::to_string(i) + "]";
            if (!n.is_string())
              report_.Add({orderFile, "", field, "expected a scene name, got " + JsonExcerpt(n)});
            else if (std::find(order.begin(), order.end(), n.get<std::string>()) != order.end())
              report_.Add({orderFile, "", field, "scene \"" + n.get<std::string>() + "\" is listed twice"});
            else
              order.push_back(n.get<std::string>());
          }
        }
    }
  } else if (!files.empty()) {
    report_.Add({orderFile, "", "", "missing: it lists the scenes in build order"});
  }

  for (size_t i = 0; i < order.size(); ++i) {
    const std::string& name = order[i];
    const std::string file = "scenes/" + name + ".json";
    // Erasing returns 0 when no file bears the name, and the entry is then left out. With A, B, C
    // listed, a missing file for B puts C at index 1, while a B that exists but cannot be read
    // keeps C at 2.
    if (!unlisted.erase(name)) {
      report_.Add({orderFile, "", "buildOrder[" + std::to_string(i) + "]", "no scene file " + file});
      continue;
    }
    // A scene that cannot be read stays in the list, empty, so later build indexes hold.
    auto scene = std::make_shared<SceneNode>();
    // Set before the file is read, so even a scene that stays empty can be registered by name and
    // report faults under its file.
    scene->name = name;
    scene->file = file;
    FaultReporter faults(file, &report_, false);
    if (auto doc = ReadJsonFile(root, file, report_))
      ReadGuarded(faults, [&] { ParseSceneNode(*doc, faults, *scene); });
    out.push_back(std::move(scene));
  }
  // These scenes are reported but not returned, so the world does not get to register them.
  for (const std::string& name : unlisted)
    report_.Add(
        {"scenes/" + name + ".json", "", "", "scene \"" + name + "\" is not in the build order of scenes.json"});
  return out;
}

}  // namespace sundae
