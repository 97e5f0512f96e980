#include "platform/physics/internal/LeanDynamicsWorld.h"

namespace sundae::physics_detail {

void LeanDynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
    body->applyDamping(timeStep);
    body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
  }
}

void LeanDynamicsWorld::createPredictiveContacts(btScalar timeStep) {
  releasePredictiveContacts();
  sweeping_.resize(0);
  const bool continuous = getDispatchInfo().m_useContinuous;
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    body->setHitFraction(1);
    const btScalar threshold = body->getCcdSquareMotionThreshold();
    if (!continuous || threshold == 0 || !body->isActive() || body->isStaticOrKinematicObject()) continue;
    const btVector3& from = body->getWorldTransform().getOrigin();
    const btVector3 to = from + body->getLinearVelocity() * timeStep;  // as the full prediction moves it
    if (threshold < (to - from).length2()) sweeping_.push_back(body);
  }
  if (sweeping_.size() > 0) createPredictiveContactsInternal(&sweeping_[0], sweeping_.size(), timeStep);
}

}  // namespace sundae::physics_detail
