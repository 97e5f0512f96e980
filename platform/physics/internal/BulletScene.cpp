#include "platform/physics/internal/BulletScene.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

namespace sundae::physics_detail {

namespace {
constexpr int kSolverIterations = 6;
constexpr float kSecondsToSleep = 0.5f;
}  // namespace

bool BulletScene::PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  const auto* c0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
  const auto* c1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
  // A body without solid colliders (its triggers ride along as colliders of their own) touches
  // nothing itself.
  if (c0->getCollisionShape()->getShapeType() == EMPTY_SHAPE_PROXYTYPE ||
      c1->getCollisionShape()->getShapeType() == EMPTY_SHAPE_PROXYTYPE)
    return false;
  const Entry* a = EntryOf(c0);
  const Entry* b = EntryOf(c1);
  if (!a || !b || a == b) return false;
  if (!a->bodied && !b->bodied) return false;                           // static–static pairs are never tested
  if (a->bodyGroup != 0 && a->bodyGroup == b->bodyGroup) return false;  // parts of one body
  return layers->Collide(a->layer, b->layer);
}

BulletScene::BulletScene(const LayerMatrix& layers) : layers_(layers), lights_(layers) {
  filter_.layers = &layers_;
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  // Bullet's default table sends sphere–box pairs to its general convex test (GJK, and EPA
  // when they overlap); the exact sphere-against-box test finds the same contact at a fraction
  // of the cost. Balls and powder grains meet boxes all the time.
  boxSphere_.m_swapped = true;
  dispatcher_->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox_);
  dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere_);
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<PackedRowSolver>();
  world_ = std::make_unique<LeanDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  world_->getPairCache()->setOverlapFilterCallback(&filter_);
  world_->SetLightBodies(&lights_);
  world_->setGravity(btVector3(0, -9.81f, 0));
  // Only active objects get their bounds refreshed each step; resting colliders are refreshed
  // when they are moved (Place).
  world_->setForceUpdateAllAabbs(false);
  // Six solver passes, as common engines use by default: piles of bodies stay stable at a
  // little over half the cost of Bullet's ten.
  world_->getSolverInfo().m_numIterations = kSolverIterations;
  // A body that rests for half a second sleeps (Bullet's own default waits two seconds). The
  // setting is Bullet's, shared by every world of the process; all of ours use the same, so
  // it is written once, by the first scene (a thread-safe static), and not while another
  // thread's world steps.
  [[maybe_unused]] static const bool kSleepSet = [] {
    gDeactivationTime = kSecondsToSleep;
    return true;
  }();
}

BulletScene::~BulletScene() = default;

void BulletScene::AddObject(btCollisionObject& co) {
  co.setUserIndex3(0);
  world_->addCollisionObject(&co, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  lights_.BoundsChanged(co);
}

void BulletScene::AddBody(btRigidBody& body) {
  body.setUserIndex3(0);
  world_->addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  lights_.BoundsChanged(body);
}

void BulletScene::Remove(btCollisionObject& co) {
  lights_.Removing(co);
  if (co.hasContactResponse()) WakeAround(co);
  if (btRigidBody* body = btRigidBody::upcast(&co))
    world_->removeRigidBody(body);
  else
    world_->removeCollisionObject(&co);
}

void BulletScene::Place(btCollisionObject& co, const btTransform& t) {
  const btVector3 motion = t.getOrigin() - co.getWorldTransform().getOrigin();
  co.setWorldTransform(t);
  co.setInterpolationWorldTransform(t);
  world_->UpdateBounds(co, motion);
}

bool BulletScene::Resized(btCollisionObject& co, const btTransform& t, const btVector3& oldLo, const btVector3& oldHi) {
  const btVector3 motion = t.getOrigin() - co.getWorldTransform().getOrigin();
  co.setWorldTransform(t);
  co.setInterpolationWorldTransform(t);
  btVector3 lo, hi;
  co.getCollisionShape()->getAabb(t, lo, hi);
  btVector3 growth(0, 0, 0);
  bool shrank = false;
  for (int axis = 0; axis < 3; ++axis) {
    const btScalar below = oldLo[axis] - lo[axis], above = hi[axis] - oldHi[axis];
    growth[axis] = std::max<btScalar>(std::max(below, above), 0);
    shrank = shrank || below < 0 || above < 0;
  }
  world_->FitBounds(co, lo, hi, motion, growth);
  return shrank;
}

void BulletScene::ForgetContacts(std::vector<const btCollisionObject*>& colliders) {
  if (colliders.empty()) return;
  // The pairs stay; only the contact points they hold go (there are fewer of those to look
  // through than pairs), in one pass for all the colliders.
  std::sort(colliders.begin(), colliders.end());
  auto listed = [&colliders](const btCollisionObject* co) {
    return std::binary_search(colliders.begin(), colliders.end(), co);
  };
  for (int i = 0, n = dispatcher_->getNumManifolds(); i < n; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    if (m->getNumContacts() > 0 && (listed(m->getBody0()) || listed(m->getBody1()))) m->clearManifold();
  }
}

void BulletScene::WakeAround(const btCollisionObject& co, bool dynamic, bool kinematic) {
  struct Waker : btBroadphaseAabbCallback {
    const btCollisionObject* self;
    bool dynamic, kinematic;
    bool process(const btBroadphaseProxy* proxy) override {
      auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (other == self) return true;
      if (!other->isStaticOrKinematicObject()) {
        if (dynamic) other->activate(true);
      } else if (kinematic && other->isKinematicObject() && !other->isActive() && btRigidBody::upcast(other)) {
        other->forceActivationState(DISABLE_DEACTIVATION);  // it rests again later (RestStill)
      }
      return true;
    }
  } waker;
  waker.self = &co;
  waker.dynamic = dynamic;
  waker.kinematic = kinematic;
  const btBroadphaseProxy* proxy = co.getBroadphaseHandle();
  if (!proxy) return;
  const btVector3 pad(0.05f, 0.05f, 0.05f);
  broadphase_->aabbTest(proxy->m_aabbMin - pad, proxy->m_aabbMax + pad, waker);
  if (dynamic) lights_.WakeIn(proxy->m_aabbMin - pad, proxy->m_aabbMax + pad);
}

void BulletScene::StepLights(btScalar h, std::vector<ContactEvent>& events) {
  if (lights_.bodies().empty()) return;
  lights_.Step(h, world_->getGravity(), *broadphase_, events);
}

bool BulletScene::Resting(const void* side) { return !static_cast<const btCollisionObject*>(side)->isActive(); }

void BulletScene::CollectTouches(std::vector<TouchRecord>& out) const {
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const btCollisionObject* c0 = m->getBody0();
    const btCollisionObject* c1 = m->getBody1();
    if (!c0->isActive() && !c1->isActive()) continue;  // resting: the tracker keeps its pairs
    const Entry* e0 = EntryOf(c0);
    const Entry* e1 = EntryOf(c1);
    if (!e0 || !e1 || e0->Absent() || e1->Absent()) continue;
    if (!layers_.Collide(e0->layer, e1->layer)) continue;
    auto record = [&out, c0, c1](const Part* p0, const Part* p1, const btManifoldPoint& pt) {
      const bool swap = p1->id < p0->id;
      const Vec3 normalOn1 = FromBt(pt.m_normalWorldOnB);  // points from body 1 towards body 0
      TouchRecord r;
      r.idA = swap ? p1->id : p0->id;
      r.idB = swap ? p0->id : p1->id;
      r.sideA = swap ? c1 : c0;
      r.sideB = swap ? c0 : c1;
      r.trigger = p0->trigger || p1->trigger;
      r.distance = pt.getDistance();
      r.point = FromBt(pt.getPositionWorldOnB());
      r.normalToA = swap ? -normalOn1 : normalOn1;
      out.push_back(r);
    };
    auto relevant = [e0, e1](const Part* p0, const Part* p1) {
      return p0->trigger || p1->trigger || e0->dynamic || e1->dynamic;
    };

    const bool compound0 = c0->getUserIndex() < 0 && e0->compound;  // a body made of several colliders
    const bool compound1 = c1->getUserIndex() < 0 && e1->compound;
    if (!compound0 && !compound1) {
      // One collider on each side: one record, with the manifold's deepest point.
      const Part* p0 = PartOf(c0, -1);
      const Part* p1 = PartOf(c1, -1);
      if (!p0 || !p1 || !relevant(p0, p1)) continue;
      int deepest = 0;
      for (int j = 1; j < points; ++j)
        if (m->getContactPoint(j).getDistance() < m->getContactPoint(deepest).getDistance()) deepest = j;
      record(p0, p1, m->getContactPoint(deepest));
      continue;
    }
    // A compound's points may name different children: one record per collider pair met.
    const size_t first = out.size();
    const Part* last0 = nullptr;
    const Part* last1 = nullptr;
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      const Part* p0 = PartOf(c0, pt.m_index0);
      const Part* p1 = PartOf(c1, pt.m_index1);
      if (!p0 || !p1) continue;
      if (p0 == last0 && p1 == last1 && out.size() > first) {
        if (pt.getDistance() >= out.back().distance) continue;
        out.pop_back();  // a deeper point of the same pair replaces it
      } else if (!relevant(p0, p1)) {
        continue;
      }
      last0 = p0;
      last1 = p1;
      record(p0, p1, pt);
    }
  }
}

namespace {

// Whether a segment cast looks at a collider at all.
bool CastSees(const btCollisionObject* co, uint32_t layerMask, bool hitTriggers, const GameObject* skip) {
  const Entry* e = EntryOf(co);
  if (!e || e->Absent() || e->object == skip) return false;
  if (!LayerMatrix::InMask(layerMask, e->layer)) return false;
  if (!hitTriggers) {
    const Part* p = PartOf(co, -1);
    if (co->getUserIndex() >= 0 && p && p->trigger) return false;
  }
  return true;
}

struct SegmentCallback : btCollisionWorld::RayResultCallback {
  uint32_t layerMask = 0;
  bool hitTriggers = false;
  const GameObject* skip = nullptr;
  btVector3 from, to;
  RayHitPart best;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return CastSees(static_cast<const btCollisionObject*>(proxy->m_clientObject), layerMask, hitTriggers, skip);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Part* p = PartOf(r.m_collisionObject, child);
    if (!p || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                           : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    best.part = p;
    best.fraction = r.m_hitFraction;
    best.normal = FromBt(n);
    best.point = FromBt(from.lerp(to, r.m_hitFraction));
    return m_closestHitFraction;
  }
};

}  // namespace

RayHitPart BulletScene::Cast(const Vec3& from, const Vec3& to, uint32_t layerMask, bool hitTriggers,
                             const GameObject* skip) const {
  SegmentCallback cb;
  // GJK casts measure from the true surface; the default cast misses rays that start within
  // a shape's rounding margin of it, as short per-frame particle segments often do.
  cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  cb.layerMask = layerMask;
  cb.hitTriggers = hitTriggers;
  cb.skip = skip;
  cb.from = ToBt(from);
  cb.to = ToBt(to);
  if (from == to) return {};
  world_->rayTest(cb.from, cb.to, cb);
  return cb.best;
}

void BulletScene::CastMany(const std::vector<Vec3>& from, const std::vector<Vec3>& to, uint32_t layerMask,
                           const GameObject* skip, std::vector<Part*>& hits) const {
  hits.assign(from.size(), nullptr);
  if (from.empty()) return;
  // (glm's min and max take the same value as Bullet's setMin and setMax, without a branch.)
  Vec3 lo = from[0], hi = lo;
  for (size_t i = 0; i < from.size(); ++i) {
    lo = glm::min(glm::min(lo, from[i]), to[i]);
    hi = glm::max(glm::max(hi, from[i]), to[i]);
  }
  struct Gather : btBroadphaseAabbCallback {
    std::vector<NearCollider>* near;
    uint32_t layerMask;
    const GameObject* skip;
    bool process(const btBroadphaseProxy* proxy) override {
      const auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (CastSees(co, layerMask, false, skip))
        near->push_back({FromBt(proxy->m_aabbMin), FromBt(proxy->m_aabbMax), co});
      return true;
    }
  } gather;
  // The colliders near the segments with their bounds side by side, which each segment's test
  // then reads in one sweep.
  near_.clear();
  gather.near = &near_;
  gather.layerMask = layerMask;
  gather.skip = skip;
  broadphase_->aabbTest(ToBt(lo), ToBt(hi), gather);
  if (near_.empty()) return;

  for (size_t i = 0; i < from.size(); ++i) {
    if (from[i] == to[i]) continue;
    const Vec3 segLo = glm::min(from[i], to[i]), segHi = glm::max(from[i], to[i]);
    bool cast = false;
    SegmentCallback cb;
    btTransform start, end;
    for (const NearCollider& n : near_) {
      // Bullet's box test (TestAabbAgainstAabb2), on the bounds gathered.
      if (segLo.x > n.hi.x || segHi.x < n.lo.x || segLo.z > n.hi.z || segHi.z < n.lo.z || segLo.y > n.hi.y ||
          segHi.y < n.lo.y)
        continue;
      if (!cast) {
        cast = true;
        cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;  // as in Cast
        cb.from = ToBt(from[i]);
        cb.to = ToBt(to[i]);
        start = btTransform(btQuaternion::getIdentity(), cb.from);
        end = btTransform(btQuaternion::getIdentity(), cb.to);
      }
      btCollisionWorld::rayTestSingle(start, end, const_cast<btCollisionObject*>(n.co), n.co->getCollisionShape(),
                                      n.co->getWorldTransform(), cb);
    }
    hits[i] = cb.best.part;
  }
}

}  // namespace sundae::physics_detail
