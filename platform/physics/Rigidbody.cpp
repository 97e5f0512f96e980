/*
 * Holds a body's settings and motion, and links them to the simulated body. Settings go into
 * fields, and Changed asks the physics for a rebuild, while velocities and wake-ups go straight to
 * the simulated body if there is one. That body is either a Bullet body or a light one, reached
 * through link_. While none is built, or a kinematic switch is pending, the component's own fields
 * hold the motion.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/LightBodies.h"
#include "platform/physics/internal/PhysicsEntry.h"

namespace sundae {

using physics_detail::FromBt;
using physics_detail::ToBt;

namespace {
// Between SetKinematic and the rebuild the two kinds differ. The helpers below then return null,
// so nobody touches a body of the wrong kind.
bool BuiltAs(physics_detail::BodyLink* link, bool kinematic) {
  return link && link->entry && link->entry->kinematic == kinematic;
}
// The simulated body while it is built as the settings say, else null (a change is pending).
btRigidBody* CurrentBody(physics_detail::BodyLink* link, bool kinematic) {
  return BuiltAs(link, kinematic) ? link->body : nullptr;
}
// The simulated body while it is built dynamic and meant to be.
btRigidBody* DynamicBody(physics_detail::BodyLink* link, bool kinematic) {
  return kinematic ? nullptr : CurrentBody(link, false);
}
// The same for a light body.
physics_detail::LightBody* CurrentLight(physics_detail::BodyLink* link, bool kinematic) {
  return BuiltAs(link, kinematic) ? link->light : nullptr;
}
physics_detail::LightBody* DynamicLight(physics_detail::BodyLink* link, bool kinematic) {
  return kinematic ? nullptr : CurrentLight(link, false);
}
}  // namespace

void Rigidbody::SetKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  // The body goes on from the velocity it has now (a held kinematic body: its motion).
  velocity_ = velocity();
  angularVelocity_ = angularVelocity();
  // Flipped only after both reads, since velocity() and angularVelocity() find the body through
  // this flag and would fall back to the stored values.
  isKinematic_ = kinematic;
  Changed();
}

void Rigidbody::SetUseGravity(bool on) {
  if (on == useGravity_) return;
  useGravity_ = on;
  Changed();
}

void Rigidbody::SetMass(float mass) {
  // The floor keeps AddForce from dividing by zero. Clamping before the comparison means that
  // setting 0 twice asks for only one rebuild.
  mass = std::max(mass, 1e-4f);
  if (mass == mass_) return;
  mass_ = mass;
  Changed();
}

void Rigidbody::SetDrag(float drag) {
  // Clamped first, so -1 on a body whose drag is 0 changes nothing.
  drag = std::max(drag, 0.0f);
  if (drag == drag_) return;
  drag_ = drag;
  Changed();
}

void Rigidbody::SetAngularDrag(float drag) {
  drag = std::max(drag, 0.0f);
  if (drag == angularDrag_) return;
  angularDrag_ = drag;
  Changed();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
  if (freeze == freezeRotation_) return;
  freezeRotation_ = freeze;
  Changed();
}

void Rigidbody::SetLight(bool on) {
  if (on == light_) return;
  light_ = on;
  Changed();
}

void Rigidbody::SetContinuousCollision(bool on) {
  if (on == continuousCollision_) return;
  continuousCollision_ = on;
  Changed();
}

Vec3 Rigidbody::velocity() const {
  if (btRigidBody* body = CurrentBody(link_, isKinematic_)) return FromBt(body->getLinearVelocity());
  if (physics_detail::LightBody* light = CurrentLight(link_, isKinematic_)) return FromBt(light->velocity);
  // With no body built, pushes still waiting are counted in: a stored (1, 0, 0) and a pending (2,
  // 0, 0) read as (3, 0, 0).
  return velocity_ + pendingVelocityChange_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
  // Stored even when a body is live, and for a kinematic body this is all that happens.
  velocity_ = v;
  // The new velocity replaces earlier pushes, so those still waiting are dropped.
  pendingVelocityChange_ = Vec3(0);
  if (btRigidBody* body = DynamicBody(link_, isKinematic_)) {
    body->setLinearVelocity(ToBt(v));
    body->activate(true);
  }
  if (physics_detail::LightBody* light = DynamicLight(link_, isKinematic_)) {
    light->velocity = ToBt(v);
    light->asleep = false;
    // Rest time counted before the push must not send the body back to sleep early.
    light->restTime = 0;
  }
}

Vec3 Rigidbody::angularVelocity() const {
  if (btRigidBody* body = CurrentBody(link_, isKinematic_)) return FromBt(body->getAngularVelocity());
  // Light bodies end up here too: only a Bullet body reports a live spin.
  return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  angularVelocity_ = w;
  if (btRigidBody* body = DynamicBody(link_, isKinematic_)) {
    body->setAngularVelocity(ToBt(w));
    body->activate(true);
  }
}

// Forces add up in pendingForce_ for the coming steps, while impulses and velocity changes act on
// the velocity at once. Kinematic bodies ignore both.
void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  if (isKinematic_) return;
  Vec3 velocityChange(0);
  switch (mode) {
    case ForceMode::Force:
      pendingForce_ += force;
      break;
    case ForceMode::Acceleration:
      // Turned into a force with the present mass: 3 on a mass of 2 adds 6.
      pendingForce_ += force * mass_;
      break;
    case ForceMode::Impulse:
      // An impulse of 6 on a mass of 2 changes the velocity by 3.
      velocityChange = force / mass_;
      break;
    case ForceMode::VelocityChange:
      velocityChange = force;
      break;
  }
  if (pendingForce_ != Vec3(0))
    if (auto* physics = world().FindService<PhysicsWorld>()) physics->Forced(*this);
  btRigidBody* body = DynamicBody(link_, isKinematic_);
  physics_detail::LightBody* light = DynamicLight(link_, isKinematic_);
  if (velocityChange != Vec3(0)) {
    if (body)
      body->setLinearVelocity(body->getLinearVelocity() + ToBt(velocityChange));
    else if (light)
      light->velocity += ToBt(velocityChange);
    else
      pendingVelocityChange_ += velocityChange;
  }
  // Bullet doesn't apply forces to a sleeping body, so it is woken for every mode.
  if (body) body->activate(true);
  if (light) WakeUp();
}

// False for kinematic bodies and for those not built yet, as neither helper returns a body for
// them.
bool Rigidbody::IsSleeping() const {
  if (const physics_detail::LightBody* light = DynamicLight(link_, isKinematic_)) return light->asleep;
  const btRigidBody* body = DynamicBody(link_, isKinematic_);
  return body && !body->isActive();
}

void Rigidbody::WakeUp() {
  if (btRigidBody* body = DynamicBody(link_, isKinematic_)) body->activate(true);
  if (physics_detail::LightBody* light = DynamicLight(link_, isKinematic_)) {
    light->asleep = false;
    light->restTime = 0;
  }
}

void Rigidbody::Reflect(FieldSink& f) {
  f.Field("isKinematic", isKinematic_);
  f.Field("useGravity", useGravity_);
  f.Field("mass", mass_);
  f.Field("drag", drag_);
  f.Field("angularDrag", angularDrag_);
  f.Field("freezeRotation", freezeRotation_);
  f.Field("continuousCollision", continuousCollision_);
  f.Field("light", light_);
  // The fields are handed over directly, past the setters, so the same limits are applied again
  // here.
  mass_ = std::max(mass_, 1e-4f);
  drag_ = std::max(drag_, 0.0f);
  angularDrag_ = std::max(angularDrag_, 0.0f);
  Changed();
}

void Rigidbody::OnEnable() { world().Service<PhysicsWorld>().Join(*this); }

void Rigidbody::OnDisable() {
  // Looks the service up without creating it, so switching a body off never starts a physics
  // world.
  if (auto* physics = world().FindService<PhysicsWorld>()) physics->Leave(*this);
}

void Rigidbody::Changed() {
  // A body that hasn't joined has nothing to rebuild; its fields simply keep the new values.
  if (!joined_) return;
  if (auto* physics = world().FindService<PhysicsWorld>()) physics->Changed(*this);
}

SUNDAE_REGISTER_COMPONENT(Rigidbody)

}  // namespace sundae
