#include "platform/physics/internal/PackedRowSolver.h"

#include <emmintrin.h>

namespace sundae::physics_detail {

namespace {

// All four lanes: the fourth is zero in Bullet's vectors, and the scalar code never reads it.
inline __m128 Load(const btVector3& v) { return _mm_loadu_ps(v.m_floats); }

// x·x' + y·y' + z·z', summed left to right as the scalar code does.
inline float Dot3(__m128 a, __m128 b) {
  const __m128 m = _mm_mul_ps(a, b);
  const __m128 y = _mm_shuffle_ps(m, m, _MM_SHUFFLE(1, 1, 1, 1));
  const __m128 z = _mm_shuffle_ps(m, m, _MM_SHUFFLE(2, 2, 2, 2));
  return _mm_cvtss_f32(_mm_add_ss(_mm_add_ss(m, y), z));
}

// How much the row's constraint is violated by the velocity changes so far, in impulse.
inline float Violation(const btSolverBody& a, const btSolverBody& b, const btSolverConstraint& c) {
  float impulse = c.m_rhs - c.m_appliedImpulse * c.m_cfm;
  const float velocityA = Dot3(Load(c.m_contactNormal1), Load(a.m_deltaLinearVelocity)) +
                          Dot3(Load(c.m_relpos1CrossNormal), Load(a.m_deltaAngularVelocity));
  const float velocityB = Dot3(Load(c.m_contactNormal2), Load(b.m_deltaLinearVelocity)) +
                          Dot3(Load(c.m_relpos2CrossNormal), Load(b.m_deltaAngularVelocity));
  impulse -= velocityA * c.m_jacDiagABInv;
  impulse -= velocityB * c.m_jacDiagABInv;
  return impulse;
}

// Changes one body's velocities by an impulse along the row (fixed bodies do not move).
inline void Push(btSolverBody& body, const btVector3& normal, const btVector3& angular, float impulse) {
  if (!body.m_originalBody) return;
  const __m128 magnitude = _mm_set1_ps(impulse);
  const __m128 linear =
      _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(Load(normal), Load(body.m_invMass)), magnitude), Load(body.m_linearFactor));
  _mm_storeu_ps(body.m_deltaLinearVelocity.m_floats, _mm_add_ps(Load(body.m_deltaLinearVelocity), linear));
  const __m128 turn = _mm_mul_ps(Load(angular), _mm_mul_ps(magnitude, Load(body.m_angularFactor)));
  _mm_storeu_ps(body.m_deltaAngularVelocity.m_floats, _mm_add_ps(Load(body.m_deltaAngularVelocity), turn));
}

inline btScalar Finish(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c, float impulse) {
  Push(a, c.m_contactNormal1, c.m_angularComponentA, impulse);
  Push(b, c.m_contactNormal2, c.m_angularComponentB, impulse);
  return impulse / c.m_jacDiagABInv;  // the change in the row's velocity, for the residual
}

// A row whose impulse is kept between a lower and an upper limit (friction, joints).
btScalar SolveRowBetweenLimits(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
  float impulse = Violation(a, b, c);
  const float sum = c.m_appliedImpulse + impulse;
  if (sum < c.m_lowerLimit) {
    impulse = c.m_lowerLimit - c.m_appliedImpulse;
    c.m_appliedImpulse = c.m_lowerLimit;
  } else if (sum > c.m_upperLimit) {
    impulse = c.m_upperLimit - c.m_appliedImpulse;
    c.m_appliedImpulse = c.m_upperLimit;
  } else {
    c.m_appliedImpulse = sum;
  }
  return Finish(a, b, c, impulse);
}

// A row whose impulse only has a lower limit (a contact pushes, never pulls).
btScalar SolveRowAboveLowerLimit(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
  float impulse = Violation(a, b, c);
  const float sum = c.m_appliedImpulse + impulse;
  if (sum < c.m_lowerLimit) {
    impulse = c.m_lowerLimit - c.m_appliedImpulse;
    c.m_appliedImpulse = c.m_lowerLimit;
  } else {
    c.m_appliedImpulse = sum;
  }
  return Finish(a, b, c, impulse);
}

}  // namespace

PackedRowSolver::PackedRowSolver() { UsePackedRows(); }

void PackedRowSolver::UsePackedRows() {
  setConstraintRowSolverGeneric(SolveRowBetweenLimits);
  setConstraintRowSolverLowerLimit(SolveRowAboveLowerLimit);
}

btScalar PackedRowSolver::solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                                       btPersistentManifold** manifolds, int numManifolds,
                                                       btTypedConstraint** constraints, int numConstraints,
                                                       const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
  const btScalar result = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
      bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
  UsePackedRows();
  return result;
}

}  // namespace sundae::physics_detail
