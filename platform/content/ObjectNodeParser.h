#pragma once
// Turns the JSON of a template or scene file into object nodes, reporting every key that is
// not part of the format, values of the wrong type and unknown component types. Component
// settings are kept as JSON: they are checked against the component's fields when built.
#include <string>

#include "platform/content/ObjectNode.h"

namespace sundae {

class FaultReporter;

// Parses one object (and its children); `parentPath` is "" for a root. False when the node
// cannot be used at all (not a JSON object).
bool ParseObjectNode(const nlohmann::json& j, const std::string& parentPath, FaultReporter& faults, ObjectNode& out);

// Parses a scene file: { "settings": { ... }, "objects": [ ... ] }.
bool ParseSceneNode(const nlohmann::json& j, FaultReporter& faults, SceneNode& out);

}  // namespace sundae
