#pragma once
// The physics of one world: colliders, rigid bodies, contacts and particle emitters, simulated
// with Bullet behind this interface (no Bullet type reaches game code).
//
// Created on first use with world.Service<PhysicsWorld>() and stepped in the frame's Physics
// phase (see World.h). One physics phase:
//   1. colliders and bodies whose settings, layer, parent or scale changed are rebuilt (a
//      destroyed object has no contacts from the moment it is destroyed, and leaves the
//      simulation at the sweep);
//   2. poses are read from the transforms: kinematic bodies get a target, colliders without a
//      body (and those riding on an ancestor's body) are moved, dynamic bodies that game code
//      moved are teleported;
//   3. the frame time is cut into equal sub-steps no longer than maxSubStep(); after each one
//      dynamic bodies write their poses back to their transforms and the contacts of that
//      sub-step are delivered: trigger exits, then trigger enters, then collision enters, each
//      in the order the colliders joined, to every component of each side's object;
//   4. particle emitters move their particles and report their hits.
//
// Contact rules: a pair of colliders is tested only when at least one of them is bodied (has a
// rigid body, its own or an ancestor's; kinematic counts) and their layers collide. If either
// collider is a trigger the pair reports trigger enter when it starts overlapping and trigger
// exit when it stops; otherwise a pair with a dynamic (non-kinematic) body reports collision
// enter once when it starts touching. A collider that is disabled, deactivated or destroyed
// ends its contacts silently: no exit is reported, and nothing is called on it afterwards; when
// it is enabled again, overlaps start afresh with an enter. Colliders of one body (or riding on
// one body) never touch each other. Light bodies (Rigidbody::isLight) have the contacts of any
// body but never touch one another, and rays and particles pass through them.
//
// The per-step passes are proportional to what changed: the objects taking part watch their
// transforms (a change queues the object for the next pass), kinematic bodies that stand still
// rest, and pairs whose two sides rest are kept as they were without being looked at.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Math.h"
#include "platform/World.h"
#include "platform/physics/RaycastHit.h"

namespace sundae {

class Collider;
class Rigidbody;
class ParticleEmitter;

class PhysicsWorld : public WorldService {
 public:
  static constexpr int kLayerCount = 32;
  static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // ---- layer collision matrix (every pair of layers collides by default). Layers outside
  // 0..31 collide with everything; setting them is refused with a logged error.
  void SetLayerCollision(int layerA, int layerB, bool collide);
  bool LayersCollide(int layerA, int layerB) const;

  // ---- simulation settings
  Vec3 gravity() const;
  void SetGravity(const Vec3& g);
  // A frame is simulated in equal sub-steps no longer than this (default 1/60 s), at most
  // maxSubSteps() of them (default 5; longer frames then use longer sub-steps).
  float maxSubStep() const { return maxSubStep_; }
  void SetMaxSubStep(float seconds);
  int maxSubSteps() const { return maxSubSteps_; }
  void SetMaxSubSteps(int count);

  // ---- queries. Bit n of `layerMask` stands for layer n. Triggers are hit only on request;
  // destroyed objects never. A ray that starts inside a collider does not hit that collider.
  std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                    uint32_t layerMask = kAllLayers, bool hitTriggers = false);
  std::optional<RaycastHit> Linecast(const Vec3& from, const Vec3& to, uint32_t layerMask = kAllLayers,
                                     bool hitTriggers = false);

  // ---- figures (for tests and benchmarks)
  size_t colliderCount() const;
  size_t bodyCount() const;
  size_t touchingPairCount() const;
  size_t awakeBodyCount() const;

  // ---- WorldService
  void OnPhase(FramePhase phase, float dt) override;
  void OnObjectSwept(GameObject& obj) override;

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class ParticleEmitter;
  struct Impl;

  // Called by the components as they join, change and leave.
  void Join(Collider& c);
  void Leave(Collider& c);
  void Changed(Collider& c);
  void Join(Rigidbody& r);
  void Leave(Rigidbody& r);
  void Changed(Rigidbody& r);
  void Forced(Rigidbody& r);  // it was given a force for the coming steps
  void Join(ParticleEmitter& e);
  void Leave(ParticleEmitter& e);
  // For each particle step from[i] → to[i]: the object of the first solid collider on it whose
  // layer is in the mask, ignoring `skip`'s colliders; null when there is none.
  void ParticleCasts(const std::vector<Vec3>& from, const std::vector<Vec3>& to, uint32_t layerMask,
                     const GameObject* skip, std::vector<GameObject*>& hits);

  World& world_;
  float maxSubStep_ = 1.0f / 60.0f;
  int maxSubSteps_ = 5;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sundae
