#pragma once
// The world: every scene object, the scenes, time, timed calls, routines and the engine
// services (physics, tweens, input, ...), stepped one frame at a time. It also owns what its
// game would otherwise share with every other world of the program: the random generator,
// the log sink and the class-wide events (ClassEvent.h), so worlds side by side, on one thread
// or several (one thread at a time per world), never see each other's.
//
// Order of one frame, Step(dt):
//   1. time advances by dt (frame count, time since start, smoothed frame time, and the
//      unscaled clock); see "held frames" below
//   2. services: FrameBegin (input touches advance their phases)
//   3. Start of every component that has not started yet and is active and enabled
//   4. services: Physics (simulation step, then trigger and collision contacts)
//   5. Update of every started, active and enabled component
//   6. timed calls that are due, then routines waiting for seconds, a frame or a routine
//   7. services: Tweens
//   8. LateUpdate of every started, active and enabled component
//   9. services: Draw (the window backend renders here; nothing headless)
//  10. routines waiting for the end of the frame
//  11. delayed destructions that are due; then the sweep: destroyed objects get OnDisable and
//      OnDestroy and leave the world
//  12. a requested scene load: the old scene's objects (except survivors) are destroyed and
//      swept, then the new scene's objects are created and awoken
// Every pass works on a snapshot: what a pass adds waits for the next pass.
//
// Held frames: while a service says it holds the game's clock (a full-screen advert covers
// the screen, as on a phone, where the game behind it does not run), a frame still counts and
// the unscaled clock still moves, but the game's time stands still: the frame's delta is 0
// and only the services' phases (2, 4, 7, 9, each given a delta of 0), the sweep and a
// requested scene load run. Starts, updates, timed calls and routines wait, so everything
// resumes where it stopped once the service lets go. The service is asked at step 1, so a
// frame in which an advert appears or ends runs as a whole with or without the game.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/ClassCasts.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/ScratchLists.h"

namespace sundae {

enum class FramePhase { FrameBegin, Physics, Tweens, Draw };

// An engine part stepped by the world at fixed phases of the frame.
class WorldService {
 public:
  virtual ~WorldService() = default;
  virtual void OnPhase(FramePhase, float /*dt*/) {}
  // An object is leaving the world (sweep or scene unload), before its memory goes.
  virtual void OnObjectSwept(GameObject&) {}
  // True while the game behind this service must not run (a full-screen advert covers the
  // screen). Asked at the start of every frame; see "held frames" above.
  virtual bool HoldsGameClock() const { return false; }
};

class World {
 public:
  using SceneBuilder = std::function<void(World&)>;

  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // ---- objects
  // Creates an empty object. Outside a build scope it joins play at once; components added
  // later get Awake and OnEnable as they are added.
  GameObject& CreateObject(const std::string& name, Transform* parent = nullptr);
  // While a build scope is open, new objects wait; when the outermost scope closes, every
  // waiting object is awoken in creation order (Awake and OnEnable per object).
  void BeginBuild() { ++buildDepth_; }
  void EndBuild();
  // Marks the object and its descendants destroyed; they leave at the end of the frame, or
  // after `delay` seconds.
  void Destroy(GameObject* obj, float delay = 0);
  void Destroy(Component* c);
  // Keeps the object's whole tree across scene loads (it must be a scene root).
  void DontDestroyOnLoad(GameObject* obj);

  // Every live object, in creation order.
  template <class F>
  void ForEachObject(F&& f) const {
    for (auto& o : objects_)
      if (!o->destroyed()) f(*o);
  }
  size_t ObjectCount() const { return objects_.size(); }
  size_t KeptDestroyedCount() const { return graveyard_.size(); }
  // Objects of this world whose memory is held right now, live or swept (for leak checks).
  size_t ObjectsInMemory() const { return objectsInMemory_; }

  // Earliest created active, not-destroyed component of type T in any loaded scene.
  template <class T>
  Ref<T> FindObjectOfType() const {
    Component* first = FirstComponentOf(typeid(T), &ClassCasts::Dynamic<T>);
    if (!first) return {};
    return Ref<T>(casts_.As<T>(first), LifeOf(*first));
  }
  // Every such component, in the order of their objects' creation, then attach order.
  template <class T>
  std::vector<Ref<T>> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<Ref<T>> out;
    for (Component* c : ComponentsOf(typeid(T), &ClassCasts::Dynamic<T>, includeInactive))
      out.emplace_back(casts_.As<T>(c), LifeOf(*c));
    return out;
  }
  GameObject* FindObjectByName(const std::string& name) const;

  // ---- scenes
  void RegisterScene(const std::string& name, SceneBuilder builder);
  bool HasScene(const std::string& name) const;
  // Loads at the end of the current frame. Unknown names are reported to the log and ignored.
  void LoadScene(const std::string& name);
  void LoadScene(int buildIndex);
  // Loads now (for start-up and tests, outside a frame).
  void LoadSceneImmediately(const std::string& name);
  const std::string& activeSceneName() const { return activeSceneName_; }
  int activeSceneIndex() const { return activeSceneIndex_; }
  int activeSceneId() const { return activeSceneId_; }

  // ---- time
  // A frame at the game's reference rate of 60 a second: what headless runs (the bots, tests,
  // screenshots) step by, and what per-frame amounts such as a finger's travel are scaled to.
  static constexpr float kFrameStep = 1.0f / 60.0f;
  void Step(float dt);
  // The game's clock: stands still in held frames (and follows the time scale).
  double time() const { return time_; }
  float deltaTime() const { return deltaTime_; }
  float smoothDeltaTime() const { return clockHeld_ ? 0.0f : smoothDeltaTime_; }
  // Every stepped frame, held or not.
  uint64_t frameCount() const { return frame_; }
  // The real clock: the sum of the steps, held frames and time scale notwithstanding (what
  // runs outside the game, such as an advert's countdown, goes by it).
  double unscaledTime() const { return unscaledTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  // Whether the current (or last) frame is held.
  bool gameClockHeld() const { return clockHeld_; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float s) { timeScale_ = s; }

  // ---- application lifecycle (delivered to every live component)
  void SendApplicationPause(bool paused);
  void SendApplicationQuit();

  // ---- services: one instance per type, created on first use, stepped in creation order.
  template <class S>
  S& Service() {
    if (WorldService* found = ServiceOf(typeid(S))) return static_cast<S&>(*found);
    auto s = std::make_unique<S>(*this);
    S& ref = *s;
    serviceOrder_.push_back(s.get());
    services_.emplace(&typeid(S), std::move(s));
    return ref;
  }
  template <class S>
  S* FindService() const {
    return static_cast<S*>(ServiceOf(typeid(S)));
  }

  // ---- settings of the run
  const std::string& dataDir() const { return dataDir_; }
  void SetDataDir(std::string d) { dataDir_ = std::move(d); }
  // The world's random generator: every draw of its game comes from here, so the same seed
  // gives the same game in every world (seeded by the program at start-up, by tests at will).
  Random& random() { return random_; }
  // The world's log: what its game writes while the world runs (see Log.h). Made current on
  // the calling thread during Step, the scene loads, the lifecycle calls and the destructor.
  LogSink& log() { return log_; }
  const LogSink& log() const { return log_; }

  // ---- state that other parts keep per world (class-wide events, tables of the run): one T
  // per key (an address the part owns, always used with the same T), made on first use and
  // destroyed with the world, after its objects. See ClassEvent.h.
  template <class T>
  T& Local(const void* key) {
    auto it = locals_.find(key);
    if (it == locals_.end()) it = locals_.emplace(key, std::make_unique<LocalSlot<T>>()).first;
    return static_cast<LocalSlot<T>&>(*it->second).value;
  }

 private:
  friend class GameObject;
  friend class Component;
  friend struct ObjectLife;

  struct TimedCall {
    Component* target;
    ObjectLife* life;
    std::string name;
    double due;
    std::function<void()> fn;
  };
  struct DelayedDestroy {
    Ref<GameObject> obj;
    double due;
  };
  struct SceneEntry {
    std::string name;
    SceneBuilder builder;
  };
  struct LocalBase {
    virtual ~LocalBase() = default;
  };
  template <class T>
  struct LocalSlot : LocalBase {
    T value{};
  };

  // Called by GameObject / Component.
  void Awaken(GameObject& obj);
  void OnComponentAttached(Component& c);
  void ApplyActivation(GameObject& obj, bool wasActive);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void AddTimedCall(Component& c, const std::string& name, float seconds, std::function<void()> fn);
  void CancelTimedCalls(const Component& c, const std::string_view* name);
  bool HasTimedCall(const Component& c, const std::string& name) const;
  RoutineHandle AddRoutine(Component& c, Routine routine);
  void StopRoutinesOf(const GameObject& obj);
  void StopRoutinesOf(const Component& c);
  void PruneRoutines();
  void NoteFreeable() { freePending_ = true; }

  // The live components of every class that converts to `target` (`converts` tells, see
  // ClassCasts), on active objects unless `includeInactive`, ordered by object creation, then
  // attach order.
  std::vector<Component*> ComponentsOf(const std::type_info& target, bool (*converts)(Component*),
                                       bool includeInactive) const;
  // The earliest of those on active objects, or null.
  Component* FirstComponentOf(const std::type_info& target, bool (*converts)(Component*)) const;
  // The lists of byClass_ whose class converts to `target` (some may have emptied since).
  const std::vector<const std::vector<Component*>*>& ClassesOf(const std::type_info& target,
                                                               bool (*converts)(Component*)) const;
  static ObjectLife* LifeOf(const Component& c);
  // The service of exactly this class, or null.
  WorldService* ServiceOf(const std::type_info& cls) const;
  // Object creation order, then attach order: the order of a walk over the objects.
  static bool CreatedEarlier(const Component* a, const Component* b);

  void RunStarts();
  // Puts a component that just started among the updaters, in attach order.
  void ListUpdater(Component& c);
  void RunUpdates(bool late);
  void RunTimedCalls();
  void RunRoutines(bool endOfFrame);
  void RunServices(FramePhase phase, float dt);
  void Sweep();
  // `removed`: every component this sweep destroyed (single ones and those of swept objects).
  void DropDestroyedComponents(const std::vector<Component*>& removed);
  void FreeUnreferenced(bool force, int sceneId);
  void DoSceneLoad(int index);
  void MarkDestroyed(GameObject& obj);

  // First, so it outlives the objects: their components' lookups by type read it to the end.
  mutable ClassCasts casts_;
  std::vector<std::unique_ptr<GameObject>> objects_;    // live, creation order
  std::vector<std::unique_ptr<GameObject>> graveyard_;  // swept, memory kept for handles
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  std::vector<Component*> removedComponents_;  // reused: what the current sweep destroyed
  std::vector<GameObject*> pendingAwake_;
  std::vector<Component*> components_;  // every attached component, attach order
  // The same, by exact class: all components of one class convert to a given type alike, so a
  // search by type asks once per class.
  std::unordered_map<const std::type_info*, std::vector<Component*>> byClass_;
  // Which of those lists a search by type walks, per type; worked out again once a class has
  // gained its first component since (classesVersion_ counts those).
  struct ClassesOfType {
    uint64_t version = 0;
    std::vector<const std::vector<Component*>*> lists;
  };
  mutable std::unordered_map<const std::type_info*, ClassesOfType> classesOf_;
  uint64_t classesVersion_ = 1;
  std::vector<Component*> unstarted_;
  bool startsDue_ = false;  // a component not yet started has been enabled since the last pass
  // Started components that may have per-frame work, attach order; one joins them when it
  // starts (until then it has no per-frame calls: pooled and inactive objects' components wait
  // in great numbers), and leaves once its default hook has run (see Component) or when it is
  // destroyed.
  std::vector<Component*> updaters_;
  std::vector<Component*> lateUpdaters_;
  std::vector<TimedCall> timedCalls_;
  std::vector<TimedCall> runningCalls_;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<std::shared_ptr<RoutineState>> routines_;
  std::vector<SceneEntry> scenes_;
  // Keyed by the class's type_info: looked up by its address many times a frame, by its name
  // only when the address is not there (ServiceOf).
  std::unordered_map<const std::type_info*, std::unique_ptr<WorldService>> services_;
  std::vector<WorldService*> serviceOrder_;

  int buildDepth_ = 0;
  bool freePending_ = false;
  bool componentsDirty_ = false;
  int pendingSceneLoad_ = -1;
  std::string activeSceneName_;
  int activeSceneIndex_ = -1;
  int activeSceneId_ = 1;
  int nextSceneId_ = 1;
  uint64_t nextCreateOrder_ = 1;
  size_t objectsInMemory_ = 0;  // counted by GameObject itself
  uint64_t frame_ = 0;
  double time_ = 0;
  float deltaTime_ = 0;
  float smoothDeltaTime_ = 0;
  bool smoothStarted_ = false;
  float timeScale_ = 1;
  double unscaledTime_ = 0;
  float unscaledDeltaTime_ = 0;
  bool clockHeld_ = false;
  std::string dataDir_ = ".";
  Random random_;
  LogSink log_;
  // Outlives the destructor's body, in which the objects leave (taking their handlers off
  // the class-wide events kept here).
  std::unordered_map<const void*, std::unique_ptr<LocalBase>> locals_;
  // Borrowed by the passes for their snapshots and walks (see ScratchLists.h).
  ScratchLists<Component*> componentScratch_;
  ScratchLists<GameObject*> objectScratch_;
  ScratchLists<Transform*> transformScratch_;
  ScratchLists<const std::type_info*> classScratch_;
  ScratchLists<std::unique_ptr<GameObject>> freeScratch_;
  ScratchLists<std::shared_ptr<RoutineState>> routineScratch_;
};

constexpr int kPersistentScene = 0;

}  // namespace sundae
