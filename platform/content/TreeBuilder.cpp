/*
 * Builds object trees in two passes. BuildRoot creates objects and their components recursively
 * while queueing settings and overrides; Finish, run once after the last root, reads the queued
 * settings into the components and then applies the overrides. A template instance gets a builder
 * of its own, which is finished before the outer one goes on, so the outer tree's values land on
 * top of the template's. Builders along one chain share the list of open templates and, where use
 * is noted, the notes of the outermost root.
 */
#include "platform/content/TreeBuilder.h"

#include <algorithm>
#include <typeinfo>

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/content/AssetStore.h"
#include "platform/content/ContentReport.h"
#include "platform/content/JsonFieldReader.h"
#include "platform/content/Registry.h"
#include "platform/content/Template.h"

namespace sundae {

namespace {

// Fields missing from the node stay untouched, which lets an instance keep the pose, layer and tag
// of its template's root.
void ApplyPose(GameObject& obj, const ObjectNode& node) {
  if (node.layer) obj.SetLayer(*node.layer);
  if (node.tag) obj.SetTag(*node.tag);
  Transform& t = obj.transform();
  if (node.position) t.SetLocalPosition(*node.position);
  if (node.rotation) t.SetLocalEulerAngles(*node.rotation);
  if (node.scale) t.SetLocalScale(*node.scale);
}

std::string JoinPath(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "/" + name;
}

// A nested template's own faults: the check reports them with the template itself, so they
// are muted here; at run time they are logged with the template's file.
FaultReporter NestedReporter(const FaultReporter& outer, bool checking, const std::string& file) {
  return checking ? FaultReporter::Muted() : outer.ForFile(file);
}

// Templates placed inside templates nest no deeper than this: each level recurses once more.
constexpr size_t kMaxInstanceDepth = 16;

}  // namespace

TreeBuilder::TreeBuilder(World& world, const AssetStore& assets, FaultReporter& faults,
                         std::vector<const Template*>& openTemplates)
    : world_(world),
      assets_(assets),
      faults_(faults),
      outerFaults_(&faults),
      open_(openTemplates),
      use_(world.FindService<ContentUse>()) {}

GameObject& TreeBuilder::BuildRoot(const ObjectNode& node, Transform* parent) {
  if (use_ && !nested_) {
    // Held by pointer so that the notes keep their address as more roots are added; queued
    // settings and overrides refer to them.
    rootNotes_.push_back(std::make_unique<ContentUse::Notes>());
    notes_ = rootNotes_.back().get();
    notes_->files.insert(faults_.file());  // the scene's or the template's own file
  }
  GameObject& obj = Build(node, parent, "");
  roots_.push_back(&obj);
  return obj;
}

GameObject& TreeBuilder::Build(const ObjectNode& node, Transform* parent, const std::string& parentPath) {
  if (!node.templatePath.empty()) return BuildInstance(node, parent, parentPath);
  GameObject& obj = world_.CreateObject(node.name, parent);
  const std::string path = JoinPath(parentPath, node.name);
  ApplyPose(obj, node);
  AddComponents(obj, node, path);
  for (const ObjectNode& child : node.children) Build(child, &obj.transform(), path);
  // Missing and true both leave the object as created; an instance writes either value, as its
  // template may have switched the root off.
  if (node.active && !*node.active) obj.SetActive(false);
  return obj;
}

GameObject& TreeBuilder::BuildInstance(const ObjectNode& node, Transform* parent, const std::string& parentPath) {
  const Template* tmpl = assets_.Find<Template>(node.templatePath);
  const bool usable = tmpl && tmpl->root();
  // With A holding B and B holding A, the list is A, B when the inner A comes up, so it is refused
  // and the message reads A > B > A.
  const bool loops = usable && std::find(open_.begin(), open_.end(), tmpl) != open_.end();
  const bool tooDeep = usable && !loops && open_.size() >= kMaxInstanceDepth;
  GameObject* obj = nullptr;
  if (usable && !loops && !tooDeep) {
    open_.push_back(tmpl);
    if (notes_) notes_->files.insert(tmpl->file());
    // The check passes a reporter that collects; only then are nested faults muted.
    FaultReporter nested = NestedReporter(faults_, faults_.collecting(), tmpl->file());
    TreeBuilder inner(world_, assets_, nested, open_);
    inner.nested_ = true;
    inner.notes_ = notes_;
    inner.outerFaults_ = outerFaults_;
    // Fixed at the first instance and passed on unchanged: an instance Shop under Level gives
    // Level/Shop at whatever depth the fault turns up.
    inner.outerPath_ =
        outerPath_.empty() ? JoinPath(parentPath, node.name.empty() ? tmpl->root()->name : node.name) : outerPath_;
    obj = &inner.BuildRoot(*tmpl->root(), parent);
    inner.Finish(false);
    // Removed again so that a sibling may place the same template without passing for a loop.
    open_.pop_back();
    if (!node.name.empty()) obj->SetName(node.name);
  } else {
    const std::string name = node.name.empty() ? node.templatePath : node.name;
    if (loops || tooDeep) {
      std::string chain;
      for (const Template* t : open_) chain += t->resourcePath() + " > ";
      const std::string path = outerPath_.empty() ? JoinPath(parentPath, name) : outerPath_;
      // Goes to the outermost reporter, because a nested tree's own reporter is muted during a
      // check.
      outerFaults_->Report(path, "template",
                           (loops ? "template \"" + node.templatePath + "\" contains itself ("
                                  : "templates nest deeper than " + std::to_string(kMaxInstanceDepth) + " levels (") +
                               chain + node.templatePath + ")");
    } else {
      faults_.Report(JoinPath(parentPath, name), "template",
                     "no template at resource path \"" + node.templatePath + "\"");
    }
    // A bare object stands in, so the node's components, children and overrides still have a
    // target.
    obj = &world_.CreateObject(name, parent);
  }
  const std::string path = JoinPath(parentPath, obj->name());
  ApplyPose(*obj, node);
  AddComponents(*obj, node, path);
  for (const ObjectNode& child : node.children) Build(child, &obj->transform(), path);
  // Queued after the children's own overrides, so a change made by the enclosing instance is
  // applied later than theirs.
  for (const OverrideNode& change : node.overrides) overrides_.push_back({obj, &change, path, notes_});
  if (node.active) obj->SetActive(*node.active);
  return *obj;
}

void TreeBuilder::AddComponents(GameObject& obj, const ObjectNode& node, const std::string& path) {
  for (const ComponentNode& c : node.components) {
    if (!c.info) continue;  // unknown type, reported when the file was read
    Component& comp = obj.AddComponent(c.info->create());
    if (!c.enabled) comp.SetEnabled(false);
    // Keeps a pointer into the parsed node, which must therefore stay alive until Finish.
    pending_.push_back({&comp, &c.settings, path, c.type, notes_});
  }
}

GameObject* TreeBuilder::Resolve(const std::string& path, bool sceneScope) const {
  if (roots_.empty() || path.empty()) return nullptr;
  if (!sceneScope) {
    if (path == ".") return roots_.front();
    Transform* t = roots_.front()->transform().Find(path);
    return t ? t->gameObject() : nullptr;
  }
  // For UI/Panel/Button the root is UI and Panel/Button is looked up below it. The first root of
  // that name decides: if the rest is not found there, later namesakes are not tried.
  const size_t slash = path.find('/');
  const std::string rootName = path.substr(0, slash);
  for (GameObject* root : roots_) {
    if (root->name() != rootName) continue;
    if (slash == std::string::npos) return root;
    Transform* t = root->transform().Find(path.substr(slash + 1));
    return t ? t->gameObject() : nullptr;
  }
  return nullptr;
}

void TreeBuilder::Finish(bool sceneScope) {
  const std::function<GameObject*(const std::string&)> find = [this, sceneScope](const std::string& p) {
    return Resolve(p, sceneScope);
  };
  // By now the objects of the tree exist, so a setting may name one that was created after its
  // owner.
  for (const PendingSettings& p : pending_) {
    ReadContext ctx{assets_, &find, faults_, p.objectPath, p.notes ? &p.notes->assets : nullptr};
    JsonFieldReader reader(*p.settings, ctx, p.type + ".");
    p.component->Reflect(reader);
    reader.ReportUnconsumed();
  }
  for (const PendingOverride& o : overrides_) ApplyOverride(o, find);
  pending_.clear();
  overrides_.clear();
  if (use_ && !nested_)
    for (size_t i = 0; i < roots_.size() && i < rootNotes_.size(); ++i) use_->NoteBuilt(*roots_[i], *rootNotes_[i]);
  // The queues held pointers into these notes, so the queues are emptied first.
  rootNotes_.clear();
  notes_ = nullptr;
}

void TreeBuilder::ApplyOverride(const PendingOverride& o, const std::function<GameObject*(const std::string&)>& find) {
  const OverrideNode& change = *o.change;
  GameObject* target = o.instanceRoot;
  if (change.path != ".") {
    Transform* t = o.instanceRoot->transform().Find(change.path);
    target = t ? t->gameObject() : nullptr;
  }
  const std::string path = change.path == "." ? o.instancePath : o.instancePath + "/" + change.path;
  if (!target) {
    faults_.Report(o.instancePath, "overrides", "no object \"" + change.path + "\" inside the instance");
    return;
  }
  if (change.active) target->SetActive(*change.active);
  // Without component info the active flag is all this change can alter.
  if (!change.info) return;
  Component* comp = nullptr;
  // The exact class must match, so a derived one is passed over; of several alike, the first is
  // changed.
  for (auto& c : target->components()) {
    const Component& held = *c;  // typeid of a plain reference: no call inside the operand
    if (typeid(held) == *change.info->type) {
      comp = c.get();
      break;
    }
  }
  if (!comp) {
    faults_.Report(path, "overrides", "object has no " + change.component + " to override");
    return;
  }
  ReadContext ctx{assets_, &find, faults_, path, o.notes ? &o.notes->assets : nullptr};
  JsonFieldReader reader(change.settings, ctx, change.component + ".");
  comp->Reflect(reader);
  reader.ReportUnconsumed();
}

}  // namespace sundae
