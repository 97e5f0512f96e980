#pragma once
// A scene object: name, layer, active flag, transform with parent and children, and its
// components. Objects are created through the World (directly or from content) and destroyed
// through it; see Handle.h for how handles to them behave.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/ClassCasts.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Transform.h"

namespace sundae {

class World;

class GameObject {
 public:
  GameObject(World& world, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  World& world() const { return *world_; }
  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  int layer() const { return layer_; }
  void SetLayer(int l) {
    if (l == layer_) return;
    layer_ = l;
    transform_.Changed();
  }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  // Activates or deactivates; components below get OnEnable / OnDisable as their effective
  // state changes, and routines of deactivated objects stop.
  void SetActive(bool active);

  bool destroyed() const { return life_->destroyed; }
  Ref<GameObject> Self() { return Ref<GameObject>(this, life_); }
  ObjectLife* life() const { return life_; }
  uint64_t createOrder() const { return createOrder_; }
  int sceneId() const { return sceneId_; }

  // Adds a component; on an object already in play it gets Awake and OnEnable at once.
  template <class T, class... A>
  T& AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  Component& AddComponent(std::unique_ptr<Component> c) { return Attach(std::move(c)); }

  // Components on this object, first match in attach order; skips destroyed ones.
  template <class T>
  Ref<T> GetComponent() const {
    T* t = PeekComponent<T>();
    return t ? Ref<T>(t, life_) : Ref<T>();
  }
  // The same as a plain pointer, for a look that keeps nothing past the call it is made in
  // (a handle counts itself in the object's life and out again; the visibility map looks at
  // every marked object a few times a second).
  template <class T>
  T* PeekComponent() const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (T* t = casts_->As<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<Ref<T>> GetComponents() const {
    std::vector<Ref<T>> out;
    for (auto& c : components_)
      if (!c->destroyed_)
        if (T* t = casts_->As<T>(c.get())) out.emplace_back(t, life_);
    return out;
  }
  // This object first, then its children depth-first in child order; active objects only
  // unless includeInactive.
  template <class T>
  Ref<T> GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;
  // This object, then its ancestors.
  template <class T>
  Ref<T> GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  friend class Component;
  friend class Transform;
  void OnReparented(bool wasActive);
  Component& Attach(std::unique_ptr<Component> c);

  World* world_;
  ClassCasts* casts_;  // the world's
  std::string name_;
  std::string tag_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool awoken_ = false;  // the object has joined play (its components were awoken)
  int sceneId_ = 0;
  uint64_t createOrder_ = 0;
  ObjectLife* life_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
Ref<T> GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return {};
  if (!destroyed())
    if (auto r = GetComponent<T>(); r.Get()) return r;
  for (Transform* child : transform_.children())
    if (auto r = child->gameObject()->GetComponentInChildren<T>(includeInactive); r.Get()) return r;
  return {};
}

template <class T>
std::vector<Ref<T>> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<Ref<T>> out;
  if (!includeInactive && !activeInHierarchy()) return out;
  if (!destroyed())
    for (auto& r : GetComponents<T>()) out.push_back(r);
  for (Transform* child : transform_.children())
    for (auto& r : child->gameObject()->GetComponentsInChildren<T>(includeInactive)) out.push_back(r);
  return out;
}

template <class T>
Ref<T> GameObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (auto r = t->gameObject()->GetComponent<T>(); r.Get()) return r;
  return {};
}

}  // namespace sundae
