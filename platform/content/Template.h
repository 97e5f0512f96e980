#pragma once
// A template: a tree of objects with their components and settings, made by the designers
// and loaded by resource path ("HolderChunks/Icecreams/3"). It is an asset of kind `Template`
// whose asset name is its resource path, so a setting of type `const Template*` names one.
//
// Instantiate builds the whole tree inside one build scope of the world: every object is
// created, every setting applied and every reference resolved before any Awake runs. When
// called inside an open build scope (a scene being built, another template's build), the new
// objects wait for that scope like the rest.
#include <memory>
#include <string>

#include "platform/Math.h"
#include "platform/content/Asset.h"

namespace sundae {

class AssetStore;
class GameObject;
class Transform;
class World;
struct ObjectNode;

class Template : public Asset {
 public:
  const std::string& resourcePath() const { return assetName(); }
  // The content file it came from, for messages ("templates/HolderChunks/Icecreams/3.json").
  const std::string& file() const { return file_; }
  // The parsed tree; null for a template that was never defined.
  const ObjectNode* root() const { return root_.get(); }
  // The store the template belongs to; its world is where a parentless instance goes.
  AssetStore* home() const { return home_; }

  // Set by the content loader.
  void Define(std::shared_ptr<const ObjectNode> root, std::string file, AssetStore* home);

 private:
  std::shared_ptr<const ObjectNode> root_;
  std::string file_;
  AssetStore* home_ = nullptr;
};

// Creates an instance under `parent` (null: a scene root) at the world `position` and
// `rotation`; the root keeps the template's scale.
GameObject& Instantiate(const Template& tmpl, Transform* parent, const Vec3& position, const Quat& rotation);
// Creates an instance under `parent` keeping the template root's local position, rotation
// and scale.
GameObject& Instantiate(const Template& tmpl, Transform* parent = nullptr);
// The same in a given world (a parentless instance otherwise goes to the template's home).
GameObject& Instantiate(World& world, const Template& tmpl, Transform* parent, const Vec3& position,
                        const Quat& rotation);
GameObject& Instantiate(World& world, const Template& tmpl, Transform* parent = nullptr);

// The template at `resourcePath` in the world's asset store, or null (logged) when there is none.
const Template* LoadTemplate(World& world, const std::string& resourcePath);

// Whether the template carries a component of type `type` (its name in the content) on its
// root object, or, with `anywhere`, on any object of its tree, inside template instances too.
bool TemplateCarries(const Template& tmpl, const std::string& type, bool anywhere);

}  // namespace sundae
