/*
 * Turns the JSON of object trees and scenes into ObjectNode and SceneNode values. Faults are
 * reported and parsing goes on, so one run can show many of them; a bad part is left out or keeps
 * its default. ParseSceneNode passes each root to ParseObjectNode, which starts the recursive
 * ParseNode, and that hands component and override blocks to their own parsers. Component settings
 * are copied as JSON without a check against the component's fields. A true result means only that
 * the value was a JSON object, not that it had no faults.
 */
#include "platform/content/ObjectNodeParser.h"

#include "platform/SafeJson.h"
#include "platform/content/ContentReport.h"
#include "platform/content/JsonExcerpt.h"
#include "platform/content/LayerNames.h"
#include "platform/content/Registry.h"
#include "platform/content/WorldBounds.h"

namespace sundae {

using nlohmann::json;

namespace {

// Holds references to ParseNode's own locals and arguments, so it must not outlive that call.
struct NodeReader {
  const json& j;
  const std::string& path;
  FaultReporter& faults;

  void Wrong(const std::string& key, const char* expected, const json& got) const {
    faults.Report(path, key, std::string("expected ") + expected + ", got " + JsonExcerpt(got));
  }
  // A list of three numbers, each within `each` when given: a position or scale beyond the
  // world's bounds is a slip, which the physics and the drawing cannot work with.
  bool Vec(const std::string& key, std::optional<Vec3>& out, const FieldSink::Range<float>* each = nullptr,
           const char* what = nullptr) const {
    // An absent key is no fault and leaves `out` unset, which stays distinct from a value of zero.
    auto it = j.find(key);
    if (it == j.end()) return true;
    Vec3 v;
    // The size is tested before the elements are indexed, and `v` is a scratch value, so a list
    // with one bad number leaves `out` unset.
    if (it->is_array() && it->size() == 3 && SafeJson::ToFloat((*it)[0], v.x) && SafeJson::ToFloat((*it)[1], v.y) &&
        SafeJson::ToFloat((*it)[2], v.z)) {
      if (!each || (Within(v.x, *each) && Within(v.y, *each) && Within(v.z, *each))) {
        out = v;
        return true;
      }
      // A caller that passes `each` must pass `what` as well, since it is joined to the text here.
      faults.Report(path, key,
                    "expected a list of 3 numbers each from " + std::to_string(static_cast<long long>(each->min)) +
                        " to " + std::to_string(static_cast<long long>(each->max)) + " (" + what + "), got " +
                        JsonExcerpt(*it));
      return false;
    }
    Wrong(key, "a list of 3 numbers", *it);
    return false;
  }
  static bool Within(float v, const FieldSink::Range<float>& r) { return v >= r.min && v <= r.max; }
};

// Returns null after reporting a fault, so callers need not report the type again.
const ComponentTypeInfo* FindType(const json& j, const char* key, const std::string& path, const std::string& field,
                                  FaultReporter& faults, std::string& typeOut) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_string()) {
    faults.Report(path, field, std::string("needs \"") + key + "\": the component type's name");
    return nullptr;
  }
  // Stored before the lookup, so an unknown type still leaves its name behind. ParseOverride
  // relies on this: its settings then do not also count as lacking a component.
  typeOut = it->get<std::string>();
  const ComponentTypeInfo* info = Registry::FindComponent(typeOut);
  if (!info) faults.Report(path, field, "unknown component type \"" + typeOut + "\"");
  return info;
}

void ParseComponent(const json& c, const std::string& path, const std::string& field, FaultReporter& faults,
                    std::vector<ComponentNode>& out) {
  if (!c.is_object()) {
    faults.Report(path, field, "expected a component { \"type\": ..., \"settings\": { ... } }, got " + JsonExcerpt(c));
    return;
  }
  ComponentNode node;
  // A missing or unknown type does not end the parse; the other keys are still checked, so their
  // faults show in the same run.
  node.info = FindType(c, "type", path, field, faults, node.type);
  for (auto it = c.begin(); it != c.end(); ++it) {
    const std::string& key = it.key();
    if (key == "type") continue;
    // The first two branches take values of the right type. The same keys with a wrong type fall
    // to the third branch, and only other keys count as unknown.
    if (key == "enabled" && it->is_boolean())
      node.enabled = it->get<bool>();
    else if (key == "settings" && it->is_object())
      node.settings = *it;
    else if (key == "enabled" || key == "settings")
      faults.Report(path, field + "." + key,
                    std::string("expected ") + (key == "enabled" ? "true or false" : "a settings block { ... }") +
                        ", got " + JsonExcerpt(*it));
    else
      faults.Report(path, field + "." + key, "unknown key of a component");
  }
  // Without a known type the component is dropped. A bad "enabled" or "settings" does not drop it:
  // it stays, with the default for that key.
  if (node.info) out.push_back(std::move(node));
}

void ParseOverride(const json& o, const std::string& path, const std::string& field, FaultReporter& faults,
                   std::vector<OverrideNode>& out) {
  if (!o.is_object()) {
    faults.Report(
        path, field,
        "expected an override { \"path\": ..., \"component\": ..., \"settings\": { ... } }, got " + JsonExcerpt(o));
    return;
  }
  OverrideNode node;
  // Stricter than a component: a bad value drops the whole override. A node with an unreadable
  // path would otherwise keep the default "." and change the instance root instead of the object
  // that was meant.
  bool usable = true;
  for (auto it = o.begin(); it != o.end(); ++it) {
    const std::string& key = it.key();
    const std::string where = field + "." + key;
    if (key == "path") {
      if (it->is_string())
        node.path = it->get<std::string>();
      else {
        faults.Report(path, where, "expected an object path inside the instance, got " + JsonExcerpt(*it));
        usable = false;
      }
    } else if (key == "component") {
      node.info = FindType(o, "component", path, where, faults, node.component);
      if (!node.info) usable = false;
    } else if (key == "settings") {
      if (it->is_object())
        node.settings = *it;
      else {
        faults.Report(path, where, "expected a settings block { ... }, got " + JsonExcerpt(*it));
        usable = false;
      }
    } else if (key == "active") {
      if (it->is_boolean())
        node.active = it->get<bool>();
      else {
        faults.Report(path, where, "expected true or false, got " + JsonExcerpt(*it));
        usable = false;
      }
    } else {
      // An unknown key is reported but does not drop the override.
      faults.Report(path, where, "unknown key of an override");
    }
  }
  // Tested after the loop, when both keys have been seen whatever their order. An override that
  // only sets "active" needs no component and passes.
  if (node.component.empty() && !node.settings.empty()) {
    faults.Report(path, field, "settings need \"component\": the type whose settings change");
    usable = false;
  }
  if (usable) out.push_back(std::move(node));
}

// Objects nest no deeper than this; building, moving and drawing a tree all recurse per level.
constexpr int kMaxObjectDepth = 50;

// Declared ahead because ParseObjectNode calls it before its definition, and it calls itself for
// children.
bool ParseNode(const json& j, const std::string& parentPath, FaultReporter& faults, ObjectNode& out, int depth);

}  // namespace

// An empty `parentPath` marks a root. The node given is level 1 of the nesting limit.
bool ParseObjectNode(const json& j, const std::string& parentPath, FaultReporter& faults, ObjectNode& out) {
  return ParseNode(j, parentPath, faults, out, 1);
}

namespace {

bool ParseNode(const json& j, const std::string& parentPath, FaultReporter& faults, ObjectNode& out, int depth) {
  // Such a value has no name yet, so the fault is put on the parent's path.
  if (!j.is_object()) {
    faults.Report(parentPath, "", "expected an object { \"name\": ... }, got " + JsonExcerpt(j));
    return false;
  }
  // Template and name are read ahead of the other keys: the template decides whether a name is
  // needed, and the name completes the path that the later faults carry.
  if (auto t = j.find("template"); t != j.end()) {
    if (t->is_string() && !t->get_ref<const std::string&>().empty())
      out.templatePath = t->get<std::string>();
    else
      faults.Report(parentPath, "template", "expected a template resource path, got " + JsonExcerpt(*t));
  }
  // A template value that was refused leaves the path empty, so the node then counts as a plain
  // object: it needs a name and takes no overrides.
  const bool instance = !out.templatePath.empty();
  if (auto n = j.find("name"); n != j.end() && n->is_string() && !n->get_ref<const std::string&>().empty()) {
    out.name = n->get<std::string>();
  } else if (n != j.end() || !instance) {
    faults.Report(parentPath, "name",
                  n == j.end() ? "every object needs a name" : "expected a name, got " + JsonExcerpt(*n));
    if (!instance) out.name = "GameObject";
  }
  // '/' joins names into object paths, so a name containing one would read as two levels. The node
  // is still kept.
  if (out.name.find('/') != std::string::npos)
    faults.Report(parentPath, "name", "object names cannot contain '/': \"" + out.name + "\"");
  // An unnamed instance is named by its template root, unknown until it is built.
  const std::string ownName = out.name.empty() ? "(" + out.templatePath + ")" : out.name;
  // Under "Shop", an object "Counter" gets "Shop/Counter", and an unnamed instance of
  // "props/Stool" gets "Shop/(props/Stool)".
  const std::string path = parentPath.empty() ? ownName : parentPath + "/" + ownName;
  NodeReader r{j, path, faults};

  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const json& v = *it;
    if (key == "name" || key == "template") continue;
    if (key == "layer") {
      // A refused layer stays unset, as do the other optional values below when they do not fit.
      if (const std::optional<int> layer = LayerNames::Read(v))
        out.layer = *layer;
      else
        r.Wrong(key, LayerNames::Expected().c_str(), v);
    } else if (key == "active") {
      if (v.is_boolean())
        out.active = v.get<bool>();
      else
        r.Wrong(key, "true or false", v);
    } else if (key == "tag") {
      if (v.is_string())
        out.tag = v.get<std::string>();
      else
        r.Wrong(key, "text", v);
    } else if (key == "position") {
      r.Vec(key, out.position, &WorldBounds::kPosition, "the world's size");
    } else if (key == "rotation") {
      r.Vec(key, out.rotation);
    } else if (key == "scale") {
      r.Vec(key, out.scale, &WorldBounds::kScale, "the largest scale");
    } else if (key == "components") {
      if (!v.is_array()) {
        r.Wrong(key, "a list of components", v);
        continue;
      }
      // Faults use the index in the JSON list. Dropped components leave no gap in out.components,
      // so the two positions can differ.
      for (size_t i = 0; i < v.size(); ++i)
        ParseComponent(v[i], path, "components[" + std::to_string(i) + "]", faults, out.components);
    } else if (key == "children") {
      if (!v.is_array()) {
        r.Wrong(key, "a list of objects", v);
        continue;
      }
      // With the root at level 1, a node at level 50 may still have an empty list of children, but
      // a filled one is cut here, which also bounds this function's recursion.
      if (depth >= kMaxObjectDepth && !v.empty()) {
        faults.Report(
            path, key,
            "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels; these children are left out");
        continue;
      }
      for (const json& child : v) {
        ObjectNode node;
        // A child that is no JSON object is skipped, and its siblings are still read.
        if (ParseNode(child, path, faults, node, depth + 1)) out.children.push_back(std::move(node));
      }
    } else if (key == "overrides" && instance) {
      if (!v.is_array()) {
        r.Wrong(key, "a list of overrides", v);
        continue;
      }
      for (size_t i = 0; i < v.size(); ++i)
        ParseOverride(v[i], path, "overrides[" + std::to_string(i) + "]", faults, out.overrides);
    } else if (key == "overrides") {
      faults.Report(path, key, "only a template instance (an object with \"template\") takes overrides");
    } else {
      faults.Report(path, key, "unknown key of an object");
    }
  }
  return true;
}

}  // namespace

// Fills only the settings and the roots; the name and file of `out` are left to the caller.
bool ParseSceneNode(const json& j, FaultReporter& faults, SceneNode& out) {
  if (!j.is_object()) {
    faults.Report("", "", "expected a scene { \"settings\": { ... }, \"objects\": [ ... ] }, got " + JsonExcerpt(j));
    return false;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    if (key == "settings") {
      if (!it->is_object()) {
        faults.Report("", key, "expected a settings block { ... }, got " + JsonExcerpt(*it));
        continue;
      }
      // Settings are taken one by one, so a refused value does not cost the block its others.
      for (auto s = it->begin(); s != it->end(); ++s) {
        const json& v = *s;
        bool plain = v.is_boolean() || v.is_number() || v.is_string();
        if (v.is_array()) {
          // A list passes when each element reads as a float, so [1, 2.5] and an empty list pass,
          // while [1, "a"] does not. Null and nested blocks stay refused.
          plain = true;
          float f = 0;
          for (const json& n : v) plain = plain && SafeJson::ToFloat(n, f);
        }
        if (plain)
          out.settings[s.key()] = v;
        else
          faults.Report("", "settings." + s.key(),
                        "scene settings take true/false, a number, text or a list of numbers, got " + JsonExcerpt(v));
      }
    } else if (key == "objects") {
      if (!it->is_array()) {
        faults.Report("", key, "expected a list of objects, got " + JsonExcerpt(*it));
        continue;
      }
      for (const json& root : *it) {
        ObjectNode node;
        // Roots get an empty parent path, so their object paths start with their own name, and
        // they keep the order of the file.
        if (ParseObjectNode(root, "", faults, node)) out.roots.push_back(std::move(node));
      }
    } else {
      faults.Report("", key, "unknown key of a scene");
    }
  }
  return true;
}

}  // namespace sundae
