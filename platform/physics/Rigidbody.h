#pragma once
// A rigid body: makes its object move under physics (dynamic) or be moved by game code and
// push dynamic bodies (kinematic). Its shape is made of the enabled solid colliders on its own
// object; trigger colliders on the object ride along with it.
//
// A dynamic body writes its pose back to the object's transform after every physics step;
// moving the transform from game code teleports the body (its velocity is kept). A kinematic
// body follows its transform, and its velocity is derived from how far it moved in the step.
// Settings changed at run time (kinematic, gravity, mass, drag, frozen rotation) take effect
// at the next physics step; velocity and pending impulses carry over.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/physics/ForceMode.h"

namespace sundae {

namespace physics_detail {
struct BodyLink;
}

class Rigidbody : public Component {
 public:
  bool isKinematic() const { return isKinematic_; }
  void SetKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool on);
  float mass() const { return mass_; }
  void SetMass(float mass);
  // Linear and angular drag: the fraction of speed lost is about 1 − e^(−drag·t).
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool freeze);
  // Continuous collision: the body sweeps its motion every step so that it cannot pass through
  // a collider thinner than one step's travel. Off by default (contacts are found where the
  // body ends each step), since the sweep costs far more than the step itself; turn it on for
  // small bodies that move fast near thin colliders.
  bool continuousCollision() const { return continuousCollision_; }
  void SetContinuousCollision(bool on);
  // A light body: for small bodies that come in great numbers (powder grains), a sphere that
  // the physics world moves by itself at a fraction of a full body's cost. It falls under
  // gravity and drag, is kept out of solid colliders (it stops and slides with friction) and
  // has the contacts of any body, but it never turns, pushes nothing, never touches another
  // light body, and rays and particles pass through it. It takes effect when the object has
  // exactly one collider, a sphere; otherwise the body is simulated in full.
  bool isLight() const { return light_; }
  void SetLight(bool on);

  // World velocity in units per second; angular velocity in radians per second.
  Vec3 velocity() const;
  void SetVelocity(const Vec3& v);
  Vec3 angularVelocity() const;
  void SetAngularVelocity(const Vec3& w);

  // Forces act over the next physics step; impulses and velocity changes at once. Kinematic
  // bodies ignore all of them.
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddImpulse(const Vec3& impulse) { AddForce(impulse, ForceMode::Impulse); }

  // A resting dynamic body stops being simulated until something touches it.
  bool IsSleeping() const;
  void WakeUp();

  void Reflect(FieldSink& f) override;

 protected:
  // OnEnable / OnDisable (the world calls them as the body or its object turns on or off):
  // join and leave the physics world. A body that leaves keeps its last velocity.
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  void Changed();

  bool isKinematic_ = false;
  bool useGravity_ = true;
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool freezeRotation_ = false;
  bool continuousCollision_ = false;
  bool light_ = false;
  bool joined_ = false;

  // Kept here while the body is not in the simulation, and carried across rebuilds.
  Vec3 velocity_{0, 0, 0};
  Vec3 angularVelocity_{0, 0, 0};
  Vec3 pendingForce_{0, 0, 0};                // force + acceleration·mass, for the next step
  Vec3 pendingVelocityChange_{0, 0, 0};       // impulses not yet given to the simulation
  physics_detail::BodyLink* link_ = nullptr;  // set by the physics world while simulated
};

}  // namespace sundae
