#pragma once
// The parsed form of an object tree from a template or scene file. Only the content system
// includes this header (it carries JSON values); game code sees templates as `Template`.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace sundae {

struct ComponentTypeInfo;

struct ComponentNode {
  std::string type;
  const ComponentTypeInfo* info = nullptr;  // null when the type is unknown (already reported)
  bool enabled = true;
  nlohmann::json settings = nlohmann::json::object();
};

// A change made by a template instance to an object inside the instance.
struct OverrideNode {
  std::string path = ".";  // inside the instance; "." is the instance root
  std::string component;   // empty when only `active` changes
  const ComponentTypeInfo* info = nullptr;
  nlohmann::json settings = nlohmann::json::object();
  std::optional<bool> active;
};

struct ObjectNode {
  std::string name;
  std::optional<int> layer;
  std::optional<bool> active;
  std::optional<std::string> tag;
  std::optional<Vec3> position;
  std::optional<Vec3> rotation;  // Euler degrees
  std::optional<Vec3> scale;
  std::vector<ComponentNode> components;
  std::vector<ObjectNode> children;
  std::string templatePath;  // not empty: this node is an instance of that template
  std::vector<OverrideNode> overrides;
};

// A scene file: its settings block and its root objects, in scene order.
struct SceneNode {
  std::string name;
  std::string file;
  nlohmann::json settings = nlohmann::json::object();
  std::vector<ObjectNode> roots;
};

}  // namespace sundae
