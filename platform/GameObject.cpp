/*
 * Ties each scene object's memory, active state and components to the World that runs them.
 * Changes are made to the object's or component's own flags first, and the World is then called to
 * act on them. Whether an object is active in the tree is worked out on demand by walking up its
 * parents, so code that changes it must read the old answer beforehand and pass it along.
 */
#include "platform/GameObject.h"

#include "platform/Log.h"
#include "platform/World.h"

namespace sundae {

// Call once per Retain: the count is unsigned and would wrap below zero. The last handle deletes
// the record if the object is gone, or reports a swept object to the world; an object still in
// play is left alone.
void ObjectLife::Release() {
  if (--handles > 0) return;
  if (!object) {
    delete this;
  } else if (swept) {
    object->world().NoteFreeable();
  }
}

bool detail::ComponentAlive(const Component* c) { return c && !c->destroyed(); }

GameObject::GameObject(World& world, std::string name)
    : world_(&world), casts_(&world.casts_), name_(std::move(name)), life_(new ObjectLife), transform_(this) {
  life_->object = this;
  ++world.objectsInMemory_;
}

GameObject::~GameObject() {
  // Components go first: their handles to other objects release while this one still exists.
  components_.clear();
  --world_->objectsInMemory_;
  // Cleared only after the components are gone: a component's handle to its own object could
  // otherwise delete the record while life_ still points at it. Handles that remain read as empty
  // from here, and the last one deletes the record.
  life_->object = nullptr;
  if (life_->handles == 0) delete life_;
}

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (!t->gameObject()->activeSelf_) return false;
  return true;
}

// Under an inactive parent the effective state is false before and after, though the flag still
// changes.
void GameObject::SetActive(bool active) {
  if (active == activeSelf_) return;
  const bool was = activeInHierarchy();
  activeSelf_ = active;
  world_->ApplyActivation(*this, was);
}

// `wasActive` is the effective state from before the move. An object moved to the root keeps its
// scene number.
void GameObject::OnReparented(bool wasActive) {
  if (transform_.parent()) {
    const int scene = transform_.parent()->gameObject()->sceneId_;
    // The moved subtree now belongs to its new parent's scene.
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      o->sceneId_ = scene;
      for (Transform* c : o->transform_.children()) stack.push_back(c->gameObject());
    }
  }
  if (wasActive != activeInHierarchy()) world_->ApplyActivation(*this, wasActive);
}

Component& GameObject::Attach(std::unique_ptr<Component> c) {
  Component& ref = *c;
  // Set before the world hears of the component, whose transform(), world() and life() all go
  // through the owner.
  ref.owner_ = this;
  components_.push_back(std::move(c));
  world_->OnComponentAttached(ref);
  return ref;
}

// ---- Component

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }
ObjectLife* Component::life() const { return owner_->life(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && !owner_->destroyed() && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
  if (on == enabled_ || (on && refused_)) return;
  enabled_ = on;
  // Before the component has awoken, or under an inactive object, only the flag is kept.
  if (!awoken_ || !owner_->activeInHierarchy() || owner_->destroyed()) return;
  if (on)
    world().EnableComponent(*this);
  else
    world().DisableComponent(*this);
}

// With partners A and B absent and one broken rule R, the log ends in "missing A, B; R".
bool Component::RequirePartners(std::string_view owner, std::initializer_list<Partner> partners,
                                const std::vector<std::string>& brokenSettings) {
  std::string missing;
  for (const Partner& p : partners)
    if (!p.present) missing += (missing.empty() ? "missing " : ", ") + std::string(p.what);
  for (const std::string& rule : brokenSettings) missing += (missing.empty() ? "" : "; ") + rule;
  if (missing.empty()) return true;
  Log::Error(std::string(owner) + " on \"" + owner_->name() + "\" cannot run and stays switched off: " + missing);
  // From here SetEnabled(true) is ignored, while switching off still works.
  refused_ = true;
  SetEnabled(false);
  return false;
}

void Component::Invoke(const std::string& name, float seconds, std::function<void()> fn) {
  world().AddTimedCall(*this, name, seconds, std::move(fn));
}
void Component::CancelInvoke(std::string_view name) { world().CancelTimedCalls(*this, &name); }
void Component::CancelInvoke() { world().CancelTimedCalls(*this, nullptr); }
bool Component::IsInvoking(const std::string& name) const { return world().HasTimedCall(*this, name); }

RoutineHandle Component::StartCoroutine(Routine routine) { return world().AddRoutine(*this, std::move(routine)); }
// An empty handle, or one to another component's routine, does nothing.
void Component::StopCoroutine(const RoutineHandle& handle) {
  if (handle.State() && handle.State()->owner == this) handle.State()->Stop();
}
void Component::StopAllCoroutines() { world().StopRoutinesOf(*this); }

}  // namespace sundae
