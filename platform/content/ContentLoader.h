#pragma once
// Loads a content folder (layout and format: content/README.md):
//   assets/**/*.json          asset records of any registered kind, with catalog labels
//   templates/<path>.json     one template per file, named by its resource path
//   scenes/<Name>.json        one scene per file
//   scenes.json               the scenes' build order: { "buildOrder": ["...", ...] }
//   settings/<name>.json      each read by the subsystem that registered it (Registry), e.g.
//                             the physics layers that pass through each other
// into the world's AssetStore, and registers every scene with the world in build order.
//
// Every fault is reported with its file, object path and field. With `check`, every template
// and scene is also built once in a scratch world (no Awake runs there), so component
// settings, object paths and asset references are all verified at start-up.
#include <string>

#include "platform/content/ContentReport.h"

namespace sundae {

class AssetStore;
class Template;
class World;

class ContentLoader {
 public:
  static ContentReport Load(World& world, const std::string& dir, bool check = true);
  // Loads and checks a folder in a world of its own: the `sundae content check` command.
  static ContentReport Check(const std::string& dir);
  // Reports templates and scenes that game code requires (ContentRequirements) and the
  // world lacks, and required settings files of `dir` that their readers refuse. Part of
  // Check and of the game's start-up; folders made by tests skip it.
  static void CheckRequirements(World& world, const std::string& dir, ContentReport& report);

  // For tests and tools: the records of an asset file's text, and one template from its
  // JSON text. Faults go into `report`; templates named by records must be added first.
  static void AddAssets(AssetStore& store, const std::string& jsonText, ContentReport& report,
                        const std::string& file = "assets/inline.json");
  static const Template* AddTemplate(AssetStore& store, const std::string& resourcePath, const std::string& jsonText,
                                     ContentReport& report);
  // Builds a template once in a scratch world and reports what is wrong with its settings.
  static void CheckTemplate(const AssetStore& store, const Template& tmpl, ContentReport& report);
};

}  // namespace sundae
