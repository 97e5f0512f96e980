#pragma once
// The Bullet side of a physics world: the dynamics world (LeanDynamicsWorld) with its
// broadphase, dispatcher and solver (PackedRowSolver), the pair filter that applies the contact
// rules, the scan of contact points after a step, and ray casts. Internal to platform/physics.
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/internal/ContactTracker.h"
#include "platform/physics/internal/LayerMatrix.h"
#include "platform/physics/internal/LeanDynamicsWorld.h"
#include "platform/physics/internal/LightBodies.h"
#include "platform/physics/internal/PackedRowSolver.h"
#include "platform/physics/internal/PhysicsEntry.h"

namespace sundae::physics_detail {

struct RayHitPart {
  Part* part = nullptr;
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};
  float fraction = 1;
};

class BulletScene {
 public:
  explicit BulletScene(const LayerMatrix& layers);
  ~BulletScene();
  BulletScene(const BulletScene&) = delete;
  BulletScene& operator=(const BulletScene&) = delete;

  btDiscreteDynamicsWorld& world() { return *world_; }
  LightBodies& lights() { return lights_; }
  const LightBodies& lights() const { return lights_; }
  // Moves the light bodies by one step (after the world's own step).
  void StepLights(btScalar h, std::vector<ContactEvent>& events);

  void AddObject(btCollisionObject& co);
  void AddBody(btRigidBody& body);
  // Removes an object and wakes the dynamic bodies around it (they may have rested on it).
  void Remove(btCollisionObject& co);
  // Moves a collider that has no dynamic body to a new pose.
  void Place(btCollisionObject& co, const btTransform& t);
  // The same after its shape was resized in place, from bounds `oldLo`…`oldHi`. True when the
  // shape shrank on any side (its contact points may then be out of date: ForgetContacts).
  bool Resized(btCollisionObject& co, const btTransform& t, const btVector3& oldLo, const btVector3& oldHi);
  // After colliders' shapes were resized in place: their pairs forget their contact points,
  // which were found with the old sizes and would otherwise linger until the bodies moved
  // apart.
  void ForgetContacts(std::vector<const btCollisionObject*>& colliders);  // sorts the list
  // Wakes the bodies whose bounds touch the object's: the dynamic ones (light ones too), which
  // it may push or no longer hold up, and with `kinematic` the resting kinematic ones, so that
  // their pairs with a collider that was added or resized are looked at.
  void WakeAround(const btCollisionObject& co, bool dynamic = true, bool kinematic = false);

  // Every contact point of the last step between two present colliders that the contact rules
  // care about (a trigger on either side, or a dynamic body on either side), leaving out the
  // pairs whose two sides rest: the simulation did not look at them, and the tracker keeps them
  // as they were (Resting tells it which sides rest).
  void CollectTouches(std::vector<TouchRecord>& out) const;
  static bool Resting(const void* side);

  // The nearest hit on the segment; `skip` is an object whose colliders are ignored.
  RayHitPart Cast(const Vec3& from, const Vec3& to, uint32_t layerMask, bool hitTriggers, const GameObject* skip) const;
  // The same for many segments close together (a particle emitter's steps), solid colliders
  // only: the colliders near them all are gathered with one broadphase query, then each segment
  // is tested against those whose bounds it reaches. hits[i] is segment i's nearest part or
  // null.
  void CastMany(const std::vector<Vec3>& from, const std::vector<Vec3>& to, uint32_t layerMask, const GameObject* skip,
                std::vector<Part*>& hits) const;

 private:
  struct PairFilter : btOverlapFilterCallback {
    const LayerMatrix* layers = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  };

  // A collider near a batch of segments, with its broadphase bounds (CastMany).
  struct NearCollider {
    Vec3 lo, hi;
    const btCollisionObject* co;
  };

  const LayerMatrix& layers_;
  PairFilter filter_;
  mutable std::vector<NearCollider> near_;  // reused by CastMany
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  btSphereBoxCollisionAlgorithm::CreateFunc sphereBox_, boxSphere_;  // registered with the dispatcher
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<PackedRowSolver> solver_;
  std::unique_ptr<LeanDynamicsWorld> world_;
  LightBodies lights_;
};

}  // namespace sundae::physics_detail
