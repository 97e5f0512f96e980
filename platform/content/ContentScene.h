#pragma once
// Building a scene's objects from its parsed file.
#include <map>
#include <string>

#include "platform/content/ObjectNode.h"
#include "platform/content/SceneSettings.h"

namespace sundae {

class AssetStore;
class FaultReporter;
class World;

// Sets the world's SceneSettings to the scene's block and builds every root object with its
// settings and references. The caller holds the world's build scope open (a scene load does).
void BuildScene(World& world, const SceneNode& scene, const AssetStore& assets, FaultReporter& faults);

// The plain values of a scene's settings block.
std::map<std::string, SceneSettings::Value> SceneSettingValues(const nlohmann::json& block);

}  // namespace sundae
