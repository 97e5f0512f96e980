#pragma once
// Base of every behaviour attached to a scene object.
//
// The world alone decides when the hooks run (see the frame order in World.h); game code
// overrides the protected hooks and never calls them itself. Hooks:
//   Awake        once, when the object is created (or first activated, if created inactive);
//                every object of a loaded tree or scene is built before any Awake runs.
//   OnEnable     after Awake, and whenever the component becomes active and enabled again.
//   Start        once, before the component's first Update, while active and enabled.
//   Update       every frame while active and enabled.
//   LateUpdate   every frame after tweens, while active and enabled.
//   OnDisable    when the component stops being active and enabled (also before destruction).
//   OnDestroy    at the end-of-frame sweep that removes the object or the component.
//   OnTriggerEnter / OnTriggerExit / OnCollisionEnter / OnParticleCollision: physics contacts
//                of the object that owns the collider (or, for particles, the emitter).
//   OnApplicationPause / OnApplicationQuit: the app went to the background / is closing.
//
// A component that cannot do its job without partners checks them once, in its Awake, with
// RequirePartners: when one is missing it refuses to run and none of the hooks after Awake
// ever reach it, so its handlers and routines use the partners without testing them again.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Handle.h"
#include "platform/Routine.h"

namespace sundae {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;

class Component {
 public:
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject* gameObject() const { return owner_; }
  Transform& transform() const;
  World& world() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled and on an object that is active in its hierarchy.
  bool isActiveAndEnabled() const;
  bool destroyed() const { return destroyed_; }
  // Refused to run in its Awake for want of a partner: switched off for good.
  bool refused() const { return refused_; }

  // Designer settings, read from content (see content/FieldSink.h). Components with
  // settings override it; the default has none.
  virtual void Reflect(class FieldSink&) {}

  // A handle to this component that keeps its fields readable after destruction.
  template <class T = Component>
  Ref<T> Self() {
    return Ref<T>(static_cast<T*>(this), life());
  }

  // Timed calls by method name: `fn` runs once after `seconds`, on the first frame whose time
  // has reached it. CancelInvoke removes every pending call of that name on this component.
  void Invoke(const std::string& name, float seconds, std::function<void()> fn);
  void CancelInvoke(std::string_view name);  // a view: cancelling by a literal makes no string
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;

  // Waiting routines: the first step runs inside this call.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(const RoutineHandle& handle);
  void StopAllCoroutines();

 protected:
  Component() = default;

  // A partner a component cannot run without, with the words that name it in the log.
  struct Partner {
    template <class Handle>
    Partner(const char* what, const Handle& handle) : what(what), present(static_cast<bool>(handle)) {}
    const char* what;
    bool present;
  };
  // For Awake: true when every partner is there and no setting breaks its rule (the rules its
  // Reflect states, as content/SettingRules.h lists them). Otherwise one error line names
  // `owner`, its object, every missing partner and broken setting, and the component refuses
  // to run: it is switched off for good (no OnEnable, Start, Update or OnDisable;
  // SetEnabled(true) leaves it off).
  bool RequirePartners(std::string_view owner, std::initializer_list<Partner> partners,
                       const std::vector<std::string>& brokenSettings = {});

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The defaults tell the world that this component has no per-frame work, so it is not
  // visited again (most components have none).
  virtual void Update() { noUpdate_ = true; }
  virtual void LateUpdate() { noLateUpdate_ = true; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(Collision&) {}
  virtual void OnParticleCollision(GameObject&) {}
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class GameObject;
  friend class World;
  friend class ComponentEvents;
  ObjectLife* life() const;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroyed_ = false;
  bool refused_ = false;       // RequirePartners found one missing
  bool noUpdate_ = false;      // Update is the default one
  bool noLateUpdate_ = false;  // LateUpdate is the default one
  uint64_t createOrder_ = 0;
};

// Lets engine parts (physics, particles, app lifecycle) deliver hooks to components.
class ComponentEvents {
 public:
  static void TriggerEnter(Component& c, Collider& other) { c.OnTriggerEnter(other); }
  static void TriggerExit(Component& c, Collider& other) { c.OnTriggerExit(other); }
  static void CollisionEnter(Component& c, Collision& col) { c.OnCollisionEnter(col); }
  static void ParticleCollision(Component& c, GameObject& other) { c.OnParticleCollision(other); }
  static void ApplicationPause(Component& c, bool paused) { c.OnApplicationPause(paused); }
  static void ApplicationQuit(Component& c) { c.OnApplicationQuit(); }
};

}  // namespace sundae
