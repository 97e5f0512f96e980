/*
 * Keeps one entry per object taking part, holding its collider parts and at most one rigid body,
 * and steps the simulation from these entries. Joins, changes and leaves mark entries dirty, and
 * the rebuild waits for the next physics phase, sub-step or ray query. OnPhase applies the
 * structure, reads poses, runs the sub-steps with their contact handlers, and moves the emitters
 * last. Handlers can call back into the joining and leaving methods, so the passes allow for lists
 * that change under them.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/physics/ParticleEmitter.h"
#include "platform/physics/internal/PhysicsWorldImpl.h"

namespace sundae {

using physics_detail::Entry;
using physics_detail::FromBt;
using physics_detail::Part;
using physics_detail::ToBt;

namespace {
// How far, in world units, a particle's cast starts behind its segment.
constexpr float kParticleBackStep = 1e-3f;
}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<Impl>()) {}

// Defined here because the header only declares Impl, and unique_ptr needs the full type to delete
// it.
PhysicsWorld::~PhysicsWorld() = default;

// ---------------------------------------------------------------- settings

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
  if (!physics_detail::LayerMatrix::Valid(layerA) || !physics_detail::LayerMatrix::Valid(layerB)) {
    Log::Error("Physics layers are 0 to 31; cannot set the collision of layers " + std::to_string(layerA) + " and " +
               std::to_string(layerB));
    return;
  }
  // Setting a pair to what it already is must stay cheap, as a real change marks every entry for a
  // rebuild.
  if (impl_->layers.Collide(layerA, layerB) == collide) return;
  impl_->layers.Set(layerA, layerB, collide);
  // Pairs already found were filtered with the old matrix: rebuild so they are found afresh.
  for (auto& e : impl_->entries)
    if (e) impl_->MarkDirty(*e);
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const { return impl_->layers.Collide(layerA, layerB); }

Vec3 PhysicsWorld::gravity() const { return FromBt(impl_->scene.world().getGravity()); }

void PhysicsWorld::SetGravity(const Vec3& g) {
  impl_->scene.world().setGravity(ToBt(g));
  for (auto& e : impl_->entries)
    if (e && e->body && e->dynamic) e->body->activate(true);
  impl_->scene.lights().WakeAll();
}

void PhysicsWorld::SetMaxSubStep(float seconds) {
  // Written as a negation so that NaN is refused too. The old value stays in force.
  if (!(seconds > 0)) {
    Log::Error("The physics sub-step must be longer than zero");
    return;
  }
  maxSubStep_ = seconds;
}

// At least one, so the clamp in OnPhase has a valid range and the frame time is never divided by
// zero.
void PhysicsWorld::SetMaxSubSteps(int count) { maxSubSteps_ = std::max(1, count); }

// ---------------------------------------------------------------- figures

size_t PhysicsWorld::colliderCount() const { return impl_->byId.size(); }

size_t PhysicsWorld::bodyCount() const {
  size_t n = 0;
  for (auto& e : impl_->entries)
    if (e && e->rigidbody) ++n;
  return n;
}

size_t PhysicsWorld::touchingPairCount() const {
  return impl_->tracker.pairCount() + impl_->scene.lights().contactCount();
}

// Kinematic bodies are left out, unlike in bodyCount, which counts every joined rigid body.
size_t PhysicsWorld::awakeBodyCount() const {
  size_t n = impl_->scene.lights().awakeCount();
  for (auto& e : impl_->entries)
    if (e && e->dynamic && e->body && e->body->isActive()) ++n;
  return n;
}

// ---------------------------------------------------------------- joining and leaving

void PhysicsWorld::Join(Collider& c) {
  Entry& e = impl_->EntryFor(*c.gameObject());
  std::unique_ptr<Part> part = impl_->PartFor(e, c);
  // Each join draws a fresh, higher id, so a collider that was switched off and on again counts as
  // a newcomer.
  part->id = impl_->nextId++;
  part->entry = &e;
  // byId holds a bare pointer while the entry owns the part, so the id must be removed before the
  // part goes away.
  impl_->byId.Add(part->id, part.get());
  e.parts.push_back(std::move(part));
  impl_->MarkDirty(e);
}

void PhysicsWorld::Leave(Collider& c) {
  Entry* e = impl_->Find(*c.gameObject());
  if (!e) return;
  auto it = std::find_if(e->parts.begin(), e->parts.end(), [&](const auto& p) { return p->collider == &c; });
  if (it == e->parts.end()) return;
  // Out of the simulation at once (the indices of the other parts change); rebuilt later.
  impl_->Teardown(*e);
  impl_->byId.Remove((*it)->id);
  // Kept for the collider's return (a pooled grain is switched off and on again and again).
  std::unique_ptr<Part> part = std::move(*it);
  // The part was moved out first, as erase destroys the slot and makes the iterator invalid.
  e->parts.erase(it);
  part->lightContacts.clear();
  e->spareParts.push_back(std::move(part));
  impl_->MarkDirty(*e);
  // Comes last, because the entry may be gone afterwards.
  impl_->DropIfEmpty(*e);
}

void PhysicsWorld::Changed(Collider& c) {
  if (Entry* e = impl_->Find(*c.gameObject())) impl_->MarkDirty(*e);
}

void PhysicsWorld::Join(Rigidbody& r) {
  Entry& e = impl_->EntryFor(*r.gameObject());
  // A second body returns before joined_ is set, so its later Changed and Leave calls do nothing
  // to the first one.
  if (e.rigidbody && e.rigidbody != &r) {
    Log::Warning("Object " + r.gameObject()->name() + " has more than one rigid body; only the first one moves it");
    return;
  }
  impl_->Teardown(e);
  e.rigidbody = &r;
  r.joined_ = true;
  impl_->MarkDirty(e);
  // Colliders on child objects may ride on this body, so they have to be rebuilt along with it.
  impl_->MarkDescendantsDirty(*r.gameObject());
}

void PhysicsWorld::Leave(Rigidbody& r) {
  if (!r.joined_) return;
  r.joined_ = false;
  Entry* e = impl_->Find(*r.gameObject());
  if (!e || e->rigidbody != &r) return;
  impl_->Teardown(*e);  // keeps the body's velocity in the component
  e->rigidbody = nullptr;
  r.link_ = nullptr;
  impl_->MarkDirty(*e);
  impl_->MarkDescendantsDirty(*r.gameObject());
  impl_->DropIfEmpty(*e);
}

void PhysicsWorld::Changed(Rigidbody& r) {
  // A spare rigid body on the same object doesn't own the entry, so its settings cause no rebuild.
  if (Entry* e = impl_->Find(*r.gameObject()); e && e->rigidbody == &r) impl_->MarkDirty(*e);
}

void PhysicsWorld::Forced(Rigidbody& r) {
  if (Entry* e = impl_->Find(*r.gameObject()); e && e->rigidbody == &r) impl_->Forced(*e);
}

void PhysicsWorld::Join(ParticleEmitter& e) {
  // Joining twice must not list an emitter twice, or it would be simulated twice a frame.
  if (std::find(impl_->emitters.begin(), impl_->emitters.end(), &e) == impl_->emitters.end())
    impl_->emitters.push_back(&e);
}

void PhysicsWorld::Leave(ParticleEmitter& e) {
  impl_->emitters.erase(std::remove(impl_->emitters.begin(), impl_->emitters.end(), &e), impl_->emitters.end());
}

void PhysicsWorld::OnObjectSwept(GameObject& obj) {
  // Normally everything left through OnDisable already; this covers the world shutting down.
  if (Entry* e = impl_->Find(obj)) {
    impl_->Teardown(*e);
    // Ids go before the parts they point to are destroyed.
    for (auto& p : e->parts) impl_->byId.Remove(p->id);
    e->parts.clear();
    if (e->rigidbody) {
      e->rigidbody->link_ = nullptr;
      // With the flag cleared, a later Leave of this component returns at once.
      e->rigidbody->joined_ = false;
      e->rigidbody = nullptr;
    }
    impl_->Unlist(*e);
    e->object->transform().SetWatcher(nullptr);
    impl_->Drop(*e);
  }
  auto& em = impl_->emitters;
  em.erase(std::remove_if(em.begin(), em.end(), [&](ParticleEmitter* p) { return p->gameObject() == &obj; }), em.end());
}

// ---------------------------------------------------------------- queries

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                uint32_t layerMask, bool hitTriggers) {
  // The direction needn't have unit length: with (0, 0, 2) and a distance of 10 the scale is 5, so
  // the ray ends 10 units away. An infinite distance is refused because it gives no finite end
  // point.
  const float length = glm::length(direction);
  if (!(length > 0) || !(maxDistance > 0) || !std::isfinite(maxDistance)) return std::nullopt;
  return Linecast(origin, origin + direction * (maxDistance / length), layerMask, hitTriggers);
}

std::optional<RaycastHit> PhysicsWorld::Linecast(const Vec3& from, const Vec3& to, uint32_t layerMask,
                                                 bool hitTriggers) {
  // Colliders changed since the last step are brought up to date first, so the ray doesn't meet
  // the old set.
  impl_->ApplyStructureIfDirty();
  const physics_detail::RayHitPart hit = impl_->scene.Cast(from, to, layerMask, hitTriggers, nullptr);
  if (!hit.part) return std::nullopt;
  RaycastHit out;
  out.collider = hit.part->collider->Self<Collider>();
  out.gameObject = hit.part->entry->object->Self();
  out.point = hit.point;
  out.normal = hit.normal;
  out.distance = glm::length(hit.point - from);
  return out;
}

// Entry i of `hits` answers segment i, so `to` must be at least as long as `from`.
void PhysicsWorld::ParticleCasts(const std::vector<Vec3>& from, const std::vector<Vec3>& to, uint32_t layerMask,
                                 const GameObject* skip, std::vector<GameObject*>& hits) {
  // Each step's segment starts where the last one ended; starting a hair earlier keeps a
  // segment that ended exactly on a surface from slipping in unseen on the next step.
  std::vector<Vec3>& starts = impl_->castStarts;
  starts.resize(from.size());
  for (size_t i = 0; i < from.size(); ++i) {
    const Vec3 d = to[i] - from[i];
    const float len = glm::length(d);
    // A segment from z = 0 to z = 0.1 is cast from z = -0.001. A particle that didn't move has no
    // direction, and its zero length must not be divided by.
    starts[i] = len > 0 ? from[i] - d * (kParticleBackStep / len) : to[i];
  }
  std::vector<Part*>& parts = impl_->castHits;
  impl_->scene.CastMany(starts, to, layerMask, skip, parts);
  hits.resize(parts.size());
  for (size_t i = 0; i < parts.size(); ++i) hits[i] = parts[i] ? parts[i]->entry->object : nullptr;
}

// ---------------------------------------------------------------- the frame

void PhysicsWorld::OnPhase(FramePhase phase, float dt) {
  if (phase != FramePhase::Physics) return;
  Impl& m = *impl_;
  m.Compact();
  // Runs even when dt is 0, so changes take effect in a frame without time.
  m.ApplyStructure();
  if (dt > 0) {
    m.ReadPoses();
    // With the default limits, 0.05 s gives 3 steps, and 0.2 s would need 12 but gets 5 of 0.04 s.
    // The small subtraction keeps a rounding error just above a whole number from costing an extra
    // step.
    const int steps = std::clamp(static_cast<int>(std::ceil(dt / maxSubStep_ - 1e-4f)), 1, maxSubSteps_);
    const float h = dt / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
      // The fraction of the frame done after this sub-step: 1/3, 2/3, then 1 for three steps.
      m.PrepareSubStep(static_cast<float>(i + 1) / static_cast<float>(steps), h);
      // A sub-step limit of 0 makes Bullet advance by exactly h in one step, without its own
      // fixed-step splitting.
      m.scene.world().stepSimulation(h, 0, h);
      m.scene.StepLights(h, m.lightEvents);
      // Before the contacts are delivered, so handlers see transforms that match the touch.
      m.WriteBack();
      m.touches.clear();
      m.scene.CollectTouches(m.touches);
      m.tracker.Update(m.touches, m.events, &physics_detail::BulletScene::Resting);
      // Joined in before delivery, so contacts of light bodies go out in the same pass as the
      // others.
      m.MergeLightEvents();
      m.DeliverContacts();
      // Contact handlers may have switched colliders or bodies on or off.
      if (i + 1 < steps) m.ApplyStructureIfDirty();
    }
    // Outside the loop, so a force lasts for the whole frame and not just its first sub-step.
    m.ClearForces();
    m.RestStill();
  }
  // Emitters simulate over a snapshot: a handler may switch one off.
  m.emitterPass.assign(m.emitters.begin(), m.emitters.end());
  // The live list is searched again before each call. An emitter that left during the pass is only
  // compared by address, never called, and one that joined waits for the next frame.
  for (ParticleEmitter* e : m.emitterPass)
    if (std::find(m.emitters.begin(), m.emitters.end(), e) != m.emitters.end()) e->Simulate(dt, *this);
}

}  // namespace sundae
