#include "platform/World.h"

#include <algorithm>

#include "platform/Log.h"

namespace sundae {

World::World() = default;

World::~World() {
  LogScope logScope(log_);
  // Every object leaves as at a sweep, so components get OnDisable and OnDestroy and take their
  // handlers off events outside the world: nothing of this world is called after it is gone.
  for (auto& o : objects_)
    if (!o->transform_.parent()) MarkDestroyed(*o);
  Sweep();
  for (auto& r : routines_) r->Stop();
  routines_.clear();
  // Pending timed calls hold a handle on their object; let go while the objects still exist.
  for (auto& t : timedCalls_) t.life->Release();
  timedCalls_.clear();
  delayedDestroys_.clear();
  for (auto& o : objects_) o->life_->destroyed = true;
  for (auto& o : objects_)
    for (WorldService* s : serviceOrder_) s->OnObjectSwept(*o);
  // Services may hold handles into objects; they go before the objects' memory.
  serviceOrder_.clear();
  services_.clear();
  objects_.clear();
  graveyard_.clear();
}

// ---------------------------------------------------------------- objects

GameObject& World::CreateObject(const std::string& name, Transform* parent) {
  auto obj = std::make_unique<GameObject>(*this, name);
  GameObject& ref = *obj;
  ref.createOrder_ = nextCreateOrder_++;
  ref.sceneId_ = activeSceneId_;
  objects_.push_back(std::move(obj));
  if (parent) {
    ref.transform_.parent_ = parent;
    parent->children_.push_back(&ref.transform_);
    ref.sceneId_ = parent->gameObject()->sceneId_;
  }
  if (buildDepth_ > 0)
    pendingAwake_.push_back(&ref);
  else
    Awaken(ref);
  return ref;
}

void World::EndBuild() {
  if (buildDepth_ == 0 || --buildDepth_ > 0) return;
  auto pending = std::move(pendingAwake_);
  pendingAwake_.clear();
  for (GameObject* o : pending) Awaken(*o);
}

void World::Awaken(GameObject& obj) {
  if (obj.awoken_ || obj.destroyed() || !obj.activeInHierarchy()) return;
  obj.awoken_ = true;
  // Snapshot: components added by an Awake get their own calls as they attach.
  auto list = componentScratch_.Borrow();
  for (auto& c : obj.components_) list->push_back(c.get());
  for (Component* c : *list) {
    if (c->awoken_ || c->destroyed_) continue;
    c->awoken_ = true;
    c->Awake();
    if (c->enabled_ && obj.activeInHierarchy() && !obj.destroyed()) EnableComponent(*c);
  }
}

void World::OnComponentAttached(Component& c) {
  c.createOrder_ = nextCreateOrder_++;
  components_.push_back(&c);
  std::vector<Component*>& ofClass = byClass_[&typeid(c)];
  if (ofClass.empty()) ++classesVersion_;  // a class to look at again in searches by type
  ofClass.push_back(&c);
  unstarted_.push_back(&c);
  GameObject& obj = *c.owner_;
  if (obj.awoken_ && obj.activeInHierarchy() && !obj.destroyed()) {
    c.awoken_ = true;
    c.Awake();
    if (c.enabled_ && obj.activeInHierarchy()) EnableComponent(c);
  }
}

void World::EnableComponent(Component& c) {
  if (c.enabledCalled_) return;
  c.enabledCalled_ = true;
  if (!c.started_) startsDue_ = true;
  c.OnEnable();
}

void World::DisableComponent(Component& c) {
  if (!c.enabledCalled_) return;
  c.enabledCalled_ = false;
  c.OnDisable();
}

void World::ApplyActivation(GameObject& root, bool wasActive) {
  const bool now = root.activeInHierarchy();
  if (now == wasActive) return;
  // Walk the subtree in depth-first order; children that are inactive themselves keep out.
  auto order = objectScratch_.Borrow();
  auto stack = objectScratch_.Borrow();
  stack->push_back(&root);
  while (!stack->empty()) {
    GameObject* o = stack->back();
    stack->pop_back();
    if (o != &root && !o->activeSelf_) continue;
    order->push_back(o);
    const auto& ch = o->transform_.children();
    for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack->push_back((*it)->gameObject());
  }
  for (GameObject* o : *order) {
    if (o->destroyed()) continue;
    if (now) {
      if (!o->awoken_) {
        if (buildDepth_ == 0) Awaken(*o);
        continue;
      }
      auto list = componentScratch_.Borrow();
      for (auto& c : o->components_) list->push_back(c.get());
      for (Component* c : *list) {
        if (c->destroyed_ || !o->activeInHierarchy()) continue;
        if (!c->awoken_) {  // attached while the object was inactive
          c->awoken_ = true;
          c->Awake();
        }
        if (c->enabled_ && o->activeInHierarchy()) EnableComponent(*c);
      }
    } else {
      StopRoutinesOf(*o);
      auto list = componentScratch_.Borrow();
      for (auto& c : o->components_) list->push_back(c.get());
      for (Component* c : *list) DisableComponent(*c);
    }
  }
}

void World::MarkDestroyed(GameObject& obj) {
  if (obj.life_->destroyed) return;
  obj.life_->destroyed = true;
  destroyQueue_.push_back(&obj);
  for (Transform* c : obj.transform_.children()) MarkDestroyed(*c->gameObject());
}

void World::Destroy(GameObject* obj, float delay) {
  if (!obj || obj->destroyed()) return;
  if (delay > 0) {
    delayedDestroys_.push_back({obj->Self(), time_ + delay});
    return;
  }
  MarkDestroyed(*obj);
}

void World::Destroy(Component* c) {
  if (!c || c->destroyed_) return;
  c->destroyed_ = true;
  componentDestroyQueue_.push_back(c);
}

void World::DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  if (obj->transform_.parent()) {
    Log::Warning("DontDestroyOnLoad only works on scene roots: " + obj->name());
    return;
  }
  std::vector<GameObject*> stack{obj};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->sceneId_ = kPersistentScene;
    for (Transform* c : o->transform_.children()) stack.push_back(c->gameObject());
  }
}

bool World::CreatedEarlier(const Component* a, const Component* b) {
  if (a->owner_ != b->owner_) return a->owner_->createOrder_ < b->owner_->createOrder_;
  return a->createOrder_ < b->createOrder_;
}

std::vector<Component*> World::ComponentsOf(const std::type_info& target, bool (*converts)(Component*),
                                            bool includeInactive) const {
  std::vector<Component*> found;
  for (const std::vector<Component*>* list : ClassesOf(target, converts))
    for (Component* c : *list)
      if (!c->destroyed_ && !c->owner_->destroyed() && (includeInactive || c->owner_->activeInHierarchy()))
        found.push_back(c);
  std::sort(found.begin(), found.end(), CreatedEarlier);
  return found;
}

Component* World::FirstComponentOf(const std::type_info& target, bool (*converts)(Component*)) const {
  Component* first = nullptr;
  for (const std::vector<Component*>* list : ClassesOf(target, converts))
    for (Component* c : *list)
      if (!c->destroyed_ && !c->owner_->destroyed() && (!first || CreatedEarlier(c, first)) &&
          c->owner_->activeInHierarchy())
        first = c;
  return first;
}

const std::vector<const std::vector<Component*>*>& World::ClassesOf(const std::type_info& target,
                                                                    bool (*converts)(Component*)) const {
  ClassesOfType& known = classesOf_[&target];
  if (known.version != classesVersion_) {
    known.version = classesVersion_;
    known.lists.clear();
    for (const auto& [cls, list] : byClass_)
      if (!list.empty() && casts_.Converts(*cls, target, list.front(), converts)) known.lists.push_back(&list);
  }
  return known.lists;
}

ObjectLife* World::LifeOf(const Component& c) { return c.owner_->life_; }

WorldService* World::ServiceOf(const std::type_info& cls) const {
  if (auto it = services_.find(&cls); it != services_.end()) return it->second.get();
  // A class can have more than one type_info object (one per shared library that uses it);
  // they compare equal by name.
  for (const auto& [key, service] : services_)
    if (*key == cls) return service.get();
  return nullptr;
}

GameObject* World::FindObjectByName(const std::string& name) const {
  for (auto& o : objects_)
    if (!o->destroyed() && o->activeInHierarchy() && o->name() == name) return o.get();
  return nullptr;
}

// ---------------------------------------------------------------- sweep and memory

void World::Sweep() {
  for (size_t i = 0; i < delayedDestroys_.size();) {
    if (delayedDestroys_[i].due <= time_ + 1e-9) {
      if (GameObject* o = delayedDestroys_[i].obj.Get()) MarkDestroyed(*o);
      delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }

  // Single components first. The queues are swapped with borrowed lists, so both keep their
  // memory for the next sweep.
  while (!componentDestroyQueue_.empty()) {
    auto queue = componentScratch_.Borrow();
    queue->swap(componentDestroyQueue_);
    for (Component* c : *queue) {
      StopRoutinesOf(*c);
      CancelTimedCalls(*c, nullptr);
      DisableComponent(*c);
      if (c->awoken_) c->OnDestroy();
      removedComponents_.push_back(c);
    }
    componentsDirty_ = true;
  }

  // Objects: hooks may destroy more, so loop until the queue stays empty.
  auto sweptList = objectScratch_.Borrow();
  std::vector<GameObject*>& swept = *sweptList;
  while (!destroyQueue_.empty()) {
    auto queue = objectScratch_.Borrow();
    queue->swap(destroyQueue_);
    for (GameObject* o : *queue) {
      StopRoutinesOf(*o);
      for (auto& c : o->components_) {
        c->destroyed_ = true;
        CancelTimedCalls(*c, nullptr);
      }
      for (auto& c : o->components_) DisableComponent(*c);
      for (auto& c : o->components_)
        if (c->awoken_) c->OnDestroy();
      swept.push_back(o);
    }
  }
  PruneRoutines();
  if (swept.empty() && !componentsDirty_ && !freePending_) return;

  for (GameObject* o : swept) {
    for (WorldService* s : serviceOrder_) s->OnObjectSwept(*o);
    o->life_->swept = true;
  }
  // Detach swept objects from surviving parents (whole swept subtrees stay intact).
  for (GameObject* o : swept) {
    Transform* p = o->transform_.parent();
    if (p && !p->gameObject()->life_->swept) o->transform_.DetachFromParent();
  }
  if (!swept.empty() || componentsDirty_) {
    for (GameObject* o : swept)
      for (auto& c : o->components_) removedComponents_.push_back(c.get());
    DropDestroyedComponents(removedComponents_);
    removedComponents_.clear();
    componentsDirty_ = false;
  }
  if (!swept.empty()) {
    auto it = std::stable_partition(objects_.begin(), objects_.end(),
                                    [](const std::unique_ptr<GameObject>& o) { return !o->life_->swept; });
    for (auto m = it; m != objects_.end(); ++m) graveyard_.push_back(std::move(*m));
    objects_.erase(it, objects_.end());
  }
  FreeUnreferenced(false, -1);
}

// Takes destroyed components out of the world's lists. Only the lists that can hold them are
// walked: objects come and go every frame (powder grains), mostly without per-frame hooks.
void World::DropDestroyedComponents(const std::vector<Component*>& removed) {
  const auto gone = [](Component* c) { return c->destroyed_; };
  bool unstarted = false, updating = false, lateUpdating = false;
  auto classes = classScratch_.Borrow();
  for (Component* c : removed) {
    unstarted |= !c->started_;
    updating |= !c->noUpdate_;
    lateUpdating |= !c->noLateUpdate_;
    const std::type_info* cls = &typeid(*c);
    if (std::find(classes->begin(), classes->end(), cls) == classes->end()) classes->push_back(cls);
  }
  components_.erase(std::remove_if(components_.begin(), components_.end(), gone), components_.end());
  auto drop = [&gone](std::vector<Component*>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), gone), list.end());
  };
  if (unstarted) drop(unstarted_);
  if (updating) drop(updaters_);
  if (lateUpdating) drop(lateUpdaters_);
  for (const std::type_info* cls : *classes) drop(byClass_[cls]);
}

// Frees swept objects that no handle reaches any more. With `force`, frees every swept object
// of `sceneId` whatever holds it: handles to it then read as empty.
void World::FreeUnreferenced(bool force, int sceneId) {
  freePending_ = false;
  bool again = true;
  while (again) {
    again = false;
    // A swept subtree is freed as a whole once none of its objects is held.
    auto held = [&](GameObject* o) {
      if (force && o->sceneId_ == sceneId) return false;
      return o->life_->handles > 0;
    };
    auto toFree = freeScratch_.Borrow();
    auto stack = transformScratch_.Borrow();
    for (auto& o : graveyard_) {
      if (!o) continue;
      Transform* root = &o->transform_;
      while (root->parent() && root->parent()->gameObject()->life_->swept) root = root->parent();
      bool anyHeld = false;
      stack->assign(1, root);
      while (!stack->empty() && !anyHeld) {
        Transform* t = stack->back();
        stack->pop_back();
        if (held(t->gameObject())) anyHeld = true;
        for (Transform* c : t->children()) stack->push_back(c);
      }
      if (!anyHeld) toFree->push_back(std::move(o));
    }
    if (toFree->empty()) break;
    graveyard_.erase(std::remove(graveyard_.begin(), graveyard_.end(), nullptr), graveyard_.end());
    // Unlink the hierarchy first so no destructor walks into freed memory.
    for (auto& o : *toFree) {
      o->transform_.parent_ = nullptr;
      o->transform_.children_.clear();
    }
    for (auto& o : *toFree) o.reset();
    again = freePending_;
    freePending_ = false;
  }
}

// ---------------------------------------------------------------- frame

void World::RunServices(FramePhase phase, float dt) {
  // Services are only ever added (and go with the world): those that exist when the phase
  // begins are its snapshot.
  const size_t count = serviceOrder_.size();
  for (size_t i = 0; i < count; ++i) serviceOrder_[i]->OnPhase(phase, dt);
}

void World::RunStarts() {
  // Only a component that has been enabled since the last pass can have become startable.
  if (!startsDue_) return;
  startsDue_ = false;
  auto list = componentScratch_.Borrow();
  list->assign(unstarted_.begin(), unstarted_.end());
  for (Component* c : *list) {
    if (c->destroyed_ || c->started_) continue;
    // Awoken, enabled and active means OnEnable has run: that flag is the cheap test.
    if (!c->enabledCalled_ || !c->awoken_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    c->Start();
    if (!c->destroyed_) ListUpdater(*c);
  }
  // Keep those not yet started, plus any attached during the pass.
  unstarted_.erase(std::remove_if(unstarted_.begin(), unstarted_.end(),
                                  [](const Component* c) { return c->started_ || c->destroyed_; }),
                   unstarted_.end());
}

void World::ListUpdater(Component& c) {
  // Components mostly start in attach order, so the place is nearly always the end.
  const auto earlier = [](const Component* a, const Component* b) { return a->createOrder_ < b->createOrder_; };
  for (std::vector<Component*>* list : {&updaters_, &lateUpdaters_})
    list->insert(std::upper_bound(list->begin(), list->end(), &c, earlier), &c);
}

void World::RunUpdates(bool late) {
  std::vector<Component*>& updaters = late ? lateUpdaters_ : updaters_;
  auto list = componentScratch_.Borrow();
  list->assign(updaters.begin(), updaters.end());
  bool idle = false;
  for (Component* c : *list) {
    if (!c->started_ || c->destroyed_ || !c->isActiveAndEnabled()) continue;
    if (late) {
      c->LateUpdate();
      idle |= c->noLateUpdate_;
    } else {
      c->Update();
      idle |= c->noUpdate_;
    }
  }
  // Drop those whose hook turned out to be the default. Components attached during the pass
  // were appended after the snapshot and stay.
  if (idle) {
    const auto noHook = [late](Component* c) { return late ? c->noLateUpdate_ : c->noUpdate_; };
    updaters.erase(std::remove_if(updaters.begin(), updaters.end(), noHook), updaters.end());
  }
}

void World::Step(float dt) {
  LogScope logScope(log_);
  ++frame_;
  clockHeld_ = std::any_of(serviceOrder_.begin(), serviceOrder_.end(),
                           [](const WorldService* s) { return s->HoldsGameClock(); });
  unscaledDeltaTime_ = dt;
  unscaledTime_ += dt;
  deltaTime_ = clockHeld_ ? 0.0f : dt * timeScale_;
  time_ += deltaTime_;
  if (!clockHeld_) {
    // Running average over about ten frames; equal to the step when steps are constant.
    // Held frames are no steps of the game and stay out of it.
    smoothDeltaTime_ = smoothStarted_ ? smoothDeltaTime_ + (deltaTime_ - smoothDeltaTime_) * 0.1f : deltaTime_;
    smoothStarted_ = true;
  }
  const bool gameRuns = !clockHeld_;

  RunServices(FramePhase::FrameBegin, deltaTime_);
  if (gameRuns) RunStarts();
  RunServices(FramePhase::Physics, deltaTime_);
  if (gameRuns) {
    RunUpdates(false);
    RunTimedCalls();
    RunRoutines(false);
  }
  RunServices(FramePhase::Tweens, deltaTime_);
  if (gameRuns) RunUpdates(true);
  RunServices(FramePhase::Draw, deltaTime_);
  if (gameRuns) RunRoutines(true);
  Sweep();
  if (pendingSceneLoad_ >= 0) {
    const int index = pendingSceneLoad_;
    pendingSceneLoad_ = -1;
    DoSceneLoad(index);
  }
}

// ---------------------------------------------------------------- timed calls

void World::AddTimedCall(Component& c, const std::string& name, float seconds, std::function<void()> fn) {
  ObjectLife* life = c.life();
  life->Retain();
  timedCalls_.push_back({&c, life, name, time_ + std::max(0.0f, seconds), std::move(fn)});
}

void World::CancelTimedCalls(const Component& c, const std::string_view* name) {
  // Cancelled entries are dropped (and their handles released) by the next pass.
  for (auto* list : {&timedCalls_, &runningCalls_})
    for (auto& t : *list)
      if (t.target == &c && (!name || t.name == *name)) t.target = nullptr;
}

bool World::HasTimedCall(const Component& c, const std::string& name) const {
  for (auto& t : timedCalls_)
    if (t.target == &c && t.name == name) return true;
  return false;
}

void World::RunTimedCalls() {
  // Due calls run in the order they were scheduled; calls scheduled meanwhile wait for the
  // next pass, and a call cancelled by an earlier one of this pass does not run.
  // Those that wait are kept in place, in order.
  size_t kept = 0;
  for (size_t i = 0; i < timedCalls_.size(); ++i) {
    TimedCall& t = timedCalls_[i];
    if (t.target && t.due <= time_ + 1e-9) {
      runningCalls_.push_back(std::move(t));
    } else if (t.target) {
      if (kept != i) timedCalls_[kept] = std::move(t);
      ++kept;
    } else {
      t.life->Release();
    }
  }
  timedCalls_.erase(timedCalls_.begin() + static_cast<std::ptrdiff_t>(kept), timedCalls_.end());
  for (size_t i = 0; i < runningCalls_.size(); ++i) {
    TimedCall& t = runningCalls_[i];
    if (t.target && t.life->object && !t.life->destroyed && !t.target->destroyed_) {
      auto fn = std::move(t.fn);
      fn();
    }
  }
  for (TimedCall& t : runningCalls_) t.life->Release();
  runningCalls_.clear();
}

// ---------------------------------------------------------------- routines

RoutineHandle World::AddRoutine(Component& c, Routine routine) {
  auto state = routine.Release();
  if (!state) return {};
  state->owner = &c;
  if (!c.gameObject()->activeInHierarchy() || c.destroyed_ || c.gameObject()->destroyed()) {
    state->Stop();  // an inactive object cannot run routines
    return RoutineHandle(state);
  }
  routines_.push_back(state);
  state->Step();
  return RoutineHandle(state);
}

// Finished and stopped routines may still sit in the list until the next routine pass; their
// owner may already be freed, so only live ones are looked at.
void World::StopRoutinesOf(const GameObject& obj) {
  for (auto& r : routines_)
    if (!r->done && !r->stopped && r->owner && r->owner->owner_ == &obj) r->Stop();
}

void World::StopRoutinesOf(const Component& c) {
  for (auto& r : routines_)
    if (!r->done && !r->stopped && r->owner == &c) r->Stop();
}

void World::PruneRoutines() {
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](const std::shared_ptr<RoutineState>& r) { return r->done || r->stopped; }),
                  routines_.end());
}

void World::RunRoutines(bool endOfFrame) {
  auto list = routineScratch_.Borrow();
  list->assign(routines_.begin(), routines_.end());
  for (auto& r : *list) {
    if (r->done || r->stopped) continue;
    bool wake = false;
    switch (r->wait) {
      case RoutineWait::Seconds:
        wake = !endOfFrame && r->waitFrame < frame_ && r->wakeTime <= time_ + 1e-9;
        break;
      case RoutineWait::NextFrame:
        wake = !endOfFrame && r->waitFrame < frame_;
        break;
      case RoutineWait::EndOfFrame:
        wake = endOfFrame;
        break;
      case RoutineWait::Routine:
        wake = !endOfFrame && (!r->awaited || r->awaited->done || r->awaited->stopped);
        break;
      case RoutineWait::None:
        break;
    }
    if (wake) r->Step();
  }
  PruneRoutines();
}

// ---------------------------------------------------------------- application lifecycle

void World::SendApplicationPause(bool paused) {
  LogScope logScope(log_);
  auto list = components_;
  for (Component* c : list)
    if (!c->destroyed_ && c->awoken_) c->OnApplicationPause(paused);
}

void World::SendApplicationQuit() {
  LogScope logScope(log_);
  auto list = components_;
  for (Component* c : list)
    if (!c->destroyed_ && c->awoken_) c->OnApplicationQuit();
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(const std::string& name, SceneBuilder builder) {
  for (auto& s : scenes_)
    if (s.name == name) {
      s.builder = std::move(builder);
      return;
    }
  scenes_.push_back({name, std::move(builder)});
}

bool World::HasScene(const std::string& name) const {
  return std::any_of(scenes_.begin(), scenes_.end(), [&](const SceneEntry& s) { return s.name == name; });
}

void World::LoadScene(const std::string& name) {
  LogScope logScope(log_);
  for (size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i].name == name) {
      pendingSceneLoad_ = static_cast<int>(i);
      return;
    }
  Log::Error("Unknown scene: " + name);
}

void World::LoadScene(int index) {
  LogScope logScope(log_);
  if (index < 0 || index >= static_cast<int>(scenes_.size())) {
    Log::Error("Unknown scene index: " + std::to_string(index));
    return;
  }
  pendingSceneLoad_ = index;
}

void World::LoadSceneImmediately(const std::string& name) {
  LogScope logScope(log_);
  for (size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i].name == name) {
      DoSceneLoad(static_cast<int>(i));
      return;
    }
  Log::Error("Unknown scene: " + name);
}

void World::DoSceneLoad(int index) {
  const int oldScene = activeSceneId_;
  for (auto& o : objects_)
    if (o->sceneId_ == oldScene && !o->transform_.parent()) MarkDestroyed(*o);
  Sweep();
  FreeUnreferenced(true, oldScene);
  // Timed calls and routines of the old scene are gone with their objects.
  activeSceneId_ = ++nextSceneId_;
  activeSceneIndex_ = index;
  activeSceneName_ = scenes_[static_cast<size_t>(index)].name;
  BeginBuild();
  scenes_[static_cast<size_t>(index)].builder(*this);
  EndBuild();
}

}  // namespace sundae
