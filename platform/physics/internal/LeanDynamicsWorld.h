#pragma once
// Bullet's discrete dynamics world, minus per-step work whose result nobody reads. Two passes
// look at every dynamic body each step:
//   - the unconstrained prediction, which Bullet also runs for sleeping bodies: their velocity
//     is zero and the predicted pose is overwritten before anything reads it, so they are
//     skipped (and the damping factors, two powers per body, are reused between bodies that
//     share their damping);
//   - the predictive (speculative) contacts, which integrate every awake body's rotation just
//     to learn whether it moves further than its sweep threshold: the linear motion alone
//     decides that (the same sum Bullet computes), so only bodies past the threshold get the
//     full prediction and the sweep.
// And one pass is done differently: the bounds each collider gives the broadphase. Bullet
// gives a moving collider's exact bounds every step, so a body that moves further than the
// broadphase's small slack in one step (a falling grain, a piece on the running stack) has its
// tree leaf moved and its pairs looked for every step. Here a collider that leaves its bounds
// gets new ones stretched ahead along its motion by a few steps, and keeps them until it
// leaves them again: pairs are found a little early, never late, and the tree is touched a
// few times less often. Contacts themselves are found on the exact shapes as before. Only bodies
// have their bounds refreshed in a step: colliders without a body of their own are given theirs
// when they are placed, so resting ones cost nothing.
// Everything else, and the result of every step, is Bullet's own. Internal to platform/physics.
#include <btBulletDynamicsCommon.h>

namespace sundae::physics_detail {

class LightBodies;

class LeanDynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  // Bounds stretched ahead (on by default); off, the bounds are exactly Bullet's, and so is
  // every bit of every step.
  void SetBoundsAhead(bool on) { boundsAhead_ = on; }
  // Told of every collider whose broadphase bounds changed (the light bodies keep their
  // candidates with it).
  void SetLightBodies(LightBodies* lights) { lights_ = lights; }

  // Refreshes the bounds of every awake body (Bullet calls it in each step).
  void updateAabbs() override;
  // Refreshes one collider's bounds after it moved by `motion` in a step.
  void UpdateBounds(btCollisionObject& co, const btVector3& motion);
  // The same given its shape's bounds at its pose, `lo`…`hi`, after its shape grew by `growth`
  // on each side (per axis).
  void FitBounds(btCollisionObject& co, btVector3 lo, btVector3 hi, const btVector3& motion, const btVector3& growth);

 protected:
  void predictUnconstraintMotion(btScalar timeStep) override;
  void createPredictiveContacts(btScalar timeStep) override;

 private:
  void ApplyDamping(btRigidBody& body, btScalar timeStep);
  // Keeps a collider whose bounds did not change among the broadphase's moving ones.
  void KeepMoving(btBroadphaseProxy& proxy);

  btAlignedObjectArray<btRigidBody*> sweeping_;  // reused: the bodies that need a sweep this step
  struct Damping {
    btScalar linear = -1, angular = -1, step = -1;  // what the factors were taken for
    btScalar linearFactor = 1, angularFactor = 1;
  } damping_;
  bool boundsAhead_ = true;
  LightBodies* lights_ = nullptr;
};

}  // namespace sundae::physics_detail
