#pragma once
// Builds scene objects from parsed object trees: objects first, then, in Finish, every
// component's settings and every instance override, so that object paths can name any
// object of the tree. Awake is the caller's business (it opens the world's build scope).
// In a world that keeps a ContentUse, Finish tells it which files each root came from.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/ContentUse.h"
#include "platform/content/ObjectNode.h"

namespace sundae {

class AssetStore;
class Component;
class FaultReporter;
class GameObject;
class Template;
class Transform;
class World;

class TreeBuilder {
 public:
  // `openTemplates` lists the templates being built around this tree, to stop a template
  // that contains itself.
  TreeBuilder(World& world, const AssetStore& assets, FaultReporter& faults,
              std::vector<const Template*>& openTemplates);

  // Builds a root of the tree (the template root, or one root of a scene) under `parent`.
  GameObject& BuildRoot(const ObjectNode& node, Transform* parent);
  // Applies settings and overrides. Object paths in a template start below its root ("."
  // names the root itself); in a scene they start with the name of one of its roots.
  void Finish(bool sceneScope);

 private:
  struct PendingSettings {
    Component* component;
    const nlohmann::json* settings;
    std::string objectPath;
    std::string type;
    ContentUse::Notes* notes;  // of the root it belongs to; null when nothing is noted
  };
  struct PendingOverride {
    GameObject* instanceRoot;
    const OverrideNode* change;
    std::string instancePath;
    ContentUse::Notes* notes;
  };

  GameObject& Build(const ObjectNode& node, Transform* parent, const std::string& parentPath);
  GameObject& BuildInstance(const ObjectNode& node, Transform* parent, const std::string& path);
  void AddComponents(GameObject& obj, const ObjectNode& node, const std::string& path);
  void ApplyOverride(const PendingOverride& o, const std::function<GameObject*(const std::string&)>& find);
  GameObject* Resolve(const std::string& path, bool sceneScope) const;

  World& world_;
  const AssetStore& assets_;
  FaultReporter& faults_;
  // The outermost tree's reporter and the path of the instance that led here from it: a
  // template that contains itself is a fault of the outermost file, even deep down.
  FaultReporter* outerFaults_ = nullptr;
  std::string outerPath_;
  std::vector<const Template*>& open_;
  std::vector<GameObject*> roots_;
  // What each root used (ContentUse), parallel to roots_; a nested tree's builder writes into
  // the notes of the outer root it is part of.
  ContentUse* use_ = nullptr;
  std::vector<std::unique_ptr<ContentUse::Notes>> rootNotes_;
  ContentUse::Notes* notes_ = nullptr;
  bool nested_ = false;
  std::vector<PendingSettings> pending_;
  std::vector<PendingOverride> overrides_;
};

}  // namespace sundae
