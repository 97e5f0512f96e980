#pragma once
// Bullet's sequential impulse solver with its innermost step, one constraint row at a time,
// done in SSE2 arithmetic (the Debian build of Bullet has only the plain scalar step). Each
// row computes exactly what Bullet's own step computes, in the same order of operations, so
// the simulation is unchanged bit for bit. Internal to platform/physics.
#include <btBulletDynamicsCommon.h>

namespace sundae::physics_detail {

class PackedRowSolver : public btSequentialImpulseConstraintSolver {
 public:
  PackedRowSolver();

 protected:
  // Bullet picks its row steps again whenever the solver mode changes, at the start of a solve;
  // ours are put back right after.
  btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;

 private:
  void UsePackedRows();
};

}  // namespace sundae::physics_detail
