#pragma once
// Bullet's discrete dynamics world, minus per-step work whose result nobody reads. Two passes
// look at every dynamic body each step:
//   - the unconstrained prediction, which Bullet also runs for sleeping bodies: their velocity
//     is zero and the predicted pose is overwritten before anything reads it, so they are
//     skipped;
//   - the predictive (speculative) contacts, which integrate every awake body's rotation just
//     to learn whether it moves further than its sweep threshold: the linear motion alone
//     decides that (the same sum Bullet computes), so only bodies past the threshold get the
//     full prediction and the sweep.
// Everything else, and the result of every step, is Bullet's own. Internal to platform/physics.
#include <btBulletDynamicsCommon.h>

namespace sundae::physics_detail {

class LeanDynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void predictUnconstraintMotion(btScalar timeStep) override;
  void createPredictiveContacts(btScalar timeStep) override;

 private:
  btAlignedObjectArray<btRigidBody*> sweeping_;  // reused: the bodies that need a sweep this step
};

}  // namespace sundae::physics_detail
