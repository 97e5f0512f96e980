#include "platform/physics/internal/LeanDynamicsWorld.h"

#include "platform/physics/internal/LightBodies.h"

namespace sundae::physics_detail {

namespace {
// How many steps of its motion a collider's new bounds reach ahead.
constexpr btScalar kStepsAhead = 4;
}  // namespace

void LeanDynamicsWorld::updateAabbs() {
  if (!boundsAhead_) {
    // Bullet's own loop, through UpdateBounds.
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
      btCollisionObject* co = m_collisionObjects[i];
      if (m_forceUpdateAllAabbs || co->isActive()) UpdateBounds(*co, btVector3(0, 0, 0));
    }
    return;
  }
  // Only bodies move in a step: colliders without a body of their own get their bounds when
  // they are placed (UpdateBounds from the scene), and resting bodies keep theirs. (Kinematic
  // bodies are not among Bullet's non-static ones, so the whole list is walked.)
  const btScalar dt = getDispatchInfo().m_timeStep;
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* co = m_collisionObjects[i];
    if (co->getInternalType() != btCollisionObject::CO_RIGID_BODY || (!m_forceUpdateAllAabbs && !co->isActive()))
      continue;
    UpdateBounds(*co, static_cast<btRigidBody*>(co)->getLinearVelocity() * dt);
  }
}

void LeanDynamicsWorld::UpdateBounds(btCollisionObject& co, const btVector3& motion) {
  btVector3 lo, hi;
  co.getCollisionShape()->getAabb(co.getWorldTransform(), lo, hi);
  FitBounds(co, lo, hi, motion, btVector3(0, 0, 0));
}

void LeanDynamicsWorld::FitBounds(btCollisionObject& co, btVector3 lo, btVector3 hi, const btVector3& motion,
                                  const btVector3& growth) {
  if (!boundsAhead_) {
    updateSingleAabb(&co);
    if (lights_) lights_->BoundsChanged(co);
    return;
  }
  btBroadphaseProxy* proxy = co.getBroadphaseHandle();
  if (!proxy) return;
  // The exact bounds as Bullet takes them: the shape at its pose, widened by the contact
  // distance, and for a moving dynamic body also at the pose it is heading for.
  const btCollisionShape* shape = co.getCollisionShape();
  const btVector3 reach(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  lo -= reach;
  hi += reach;
  if (getDispatchInfo().m_useContinuous && co.getInternalType() == btCollisionObject::CO_RIGID_BODY &&
      !co.isStaticOrKinematicObject()) {
    btVector3 lo2, hi2;
    shape->getAabb(co.getInterpolationWorldTransform(), lo2, hi2);
    lo.setMin(lo2 - reach);
    hi.setMax(hi2 + reach);
  }
  const btVector3& haveLo = proxy->m_aabbMin;
  const btVector3& haveHi = proxy->m_aabbMax;
  const bool inside = haveLo.x() <= lo.x() && haveLo.y() <= lo.y() && haveLo.z() <= lo.z() && hi.x() <= haveHi.x() &&
                      hi.y() <= haveHi.y() && hi.z() <= haveHi.z();
  if (inside) {
    KeepMoving(*proxy);
    return;
  }
  for (int axis = 0; axis < 3; ++axis) {
    const btScalar ahead = motion[axis] * kStepsAhead;
    if (ahead < 0)
      lo[axis] += ahead;
    else
      hi[axis] += ahead;
    // A shape that grows (a scale tween) gets room for a few more steps of its growth.
    lo[axis] -= growth[axis] * kStepsAhead;
    hi[axis] += growth[axis] * kStepsAhead;
  }
  getBroadphase()->setAabb(proxy, lo, hi, m_dispatcher1);
  if (lights_) lights_->BoundsChanged(co);
}

void LeanDynamicsWorld::KeepMoving(btBroadphaseProxy& handle) {
  // The bounds stay, but the collider must stay among the broadphase's moving ones: one left
  // alone for two steps is moved to its resting tree, and back again at its next real move,
  // which costs more than keeping it (measured). Handing the same bounds over again keeps it;
  // for one in the moving tree that call changes nothing but the proxy's place in the list of
  // the current stage and a count, which is done here without the tree checks of the call.
  auto& broadphase = static_cast<btDbvtBroadphase&>(*getBroadphase());
  auto& proxy = static_cast<btDbvtProxy&>(handle);
  if (proxy.stage == btDbvtBroadphase::STAGECOUNT) {
    const btVector3 lo = proxy.m_aabbMin, hi = proxy.m_aabbMax;
    broadphase.setAabb(&proxy, lo, hi, m_dispatcher1);
    return;
  }
  ++broadphase.m_updates_call;
  // Out of its stage's list and in at the head of the current one, as the broadphase does.
  btDbvtProxy*& from = broadphase.m_stageRoots[proxy.stage];
  if (proxy.links[0])
    proxy.links[0]->links[1] = proxy.links[1];
  else
    from = proxy.links[1];
  if (proxy.links[1]) proxy.links[1]->links[0] = proxy.links[0];
  btDbvtProxy*& to = broadphase.m_stageRoots[broadphase.m_stageCurrent];
  proxy.links[0] = nullptr;
  proxy.links[1] = to;
  if (to) to->links[0] = &proxy;
  to = &proxy;
  proxy.stage = broadphase.m_stageCurrent;
}

void LeanDynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
    ApplyDamping(*body, timeStep);
    body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
  }
}

// Bullet's damping, with the two powers it takes per body kept for the next body with the same
// damping and step (powder grains all share theirs). Bodies here never use Bullet's additional
// damping.
void LeanDynamicsWorld::ApplyDamping(btRigidBody& body, btScalar timeStep) {
  const btScalar linear = body.getLinearDamping(), angular = body.getAngularDamping();
  if (linear != damping_.linear || angular != damping_.angular || timeStep != damping_.step) {
    damping_ = {linear, angular, timeStep, btPow(btScalar(1) - linear, timeStep),
                btPow(btScalar(1) - angular, timeStep)};
  }
  body.setLinearVelocity(body.getLinearVelocity() * damping_.linearFactor);
  body.setAngularVelocity(body.getAngularVelocity() * damping_.angularFactor);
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
