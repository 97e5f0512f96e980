// Moving poses between the transforms and the simulation in the Physics phase: reading them
// before the sub-steps, driving kinematic bodies within them, writing dynamic ones back.
#include <algorithm>

#include "platform/physics/internal/PhysicsWorldImpl.h"

namespace sundae {

using physics_detail::Entry;
using physics_detail::FromBt;
using physics_detail::Part;
using physics_detail::PartTransform;
using physics_detail::Pose;
using physics_detail::ToBt;

namespace {

Pose Interpolate(const Pose& a, const Pose& b, float t) {
  if (t >= 1.0f) return b;
  return {a.position + (b.position - a.position) * t, glm::slerp(a.rotation, b.rotation, t)};
}

// Places the standalone parts (triggers, riders) of an entry at the entry's pose.
void PlaceParts(physics_detail::BulletScene& scene, Entry& e, bool wakeNeighbours) {
  for (auto& p : e.parts)
    if (p->standalone) {
      scene.Place(*p->standalone, PartTransform(e.pose, *p));
      if (wakeNeighbours && !p->trigger) scene.WakeAround(*p->standalone);
    }
}

// Bullet's saveKinematicState for a body kept out of its world: the velocity of its motion over
// the step of `h` seconds. A body that only moved, its turn unchanged (the carried pieces' mostly
// is), has no angular velocity, and the rotation maths are skipped.
void SaveKinematicMotion(btRigidBody& body, btScalar h) {
  if (h == 0) return;
  btTransform now = body.getWorldTransform();
  if (btMotionState* m = body.getMotionState()) m->getWorldTransform(now);
  if (!(now.getBasis() == body.getInterpolationWorldTransform().getBasis())) {
    body.saveKinematicState(h);
    return;
  }
  const btVector3 velocity = (now.getOrigin() - body.getInterpolationWorldTransform().getOrigin()) / h;
  const btVector3 still(0, 0, 0);
  body.setWorldTransform(now);
  body.setLinearVelocity(velocity);
  body.setAngularVelocity(still);
  body.setInterpolationLinearVelocity(velocity);
  body.setInterpolationAngularVelocity(still);
  body.setInterpolationWorldTransform(now);
}

}  // namespace

void PhysicsWorld::Impl::ReadPoses() {
  ++frame;
  // Only the entries whose transforms changed (ApplyStructure put them in join order).
  for (Entry* e : touched) {
    e->touched = false;
    if (!e->built || e->Absent()) continue;
    const Transform& t = e->object->transform();
    const Pose now{t.position(), t.rotation()};
    if (e->kinematic) {
      if (now.NearlyEquals(e->pose)) continue;
      e->kinematicFrom = e->pose;
      e->kinematicTo = now;
      e->pose = now;
      ListMoving(*e);
      if (e->body && !e->body->isActive()) e->body->forceActivationState(DISABLE_DEACTIVATION);
      PlaceParts(scene, *e, false);
    } else if (e->light) {
      if (now.NearlyEquals(e->pose)) continue;
      // Game code moved it: it goes on from there, keeping its velocity.
      e->pose = now;
      e->light->position = ToBt(LightCentre(*e, now));
      scene.lights().Wake(*e->light);
    } else if (e->dynamic) {
      if (now.NearlyEquals(e->pose)) continue;
      // Game code moved the body: teleport it, keeping its velocity.
      e->pose = now;
      scene.Place(*e->body, now.ToBt());
      e->body->activate(true);
      PlaceParts(scene, *e, false);
    } else {
      if (now.NearlyEquals(e->pose)) continue;
      e->pose = now;
      if (!e->bodied && !e->moved) {
        // A resting collider that game code moves: from now on it is active, so dynamic bodies
        // it touches wake up.
        e->moved = true;
        for (auto& p : e->parts) {
          p->standalone->setCollisionFlags((p->standalone->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                           btCollisionObject::CF_KINEMATIC_OBJECT);
          p->standalone->forceActivationState(DISABLE_DEACTIVATION);
        }
      }
      PlaceParts(scene, *e, !e->bodied);
    }
  }
  touched.clear();
}

void PhysicsWorld::Impl::RestStill() {
  // A kinematic body that did not move in this frame stood still in its steps, so its velocity
  // is zero: it rests, and Bullet passes it by until it moves again (or a collider is added or
  // resized beside it: WakeAround).
  for (size_t i = 0; i < moving.size();) {
    Entry* e = moving[i];
    if (e->movedFrame == frame && e->built && e->kinematic) {
      ++i;
      continue;
    }
    e->kinematicFrom = e->kinematicTo = e->pose;
    if (e->built && e->body && e->kinematic) e->body->forceActivationState(ISLAND_SLEEPING);
    e->moving = false;
    moving[i] = moving.back();
    moving.pop_back();
  }
}

void PhysicsWorld::Impl::Forced(Entry& e) {
  if (e.forced) return;
  e.forced = true;
  forced.push_back(&e);
}

void PhysicsWorld::Impl::PrepareSubStep(float fraction, float h) {
  // Kinematic bodies moved in this frame follow their transforms through the sub-steps.
  for (Entry* e : moving) {
    if (!e->built || e->Absent()) continue;
    if (e->movedFrame == frame) {
      const Pose at = Interpolate(e->kinematicFrom, e->kinematicTo, fraction);
      if (e->light)
        e->light->position = ToBt(LightCentre(*e, at));
      else if (e->motion)
        e->motion->target = at.ToBt();
    }
    // Bullet takes the velocity of each awake kinematic body in its world from its motion
    // over the step; a body kept out of the world gets the same (a still one: zero).
    if (e->body && !e->bodyInWorld && e->kinematic) SaveKinematicMotion(*e->body, h);
  }
  for (Entry* e : dynamics) e->preStepVelocity = e->body->isActive() ? FromBt(e->body->getLinearVelocity()) : Vec3(0);
  for (Entry* e : forced) {
    if (!e->built || !e->dynamic || !e->rigidbody || e->Absent()) continue;
    const Vec3& force = e->rigidbody->pendingForce_;
    if (physics_detail::LightBody* light = e->light) {
      light->pendingForce = ToBt(force);
      scene.lights().Wake(*light);
    } else if (e->body) {
      e->body->activate(true);
      e->body->applyCentralForce(ToBt(force));
      e->preStepVelocity = FromBt(e->body->getLinearVelocity());
    }
  }
}

void PhysicsWorld::Impl::WriteBack() {
  // Its own writes are not changes for the entry to look at (its riders still hear of them).
  auto write = [](Entry& e, Transform& t, const Pose& pose, bool turn) {
    t.SetWatcher(nullptr);
    t.SetPosition(pose.position);
    if (turn) t.SetRotation(pose.rotation);
    t.SetWatcher(&e);
  };
  for (const auto& light : scene.lights().bodies()) {
    Entry& e = *light->entry;
    if (light->asleep || light->kinematic || e.Absent()) continue;
    // A light body keeps its rotation.
    e.pose.position = FromBt(light->position) - e.pose.rotation * e.parts[0]->scaledCenter;
    write(e, e.object->transform(), e.pose, false);
  }
  for (Entry* e : dynamics) {
    if (!e->body->isActive() || e->Absent()) continue;
    e->pose = Pose::FromBt(e->body->getWorldTransform());
    write(*e, e->object->transform(), e->pose, true);
    PlaceParts(scene, *e, false);
  }
}

void PhysicsWorld::Impl::MergeLightEvents() {
  if (lightEvents.empty()) return;
  events.insert(events.end(), lightEvents.begin(), lightEvents.end());
  lightEvents.clear();
  // Delivery order: trigger exits, trigger enters, collision enters, each by collider pair.
  // (Every event of a sub-step has a pair and kind of its own, so the order is one; the sort
  // needs no buffer, unlike a stable one.)
  std::sort(events.begin(), events.end(),
            [](const physics_detail::ContactEvent& a, const physics_detail::ContactEvent& b) {
              if (a.kind != b.kind) return a.kind < b.kind;
              if (a.idA != b.idA) return a.idA < b.idA;
              return a.idB < b.idB;
            });
}

void PhysicsWorld::Impl::ClearForces() {
  for (Entry* e : forced) {
    if (e->rigidbody) e->rigidbody->pendingForce_ = Vec3(0);
    if (e->light) e->light->pendingForce.setZero();
    e->forced = false;
  }
  forced.clear();
}

}  // namespace sundae
