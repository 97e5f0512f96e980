/*
 * Turns a parsed scene into live objects. The settings block is converted to typed values and put
 * into the world's SceneSettings, then one TreeBuilder takes the roots in file order and is
 * finished after the last.
 */
#include "platform/content/ContentScene.h"

#include <vector>

#include "platform/SafeJson.h"
#include "platform/World.h"
#include "platform/content/ContentReport.h"
#include "platform/content/TreeBuilder.h"

namespace sundae {

std::map<std::string, SceneSettings::Value> SceneSettingValues(const nlohmann::json& block) {
  std::map<std::string, SceneSettings::Value> out;
  using Kind = SceneSettings::Value::Kind;
  for (auto it = block.begin(); it != block.end(); ++it) {
    SceneSettings::Value v;
    const nlohmann::json& j = *it;
    if (j.is_boolean()) {
      v.kind = Kind::Bool;
      v.flag = j.get<bool>();
    } else if (j.is_number()) {
      v.kind = Kind::Number;
      v.number = j.get<double>();
    } else if (j.is_string()) {
      v.kind = Kind::Text;
      v.text = j.get<std::string>();
    } else if (j.is_array()) {
      v.kind = Kind::Numbers;
      for (const auto& n : j) {
        float f = 0;
        // Entries that do not convert are left out, so [1, "a", 2] becomes the two numbers 1 and
        // 2.
        if (SafeJson::ToFloat(n, f)) v.numbers.push_back(f);
      }
    } else {
      continue;  // the loader reported it
    }
    out.emplace(it.key(), std::move(v));
  }
  return out;
}

void BuildScene(World& world, const SceneNode& scene, const AssetStore& assets, FaultReporter& faults) {
  // Comes before the build, so that anything reading SceneSettings while objects are being made
  // finds this scene's values.
  world.Service<SceneSettings>().Reset(scene.name, SceneSettingValues(scene.settings));
  std::vector<const Template*> open;
  TreeBuilder builder(world, assets, faults, open);
  for (const ObjectNode& root : scene.roots) builder.BuildRoot(root, nullptr);
  builder.Finish(true);
}

}  // namespace sundae
