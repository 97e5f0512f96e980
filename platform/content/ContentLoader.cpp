/*
 * Fills a world's asset store from a content folder and registers its scenes, in stages whose
 * order matters: records and templates are read first, then record settings are applied, then
 * settings files and scenes are read. One ContentSession carries the state between those stages,
 * and faults gather in a ContentReport while the load goes on with the next file. A check then
 * builds the results in a scratch world that still looks assets up in the caller's store. The
 * entry points for a single text run the same reading steps on a short-lived session of their own.
 */
#include "platform/content/ContentLoader.h"

#include <filesystem>
#include <initializer_list>
#include <utility>

#include "platform/World.h"
#include "platform/content/AssetStore.h"
#include "platform/content/ContentFiles.h"
#include "platform/content/ContentRequirements.h"
#include "platform/content/ContentScene.h"
#include "platform/content/ContentSession.h"
#include "platform/content/ObjectNode.h"
#include "platform/content/Registry.h"
#include "platform/content/Template.h"
#include "platform/content/TreeBuilder.h"

namespace sundae {

namespace {

// Builds each template and scene once in a world of its own that never awakes, so every
// component setting is read against its component's fields.
void CheckBuilds(const AssetStore& store, const std::vector<const Template*>& templates,
                 const std::vector<std::shared_ptr<const SceneNode>>& scenes, ContentReport& report) {
  World scratch;
  // One build scope covers every template and scene below, because BuildScene expects its caller
  // to hold the scope open.
  scratch.BeginBuild();
  for (const Template* t : templates) {
    // A template without a root has nothing to build, and the root is dereferenced below.
    if (!t->root()) continue;
    // Each template gets its own reporter, so a fault carries the file it came from; it goes to
    // the report and not to the log.
    FaultReporter faults(t->file(), &report, false);
    ReadGuarded(faults, [&] {
      std::vector<const Template*> open{t};
      TreeBuilder builder(scratch, store, faults, open);
      builder.BuildRoot(*t->root(), nullptr);
      builder.Finish(false);
    });
  }
  for (const auto& scene : scenes) {
    FaultReporter faults(scene->file, &report, false);
    ReadGuarded(faults, [&] { BuildScene(scratch, *scene, store, faults); });
  }
}

// Cuts the five characters of ".json", so "Pieces/Vanilla.json" (19 characters) becomes the
// resource path "Pieces/Vanilla" (14). The argument must end in that suffix.
std::string TemplatePath(const std::string& rel) { return rel.substr(0, rel.size() - 5); }

}  // namespace

ContentReport ContentLoader::Load(World& world, const std::string& dir, bool check) {
  ContentReport report;
  std::error_code ec;
  // The overload taking an error code returns false on a failure instead of throwing, so an
  // unreadable path ends up in the report like a missing one. The world is still untouched at this
  // point.
  if (!std::filesystem::is_directory(dir, ec)) {
    report.Add({dir, "", "", "content folder not found"});
    return report;
  }
  AssetStore& store = world.Service<AssetStore>();
  // A single session serves the whole load, so a name used in two files is caught and the message
  // can tell which file had it first.
  ContentSession session(store, report);
  for (const std::string& rel : ListJsonFiles(dir, "assets", true)) {
    const std::string file = "assets/" + rel;
    if (auto j = ReadJsonFile(dir, file, report)) ReadGuarded(file, report, [&] { session.ReadAssetFile(*j, file); });
  }
  for (const std::string& rel : ListJsonFiles(dir, "templates", true)) {
    const std::string file = "templates/" + rel;
    if (auto j = ReadJsonFile(dir, file, report))
      ReadGuarded(file, report, [&] { session.ReadTemplate(*j, file, TemplatePath(rel)); });
  }
  // Must come after both loops: a record in the first asset file may name a template that is read
  // last, and the name resolves only once its target is in the store.
  session.ApplyAssetSettings();
  for (const SettingsFileInfo& settings : Registry::SettingsFiles()) settings.load(world, dir, report);
  const auto scenes = session.ReadScenes(dir);
  for (const auto& scene : scenes) {
    // The callback outlives this function, so it shares ownership of the parsed scene and fetches
    // the store from the world it is given. It must not touch the local report, which is why its
    // faults go to the log instead.
    world.RegisterScene(scene->name, [scene](World& w) {
      FaultReporter faults(scene->file, nullptr, true);
      ReadGuarded(faults, [&] { BuildScene(w, *scene, w.Service<AssetStore>(), faults); });
    });
  }
  if (check) CheckBuilds(store, session.templates(), scenes, report);
  report.assetCount = session.assetCount();
  report.templateCount = session.templates().size();
  report.sceneCount = scenes.size();
  return report;
}

// Expects `world` to hold the loaded content already; `dir` serves only to locate the settings
// files.
void ContentLoader::CheckRequirements(World& world, const std::string& dir, ContentReport& report) {
  const AssetStore& store = world.Service<AssetStore>();
  for (const auto& r : ContentRequirements::All()) {
    using Kind = ContentRequirements::Requirement::Kind;
    if (r.kind == Kind::Template) {
      if (!store.Find<Template>(r.name))
        report.Add({"templates/" + r.name + ".json", "", "",
                    "missing: " + r.requiredBy + " loads the template \"" + r.name + "\""});
    } else if (r.kind == Kind::Carried) {
      for (const Template* t : store.All<Template>()) {
        // A starts-with test: "Stations/SauceZones/" takes in "Stations/SauceZones/1". The closing
        // slash in the registered folder matters, since without it "Stations/SauceZonesB/1" would
        // match too.
        if (t->resourcePath().rfind(r.name, 0) != 0 || !t->root()) continue;
        // Runs the same test over two lists: types that must sit on the root object, then types
        // that may sit anywhere in the tree. Each type a template lacks gives a fault of its own.
        for (const auto& [types, anywhere] : {std::pair{&r.carries.onRoot, false}, std::pair{&r.carries.inTree, true}})
          for (const std::string& type : *types)
            if (!TemplateCarries(*t, type, anywhere))
              report.Add({t->file(), t->root()->name, "",
                          "has no " + type + (anywhere ? " in its objects" : " on its root object") + ", which " +
                              r.carries.needer + " needs (" + r.requiredBy + " works with every template under " +
                              r.name + ")"});
      }
    } else if (r.kind == Kind::Scene) {
      if (!world.HasScene(r.name))
        report.Add(
            {"scenes/" + r.name + ".json", "", "", "missing: " + r.requiredBy + " loads the scene \"" + r.name + "\""});
    } else if (std::string problem = r.read((std::filesystem::path(dir) / r.name).string()); !problem.empty()) {
      report.Add({r.name, "", "", problem + " (" + r.requiredBy + " reads it)"});
    }
  }
}

ContentReport ContentLoader::Check(const std::string& dir) {
  World world;
  ContentReport report = Load(world, dir, true);
  // Load has already reported a missing folder; going on would bury that one fault under a line
  // for each unmet requirement.
  if (std::filesystem::is_directory(dir)) CheckRequirements(world, dir, report);
  return report;
}

void ContentLoader::AddAssets(AssetStore& store, const std::string& jsonText, ContentReport& report,
                              const std::string& file) {
  auto j = ParseJsonText(jsonText, file, report);
  if (!j) return;
  // The new session knows no earlier owners, so a name already in the store is reported as added
  // before the content was loaded, even if a previous call here added it.
  ContentSession session(store, report);
  ReadGuarded(file, report, [&] { session.ReadAssetFile(*j, file); });
  session.ApplyAssetSettings();
}

// Returns null when the text does not parse or the name is taken. Otherwise the store owns the
// template and the caller merely borrows it.
const Template* ContentLoader::AddTemplate(AssetStore& store, const std::string& resourcePath,
                                           const std::string& jsonText, ContentReport& report) {
  const std::string file = "templates/" + resourcePath + ".json";
  auto j = ParseJsonText(jsonText, file, report);
  if (!j) return nullptr;
  ContentSession session(store, report);
  const Template* tmpl = nullptr;
  ReadGuarded(file, report, [&] { tmpl = session.ReadTemplate(*j, file, resourcePath); });
  return tmpl;
}

void ContentLoader::CheckTemplate(const AssetStore& store, const Template& tmpl, ContentReport& report) {
  CheckBuilds(store, {&tmpl}, {}, report);
}

}  // namespace sundae
