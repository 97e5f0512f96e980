// Building and tearing down the Bullet objects of an entry, and keeping the entry list.
#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/physics/internal/PhysicsWorldImpl.h"
#include "platform/physics/internal/ShapeBuilder.h"

namespace sundae {

using physics_detail::Entry;
using physics_detail::Part;
using physics_detail::PartTransform;
using physics_detail::Pose;
using physics_detail::ToBt;

namespace {

constexpr float kFriction = 0.6f;

// Drag d loses about 1 − e^(−d·t) of the speed over t seconds; Bullet's damping is the
// fraction lost per second.
float DampingOf(float drag) { return std::clamp(1.0f - std::exp(-std::max(drag, 0.0f)), 0.0f, 1.0f); }

bool ScaleChanged(const Vec3& a, const Vec3& b) {
  const Vec3 d = glm::abs(a - b);
  return d.x > 1e-6f * std::max(1.0f, std::abs(b.x)) || d.y > 1e-6f * std::max(1.0f, std::abs(b.y)) ||
         d.z > 1e-6f * std::max(1.0f, std::abs(b.z));
}

// A body that asks for it sweeps its motion each step, so that it does not pass through thin
// colliders when it moves further than its own size in one step.
void SetUpContinuousCollision(btRigidBody& body) {
  btVector3 lo, hi;
  body.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
  const btVector3 extent = hi - lo;
  const float smallest = std::min({extent.x(), extent.y(), extent.z()});
  if (smallest <= 0) return;
  body.setCcdMotionThreshold(0.5f * smallest);
  body.setCcdSweptSphereRadius(0.4f * smallest);
}

// Each part's shape as the collider is now, at the object's scale.
void ShapeParts(Entry& e) {
  for (auto& p : e.parts) {
    p->trigger = p->collider->isTrigger();
    p->scaledCenter = p->collider->center() * e.scale;
    p->local = p->collider->LocalShape();
    physics_detail::MakeShape(p->shape, p->local, e.scale);
  }
}

// A light body is simulated by the light bodies' own pass when it is one sphere; otherwise in
// full, with a warning.
bool BuildsLight(const Entry& e) {
  if (!e.rigidbody || !e.rigidbody->isLight()) return false;
  if (e.parts.size() == 1 && e.parts[0]->shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) return true;
  if (!e.parts.empty())
    Log::Warning("The light body of " + e.object->name() +
                 " is simulated in full: a light body needs exactly one collider on its object, a sphere");
  return false;
}

// The shape of a body from its solid parts (listed in bodyParts): none, the one collider's
// own when it sits at the body's origin, or a compound of them.
btCollisionShape* BodyShape(Entry& e) {
  for (auto& p : e.parts)
    if (!p->trigger) e.bodyParts.push_back(p.get());
  if (e.bodyParts.empty()) {
    e.emptyShape = std::make_unique<btEmptyShape>();
    return e.emptyShape.get();
  }
  if (e.bodyParts.size() == 1 && e.bodyParts[0]->scaledCenter == Vec3(0)) return e.bodyParts[0]->shape.get();
  e.compound = std::make_unique<btCompoundShape>(e.bodyParts.size() > 4);
  for (Part* p : e.bodyParts)
    e.compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(p->scaledCenter)), p->shape.get());
  return e.compound.get();
}

}  // namespace

PhysicsWorld::Impl::~Impl() {
  for (auto& e : entries)
    if (e) {
      Teardown(*e);
      if (e->rigidbody) e->rigidbody->link_ = nullptr;
      e->object->transform().SetWatcher(nullptr);
    }
}

Entry& PhysicsWorld::Impl::EntryFor(GameObject& obj) {
  if (Entry* e = Find(obj)) {
    if (!e->dormant) return *e;
    // Back as a new entry would be: last in join order, a body group of its own.
    e->dormant = false;
    e->seq = nextSeq++;
    entries.push_back(std::move(entries[e->slot]));
    ++holes;
    e->slot = entries.size() - 1;
    e->dirty = true;
    e->moved = false;
    e->movedFrame = 0;
    e->preStepVelocity = Vec3(0);
    obj.transform().SetWatcher(e);
    e->Touch();
    return *e;
  }
  auto e = std::make_unique<Entry>();
  e->object = &obj;
  e->seq = nextSeq++;
  e->slot = entries.size();
  e->touchedList = &touched;
  Entry& ref = *e;
  entries.push_back(std::move(e));
  byObject.emplace(&obj, &ref);
  obj.transform().SetWatcher(&ref);
  ref.Touch();
  return ref;
}

Entry* PhysicsWorld::Impl::Find(const GameObject& obj) const {
  auto it = byObject.find(&obj);
  return it == byObject.end() ? nullptr : it->second;
}

std::unique_ptr<Part> PhysicsWorld::Impl::PartFor(Entry& e, Collider& c) {
  for (auto it = e.spareParts.begin(); it != e.spareParts.end(); ++it)
    if ((*it)->collider == &c) {
      std::unique_ptr<Part> part = std::move(*it);
      e.spareParts.erase(it);
      return part;
    }
  auto part = std::make_unique<Part>();
  part->collider = &c;
  return part;
}

void PhysicsWorld::Impl::MarkDirty(Entry& e) {
  if (e.dormant) return;  // built afresh when it comes back
  e.dirty = true;
  e.Touch();
  structureDirty = true;
}

void PhysicsWorld::Impl::MarkDescendantsDirty(GameObject& obj) {
  std::vector<Transform*>& stack = descendants;
  stack.assign(obj.transform().children().begin(), obj.transform().children().end());
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    if (Entry* e = Find(*t->gameObject())) MarkDirty(*e);
    for (Transform* c : t->children()) stack.push_back(c);
  }
}

void PhysicsWorld::Impl::DropIfEmpty(Entry& e) {
  if (!e.parts.empty() || e.rigidbody) return;
  Teardown(e);
  Unlist(e);
  e.object->transform().SetWatcher(nullptr);
  e.dirty = false;
  e.dormant = true;
  if (e.object->destroyed()) Drop(e);
}

void PhysicsWorld::Impl::Drop(Entry& e) {
  byObject.erase(e.object);
  const size_t slot = e.slot;
  entries[slot].reset();
  ++holes;
}

void PhysicsWorld::Impl::Unlist(Entry& e) {
  auto drop = [&e](std::vector<Entry*>& list) { list.erase(std::remove(list.begin(), list.end(), &e), list.end()); };
  if (e.touched) drop(touched);
  if (e.moving) drop(moving);
  if (e.forced) drop(forced);
  e.touched = e.moving = e.forced = false;
}

void PhysicsWorld::Impl::ListDynamic(Entry& e) {
  e.dynamicSlot = static_cast<int>(dynamics.size());
  dynamics.push_back(&e);
}

void PhysicsWorld::Impl::UnlistDynamic(Entry& e) {
  if (e.dynamicSlot < 0) return;
  Entry* last = dynamics.back();
  dynamics[static_cast<size_t>(e.dynamicSlot)] = last;
  last->dynamicSlot = e.dynamicSlot;
  dynamics.pop_back();
  e.dynamicSlot = -1;
}

void PhysicsWorld::Impl::ListMoving(Entry& e) {
  e.movedFrame = frame;
  if (e.moving) return;
  e.moving = true;
  moving.push_back(&e);
}

void PhysicsWorld::Impl::Compact() {
  if (holes == 0) return;
  entries.erase(std::remove(entries.begin(), entries.end(), nullptr), entries.end());
  for (size_t i = 0; i < entries.size(); ++i) entries[i]->slot = i;
  holes = 0;
}

void PhysicsWorld::Impl::Teardown(Entry& e) {
  if (!e.built) return;
  if (e.light) {
    if (e.rigidbody && e.rigidbody->isKinematic_ == e.kinematic)
      e.rigidbody->velocity_ = physics_detail::FromBt(e.light->velocity);
    scene.lights().Remove(*e.light);
    e.light = nullptr;
  }
  if (e.body) {
    // Keep the velocity for the next build, unless a kind change already took it over.
    if (e.rigidbody && e.rigidbody->isKinematic_ == e.kinematic) {
      e.rigidbody->velocity_ = physics_detail::FromBt(e.body->getLinearVelocity());
      e.rigidbody->angularVelocity_ = physics_detail::FromBt(e.body->getAngularVelocity());
    }
    tracker.Forget(e.body.get());
    UnlistDynamic(e);
    if (e.bodyInWorld) scene.Remove(*e.body);
    e.bodyInWorld = false;
    e.body.reset();
  }
  for (auto& p : e.parts)
    if (p->standalone) {
      tracker.Forget(p->standalone.get());
      scene.Remove(*p->standalone);
      p->standalone.reset();
    }
  e.compound.reset();
  e.emptyShape.reset();
  e.motion.reset();
  e.bodyParts.clear();
  // The parts keep their shapes: nothing refers to them now, and the next build resizes a
  // sphere's in place instead of making another.
  if (e.rigidbody) e.rigidbody->link_ = nullptr;
  e.link = {};
  e.built = false;
}

// A build in steps: what the object is now, the colliders' shapes, then either a light body
// or a Bullet body with the colliders that are not part of it standing on their own.
void PhysicsWorld::Impl::Build(Entry& e) {
  Teardown(e);
  e.dirty = false;
  if (e.Absent()) return;
  TakeObjectState(e);
  ShapeParts(e);
  if (BuildsLight(e)) {
    BuildLight(e);
    return;
  }
  if (e.rigidbody) BuildBody(e, *e.rigidbody);
  BuildStandaloneParts(e);
  e.built = true;
}

void PhysicsWorld::Impl::TakeObjectState(Entry& e) {
  GameObject& obj = *e.object;
  const Transform& t = obj.transform();
  e.layer = obj.layer();
  e.parent = t.parent();
  e.scale = t.lossyScale();
  e.pose = {t.position(), t.rotation()};
  e.kinematicFrom = e.kinematicTo = e.pose;
  Rigidbody* rb = e.rigidbody;
  e.dynamic = rb && !rb->isKinematic();
  e.kinematic = rb && rb->isKinematic();
  e.bodyGroup = 0;
  if (rb) {
    e.bodyGroup = e.seq;
  } else {
    // A collider below a body rides on it.
    for (Transform* up = t.parent(); up && e.bodyGroup == 0; up = up->parent())
      if (Entry* owner = Find(*up->gameObject()); owner && owner->rigidbody) e.bodyGroup = owner->seq;
  }
  e.bodied = e.bodyGroup != 0;
}

void PhysicsWorld::Impl::BuildBody(Entry& e, Rigidbody& rb) {
  btCollisionShape* shape = BodyShape(e);
  const float mass = e.dynamic ? std::max(rb.mass(), 1e-4f) : 0.0f;
  btVector3 inertia(0, 0, 0);
  if (e.dynamic && !e.bodyParts.empty()) shape->calculateLocalInertia(mass, inertia);
  if (e.kinematic) {
    e.motion = std::make_unique<physics_detail::KinematicMotionState>();
    e.motion->target = e.pose.ToBt();
  }
  btRigidBody::btRigidBodyConstructionInfo info(mass, e.motion.get(), shape, inertia);
  info.m_startWorldTransform = e.pose.ToBt();
  info.m_linearDamping = DampingOf(rb.drag());
  info.m_angularDamping = DampingOf(rb.angularDrag());
  info.m_friction = kFriction;
  e.body = std::make_unique<btRigidBody>(info);
  btRigidBody& body = *e.body;
  SetUpBody(body, e, rb);
  // A kinematic body without solid colliders meets nothing itself (its triggers are colliders
  // of their own): it stays out of Bullet's world, whose passes would look at it every step
  // for nothing, and its velocity is taken as Bullet takes it (PrepareSubStep).
  e.bodyInWorld = !(e.kinematic && e.bodyParts.empty());
  if (e.bodyInWorld) {
    scene.AddBody(body);
    scene.WakeAround(body);
  }
  if (e.dynamic) ListDynamic(e);
  if (e.kinematic) ListMoving(e);  // it rests after a frame of standing still
  if (e.dynamic && !rb.useGravity()) body.setGravity(btVector3(0, 0, 0));
  e.link = {&body, nullptr, &e};
  rb.link_ = &e.link;
}

// The body's flags and its motion as the Rigidbody component says.
void PhysicsWorld::Impl::SetUpBody(btRigidBody& body, Entry& e, Rigidbody& rb) {
  body.setUserPointer(&e);
  body.setUserIndex(-1);
  body.setFlags(body.getFlags() &
                ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);  // no spin precession: cheaper, as game engines do
  if (e.kinematic) {
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.forceActivationState(DISABLE_DEACTIVATION);
    return;
  }
  if (!rb.useGravity()) body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  if (rb.freezeRotation()) body.setAngularFactor(0);
  body.setLinearVelocity(ToBt(rb.velocity_ + rb.pendingVelocityChange_));
  body.setAngularVelocity(rb.freezeRotation() ? btVector3(0, 0, 0) : ToBt(rb.angularVelocity_));
  rb.pendingVelocityChange_ = Vec3(0);
  if (rb.continuousCollision()) SetUpContinuousCollision(body);
}

// Every part that is not in a body's shape: a trigger, or a collider without a body of its own.
void PhysicsWorld::Impl::BuildStandaloneParts(Entry& e) {
  for (size_t i = 0; i < e.parts.size(); ++i) {
    Part& p = *e.parts[i];
    if (e.rigidbody && !p.trigger) continue;  // in the body's shape
    auto co = std::make_unique<btCollisionObject>();
    co->setCollisionShape(p.shape.get());
    co->setWorldTransform(PartTransform(e.pose, p));
    co->setInterpolationWorldTransform(co->getWorldTransform());
    co->setUserPointer(&e);
    co->setUserIndex(static_cast<int>(i));
    co->setFriction(kFriction);
    int flags = co->getCollisionFlags();
    if (p.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (e.bodied || e.moved) {
      // Moves with a body (or is moved by game code): active, so its bounds follow and it
      // wakes what it pushes.
      co->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
      co->forceActivationState(DISABLE_DEACTIVATION);
    } else {
      co->setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
      co->forceActivationState(ISLAND_SLEEPING);
    }
    scene.AddObject(*co);
    // Resting bodies it now touches must notice it (Bullet only tests pairs with an awake side).
    scene.WakeAround(*co, true, !co->isActive());
    p.standalone = std::move(co);
  }
}

void PhysicsWorld::Impl::BuildLight(Entry& e) {
  Rigidbody& rb = *e.rigidbody;
  Part& sphere = *e.parts[0];
  sphere.trigger = sphere.collider->isTrigger();
  const float radius = static_cast<const btSphereShape&>(*sphere.shape).getRadius();
  physics_detail::LightBody& light = scene.lights().Add(e, sphere, radius, ToBt(LightCentre(e, e.pose)));
  light.kinematic = e.kinematic;
  light.gravity = rb.useGravity();
  light.inverseMass = 1.0f / std::max(rb.mass(), 1e-4f);
  light.linearDamping = DampingOf(rb.drag());
  if (e.dynamic) light.velocity = ToBt(rb.velocity_ + rb.pendingVelocityChange_);
  rb.pendingVelocityChange_ = Vec3(0);
  e.light = &light;
  e.link = {nullptr, &light, &e};
  rb.link_ = &e.link;
  if (e.kinematic) ListMoving(e);
  e.built = true;
}

bool PhysicsWorld::Impl::Rescale(Entry& e, const Vec3& scale) {
  if (e.light) return false;  // its radius is taken when it is built
  // A body with solid parts has mass, inertia and maybe a compound made from them: rebuild it.
  if (e.body && !e.bodyParts.empty()) return false;
  e.scale = scale;
  for (auto& p : e.parts) {
    btVector3 oldLo(0, 0, 0), oldHi(0, 0, 0);
    if (p->standalone) p->standalone->getCollisionShape()->getAabb(p->standalone->getWorldTransform(), oldLo, oldHi);
    p->scaledCenter = p->collider->center() * scale;
    if (!p->shape || !physics_detail::RescaleShape(*p->shape, p->local, scale)) {
      auto shape = physics_detail::BuildShape(p->local, scale);
      if (p->standalone) p->standalone->setCollisionShape(shape.get());
      p->shape = std::move(shape);
    }
    if (p->standalone) {
      const bool shrank = scene.Resized(*p->standalone, PartTransform(e.pose, *p), oldLo, oldHi);
      // Contact points found with the old size go: a solid's would push with the old size, and
      // a shrunk shape's would linger where it no longer reaches. A trigger that only grew
      // keeps its pairs' points (the next step finds the new ones beside them).
      if (shrank || !p->trigger) resized.push_back(p->standalone.get());
      // A solid wakes what it may push now; a resting trigger wakes resting kinematic bodies,
      // so that their pairs with it are looked at (an active one's pairs are anyway).
      if (!p->trigger || !p->standalone->isActive())
        scene.WakeAround(*p->standalone, !p->trigger, !p->standalone->isActive());
    }
  }
  return true;
}

void PhysicsWorld::Impl::ApplyStructure() {
  structureDirty = false;
  resized.clear();
  // Only what changed (its transform, its object's layer, its colliders or body), in join order.
  std::sort(touched.begin(), touched.end(), [](const Entry* a, const Entry* b) { return a->slot < b->slot; });
  for (size_t i = 0; i < touched.size(); ++i) {
    Entry* e = touched[i];
    if (e->Absent()) {
      Teardown(*e);
      continue;
    }
    if (!e->dirty && e->built) {
      const Transform& t = e->object->transform();
      // NOLINTNEXTLINE(bugprone-branch-clone): a scale that cannot be resized in place rebuilds too
      if (t.parent() != e->parent || e->object->layer() != e->layer) {
        e->dirty = true;
      } else if (const Vec3 scale = t.lossyScale(); ScaleChanged(scale, e->scale) && !Rescale(*e, scale)) {
        e->dirty = true;
      }
    }
    if (e->dirty || !e->built) Build(*e);
  }
  // Their pairs are looked at afresh: they last only if still touching. (A pair is kept
  // without being looked at only while both its sides rest, so this matters for resting ones.)
  for (const btCollisionObject* co : resized)
    if (!co->isActive()) tracker.Forget(co);
  scene.ForgetContacts(resized);
}

}  // namespace sundae
