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

}  // namespace

void PhysicsWorld::Impl::ReadPoses() {
  for (auto& owned : entries) {
    Entry* e = owned.get();
    if (!e || !e->built || e->Absent()) continue;
    const Transform& t = e->object->transform();
    const Pose now{t.position(), t.rotation()};
    if (e->light) {
      if (e->kinematic) {
        e->kinematicFrom = e->pose;
        e->kinematicTo = now;
        e->pose = now;
      } else if (!now.NearlyEquals(e->pose)) {
        // Game code moved it: it goes on from there, keeping its velocity.
        e->pose = now;
        e->light->position = ToBt(LightCentre(*e, now));
        scene.lights().Wake(*e->light);
      }
    } else if (e->dynamic) {
      if (now.NearlyEquals(e->pose)) continue;
      // Game code moved the body: teleport it, keeping its velocity.
      e->pose = now;
      scene.Place(*e->body, now.ToBt());
      e->body->activate(true);
      PlaceParts(scene, *e, false);
    } else if (e->kinematic) {
      e->kinematicFrom = e->pose;
      e->kinematicTo = now;
      if (now.NearlyEquals(e->pose)) {
        // Standing still for a second frame: it rests after this frame's steps (RestStill).
        if (e->stillLastFrame && e->body->isActive()) still.push_back(e);
        e->stillLastFrame = true;
        continue;
      }
      e->stillLastFrame = false;
      if (!e->body->isActive()) e->body->forceActivationState(DISABLE_DEACTIVATION);
      e->pose = now;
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
}

void PhysicsWorld::Impl::RestStill() {
  // Its last step saw it stand, so its velocity is zero; Bullet passes a resting kinematic body
  // by until it moves again (or a collider is added, moved or resized beside it: WakeAround).
  for (Entry* e : still)
    if (e->built && e->body && e->kinematic) e->body->forceActivationState(ISLAND_SLEEPING);
  still.clear();
}

void PhysicsWorld::Impl::PrepareSubStep(float fraction) {
  for (auto& owned : entries) {
    Entry* e = owned.get();
    if (!e || !e->built || e->Absent()) continue;
    if (physics_detail::LightBody* light = e->light) {
      if (e->kinematic) {
        light->position = ToBt(LightCentre(*e, Interpolate(e->kinematicFrom, e->kinematicTo, fraction)));
      } else {
        e->preStepVelocity = FromBt(light->velocity);
        light->pendingForce = ToBt(e->rigidbody->pendingForce_);
        if (!light->pendingForce.isZero()) scene.lights().Wake(*light);
      }
      continue;
    }
    if (!e->body) continue;
    if (e->kinematic) {
      if (!e->body->isActive()) continue;  // at rest: its target stays
      e->motion->target = Interpolate(e->kinematicFrom, e->kinematicTo, fraction).ToBt();
    } else {
      e->preStepVelocity = FromBt(e->body->getLinearVelocity());
      const Vec3& force = e->rigidbody->pendingForce_;
      if (force != Vec3(0)) {
        e->body->activate(true);
        e->body->applyCentralForce(ToBt(force));
      }
    }
  }
}

void PhysicsWorld::Impl::WriteBack() {
  for (auto& owned : entries) {
    Entry* e = owned.get();
    if (!e || !e->built || !e->dynamic || e->Absent()) continue;
    if (physics_detail::LightBody* light = e->light) {
      if (light->asleep) continue;
      // A light body keeps its rotation.
      e->pose.position = FromBt(light->position) - e->pose.rotation * e->parts[0]->scaledCenter;
      e->object->transform().SetPosition(e->pose.position);
      continue;
    }
    if (!e->body->isActive()) continue;
    e->pose = Pose::FromBt(e->body->getWorldTransform());
    Transform& t = e->object->transform();
    t.SetPosition(e->pose.position);
    t.SetRotation(e->pose.rotation);
    PlaceParts(scene, *e, false);
  }
}

void PhysicsWorld::Impl::MergeLightEvents() {
  if (lightEvents.empty()) return;
  events.insert(events.end(), lightEvents.begin(), lightEvents.end());
  lightEvents.clear();
  // Delivery order: trigger exits, trigger enters, collision enters, each by collider pair.
  std::stable_sort(events.begin(), events.end(),
                   [](const physics_detail::ContactEvent& a, const physics_detail::ContactEvent& b) {
                     if (a.kind != b.kind) return a.kind < b.kind;
                     if (a.idA != b.idA) return a.idA < b.idA;
                     return a.idB < b.idB;
                   });
}

void PhysicsWorld::Impl::ClearForces() {
  for (auto& e : entries)
    if (e && e->rigidbody) e->rigidbody->pendingForce_ = Vec3(0);
}

}  // namespace sundae
