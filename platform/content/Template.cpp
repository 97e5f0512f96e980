/*
 * Turns a parsed template into live objects and answers whether its tree carries a given component
 * type. Instantiate picks a world, has Build create the tree through a TreeBuilder inside a build
 * scope, sets the pose if one was given, and then closes the scope. The component search walks the
 * parsed nodes instead and creates nothing.
 */
#include "platform/content/Template.h"

#include <stdexcept>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/content/AssetStore.h"
#include "platform/content/ContentReport.h"
#include "platform/content/ObjectNode.h"
#include "platform/content/Registry.h"
#include "platform/content/TreeBuilder.h"

namespace sundae {

SUNDAE_REGISTER_ASSET(Template)

void Template::Define(std::shared_ptr<const ObjectNode> root, std::string file, AssetStore* home) {
  // The tree is shared and so lives at least as long as this template holds it; home is a bare
  // pointer, so the store must outlive its use here.
  root_ = std::move(root);
  file_ = std::move(file);
  home_ = home;
}

namespace {

// The parent's world wins over the template's home, since the new objects join that parent; with
// neither there is nowhere to create them and it throws.
World& WorldFor(const Template& tmpl, Transform* parent) {
  if (parent) return parent->gameObject()->world();
  if (tmpl.home()) return tmpl.home()->world();
  throw std::logic_error("template \"" + tmpl.resourcePath() + "\" has no world to be created in");
}

// Opens a build scope and leaves it open: the caller must end it once the root has its final pose.
GameObject& Build(World& world, const Template& tmpl, Transform* parent) {
  world.BeginBuild();
  GameObject* root = nullptr;
  if (!tmpl.root()) {
    Log::Error("Template \"" + tmpl.resourcePath() + "\" has no objects");
    root = &world.CreateObject(tmpl.resourcePath(), parent);
  } else {
    // Faults of content that passed the start-up check cannot occur; hand-made content in
    // tests gets them logged.
    FaultReporter faults(tmpl.file(), nullptr, true);
    // Starting the list with this template lets a nested instance of it be recognised as a loop.
    std::vector<const Template*> open{&tmpl};
    const AssetStore& assets = tmpl.home() ? *tmpl.home() : world.Service<AssetStore>();
    TreeBuilder builder(world, assets, faults, open);
    root = &builder.BuildRoot(*tmpl.root(), parent);
    builder.Finish(false);
  }
  return *root;
}

}  // namespace

GameObject& Instantiate(World& world, const Template& tmpl, Transform* parent, const Vec3& position,
                        const Quat& rotation) {
  GameObject& root = Build(world, tmpl, parent);
  // Written after the build, which applies the template's own pose, and before EndBuild, so Awake
  // already sees the final place.
  root.transform().SetPosition(position);
  root.transform().SetRotation(rotation);
  world.EndBuild();
  return root;
}

GameObject& Instantiate(World& world, const Template& tmpl, Transform* parent) {
  GameObject& root = Build(world, tmpl, parent);
  world.EndBuild();
  return root;
}

GameObject& Instantiate(const Template& tmpl, Transform* parent, const Vec3& position, const Quat& rotation) {
  return Instantiate(WorldFor(tmpl, parent), tmpl, parent, position, rotation);
}

GameObject& Instantiate(const Template& tmpl, Transform* parent) {
  return Instantiate(WorldFor(tmpl, parent), tmpl, parent);
}

namespace {

// Instances nest no deeper than the builder lets them (a template that holds itself is
// refused elsewhere; this only keeps the walk finite).
constexpr int kMostInstanceLevels = 16;

bool NodeCarries(const ObjectNode& node, const AssetStore* store, const std::string& type, bool anywhere, int level) {
  for (const ComponentNode& c : node.components)
    if (c.type == type) return true;
  // An instance shares one object with the root of its template, so that root counts even when
  // anywhere is false. Without a store, nested templates are not searched.
  if (!node.templatePath.empty() && store && level < kMostInstanceLevels)
    if (const Template* inner = store->Find<Template>(node.templatePath); inner && inner->root())
      if (NodeCarries(*inner->root(), inner->home(), type, anywhere, level + 1)) return true;
  if (!anywhere) return false;
  for (const ObjectNode& child : node.children)
    if (NodeCarries(child, store, type, true, level)) return true;
  return false;
}

}  // namespace

bool TemplateCarries(const Template& tmpl, const std::string& type, bool anywhere) {
  return tmpl.root() && NodeCarries(*tmpl.root(), tmpl.home(), type, anywhere, 0);
}

const Template* LoadTemplate(World& world, const std::string& resourcePath) {
  const Template* t = world.Service<AssetStore>().Find<Template>(resourcePath);
  if (!t) Log::Error("No template at resource path \"" + resourcePath + "\"");
  return t;
}

}  // namespace sundae
