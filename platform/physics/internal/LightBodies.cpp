#include "platform/physics/internal/LightBodies.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>

namespace sundae::physics_detail {

namespace {

// How many steps of its motion a light body's region reaches ahead.
constexpr btScalar kStepsAhead = 32;
// The same for a kinematic body, by how far it was carried in its last step: a grain on the
// running stack moves further than its slack every step, and would gather at every step.
constexpr btScalar kCarriedStepsAhead = 16;
// Room around the sphere in its region, so that a body at rest keeps its region.
constexpr btScalar kSlack = 0.02f;
// A collider this close to the sphere counts as touching it (as for other colliders).
constexpr btScalar kTouchDistance = ContactTracker::kTouchDistance;
// Friction of a light body on a solid: the product of both sides' friction, as Bullet combines
// them (every collider has 0.6).
constexpr btScalar kFriction = 0.6f * 0.6f;
// A light body slower than this for this long falls asleep, as Bullet's bodies do.
constexpr btScalar kSleepSpeed = 0.8f;
constexpr btScalar kSecondsToSleep = 0.5f;

// A collider's user index 3 counts the candidate lists that hold it (Bullet starts it at -1;
// the scene sets it to 0 when the collider is added).
void Hold(btCollisionObject& co) { co.setUserIndex3(std::max(co.getUserIndex3(), 0) + 1); }
// The count stops at zero. Removing trusts it to skip its search, so each pointer that leaves a
// candidate list needs one call here.
void Release(btCollisionObject& co) { co.setUserIndex3(std::max(co.getUserIndex3() - 1, 0)); }

// The default distance stands for "no contact": it is far above the touch distance, so Touches
// drops a result that was never filled in.
struct Contact {
  btScalar distance = BT_LARGE_FLOAT;  // negative when overlapping
  btVector3 point{0, 0, 0};            // on the shape
  btVector3 normal{0, 1, 0};           // from the shape towards the sphere
};

// Contact of a sphere with a round shape around `centre` of radius `reach`.
Contact AroundPoint(const btVector3& c, btScalar r, const btVector3& centre, btScalar reach) {
  Contact out;
  const btVector3 d = c - centre;
  const btScalar len = d.length();
  // With both centres in one place there is no direction to take, so up is used instead of
  // dividing by zero.
  out.normal = len > SIMD_EPSILON ? d / len : btVector3(0, 1, 0);
  // Radii 0.1 and 1 with centres 1.05 apart give 1.05 - 0.1 - 1 = -0.05, an overlap of 0.05.
  out.distance = len - r - reach;
  out.point = centre + out.normal * reach;
  return out;
}

// Works in the box's own frame, where clamping the centre to the half extents gives the nearest
// point of the box. If clamping changes nothing, the centre is inside and a face has to be chosen
// instead.
Contact SphereBox(const btVector3& c, btScalar r, const btBoxShape& box, const btTransform& t) {
  const btVector3 half = box.getHalfExtentsWithMargin();
  const btVector3 local = t.invXform(c);
  btVector3 closest = local;
  closest.setMax(-half);
  closest.setMin(half);
  const btVector3 d = local - closest;
  Contact out;
  if (d.length2() > SIMD_EPSILON * SIMD_EPSILON) {
    const btScalar len = d.length();
    out.distance = len - r;
    out.normal = t.getBasis() * (d / len);
    out.point = t * closest;
    return out;
  }
  // The centre is inside the box: out through the nearest face.
  int axis = 0;
  // Looks for the axis with the least way out; on a tie the earlier axis stays. With half extents
  // of 1, a centre at (0.8, 0, 0) and a radius of 0.1, the depth is 0.2 along x and the distance
  // -0.3. Respond then moves the sphere to x = 1.1, where it just touches the face.
  btScalar depth = half[0] - btFabs(local[0]);
  for (int i = 1; i < 3; ++i)
    if (half[i] - btFabs(local[i]) < depth) {
      depth = half[i] - btFabs(local[i]);
      axis = i;
    }
  btVector3 n(0, 0, 0);
  n[axis] = local[axis] < 0 ? -1 : 1;
  btVector3 face = local;
  face[axis] = half[axis] * n[axis];
  out.distance = -depth - r;
  out.normal = t.getBasis() * n;
  out.point = t * face;
  return out;
}

// The point of the inner segment nearest to the centre turns the capsule into a sphere of the same
// radius around that point. This is done in the capsule's frame, so normal and point are turned
// back into world space afterwards.
Contact SphereCapsule(const btVector3& c, btScalar r, const btCapsuleShape& capsule, const btTransform& t) {
  const int up = capsule.getUpAxis();
  const btVector3 local = t.invXform(c);
  btVector3 onAxis(0, 0, 0);
  onAxis[up] = btClamped(local[up], -capsule.getHalfHeight(), capsule.getHalfHeight());
  Contact out = AroundPoint(local, r, onAxis, capsule.getRadius());
  out.normal = t.getBasis() * out.normal;
  out.point = t * out.point;
  return out;
}

Contact SphereCylinder(const btVector3& c, btScalar r, const btCylinderShape& cylinder, const btTransform& t) {
  const int up = cylinder.getUpAxis();
  const btVector3 half = cylinder.getHalfExtentsWithMargin();
  // Here height is half of the full height, measured from the middle to a cap. The radius is read
  // from an axis next to the up axis.
  const btScalar radius = half[(up + 1) % 3], height = half[up];
  const btVector3 local = t.invXform(c);
  const btScalar axial = local[up];
  btVector3 radial = local;
  radial[up] = 0;
  const btScalar rho = radial.length();
  btVector3 axis(0, 0, 0);
  axis[up] = 1;
  Contact out;
  btVector3 normal, point;
  if (rho > radius || btFabs(axial) > height) {
    // Outside: the nearest point of the solid cylinder.
    point = radial * (rho > radius ? radius / rho : btScalar(1)) + axis * btClamped(axial, -height, height);
    const btVector3 d = local - point;
    const btScalar len = d.length();
    normal = len > SIMD_EPSILON ? d / len : axis;
    out.distance = len - r;
  } else if (radius - rho < height - btFabs(axial)) {
    // Inside, nearer the side.
    normal = rho > SIMD_EPSILON ? radial / rho : btVector3(axis[1], axis[2], axis[0]);
    point = normal * radius + axis * axial;
    out.distance = -(radius - rho) - r;
  } else {
    // Inside, nearer a cap.
    normal = axis * (axial < 0 ? -1 : 1);
    point = radial + normal * height;
    out.distance = -(height - btFabs(axial)) - r;
  }
  out.normal = t.getBasis() * normal;
  out.point = t * point;
  return out;
}

// Any other convex shape: Bullet's distance test (with its penetration solver for overlaps).
Contact SphereConvex(const btVector3& c, btScalar r, const btConvexShape& shape, const btTransform& t) {
  struct Result : btDiscreteCollisionDetectorInterface::Result {
    Contact found;
    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    void addContactPoint(const btVector3& normalOnB, const btVector3& pointOnB, btScalar depth) override {
      // Keeps only the deepest point, should several be reported.
      if (depth >= found.distance) return;
      found.distance = depth;
      found.point = pointOnB;
      found.normal = normalOnB;
    }
  } result;
  btSphereShape probe(r);
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver penetration;
  btGjkPairDetector gjk(&probe, &shape, &simplex, &penetration);
  btDiscreteCollisionDetectorInterface::ClosestPointInput input;
  input.m_transformA = btTransform(btQuaternion::getIdentity(), c);
  input.m_transformB = t;
  input.m_maximumDistanceSquared = BT_LARGE_FLOAT;
  gjk.getClosestPoints(input, result, nullptr);
  return result.found;
}

Contact SphereShape(const btVector3& c, btScalar r, const btCollisionShape& shape, const btTransform& t) {
  switch (shape.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
      return AroundPoint(c, r, t.getOrigin(), static_cast<const btSphereShape&>(shape).getRadius());
    case BOX_SHAPE_PROXYTYPE:
      return SphereBox(c, r, static_cast<const btBoxShape&>(shape), t);
    case CAPSULE_SHAPE_PROXYTYPE:
      return SphereCapsule(c, r, static_cast<const btCapsuleShape&>(shape), t);
    case CYLINDER_SHAPE_PROXYTYPE:
      return SphereCylinder(c, r, static_cast<const btCylinderShape&>(shape), t);
    default:
      if (shape.isConvex()) return SphereConvex(c, r, static_cast<const btConvexShape&>(shape), t);
      // A shape that is neither listed above nor convex yields the default contact, which Touches
      // drops.
      return {};
  }
}

bool Overlap(const btVector3& lo, const btVector3& hi, const btVector3& lo2, const btVector3& hi2) {
  return lo.x() <= hi2.x() && lo2.x() <= hi.x() && lo.y() <= hi2.y() && lo2.y() <= hi.y() && lo.z() <= hi2.z() &&
         lo2.z() <= hi.z();
}

}  // namespace

LightBody& LightBodies::Add(Entry& entry, Part& sphere, btScalar radius, const btVector3& centre) {
  std::unique_ptr<LightBody> body;
  if (spare_.empty()) {
    body = std::make_unique<LightBody>();
  } else {
    body = std::move(spare_.back());
    spare_.pop_back();
    // As a new one, but with the leaf and the (empty) candidate list it had; an empty region
    // makes the first step gather its candidates.
    body->velocity.setZero();
    body->carried.setZero();
    body->pendingForce.setZero();
    body->inverseMass = 1;
    body->linearDamping = 0;
    body->kinematic = false;
    body->gravity = true;
    body->asleep = false;
    body->restTime = 0;
    body->region = btDbvtVolume::FromMM(btVector3(1, 1, 1), btVector3(-1, -1, -1));
  }
  body->entry = &entry;
  body->sphere = &sphere;
  body->radius = radius;
  body->position = centre;
  body->steppedAt = centre;
  body->index = bodies_.size();
  bodies_.push_back(std::move(body));
  return *bodies_.back();
}

// Takes constant time apart from the candidate list: the last body moves into the gap. The order
// of the bodies changes, so callers must not remove while walking the list.
void LightBodies::Remove(LightBody& body) {
  const size_t at = body.index;
  // The index must lead back to this very body. If it does not, the body is not in the list, and
  // it only gives up its candidates and its leaf.
  if (at >= bodies_.size() || bodies_[at].get() != &body) {
    Drop(body);
    return;
  }
  for (btCollisionObject* co : body.candidates) Release(*co);
  body.candidates.clear();
  body.entry = nullptr;  // spare: the queries pass its leaf by
  body.sphere = nullptr;
  spare_.push_back(std::move(bodies_[at]));
  // The slot was just emptied by the move above. If it is the last one, there is no body to move
  // in, and writing its index would go through a null pointer.
  if (at + 1 != bodies_.size()) {
    bodies_[at] = std::move(bodies_.back());
    bodies_[at]->index = at;
  }
  bodies_.pop_back();
}

void LightBodies::Drop(LightBody& body) {
  for (btCollisionObject* co : body.candidates) Release(*co);
  body.candidates.clear();
  if (body.leaf) regions_.remove(body.leaf);
  body.leaf = nullptr;
}

size_t LightBodies::awakeCount() const {
  size_t n = 0;
  for (const auto& b : bodies_)
    if (!b->kinematic && !b->asleep) ++n;
  return n;
}

// Counts the contacts recorded by each body's last step. A sleeping body is not stepped, so its
// contacts still count.
size_t LightBodies::contactCount() const {
  size_t n = 0;
  for (const auto& b : bodies_) n += b->sphere->lightContacts.size();
  return n;
}

// Reads the body's entry, so it must not be called for a spare body. Step does not ask again: a
// collider that passed here stays a candidate until the next Gather or its removal.
bool LightBodies::Meets(const LightBody& body, const btCollisionObject& co) const {
  if (co.getCollisionShape()->getShapeType() == EMPTY_SHAPE_PROXYTYPE) return false;
  const Entry* other = EntryOf(&co);
  if (!other || other == body.entry) return false;
  if (other->bodyGroup != 0 && other->bodyGroup == body.entry->bodyGroup) return false;  // rides on it
  return layers_.Collide(body.entry->layer, other->layer);
}

// ---------------------------------------------------------------- keeping the candidates

void LightBodies::Gather(LightBody& body, btScalar h, const btVector3& gravity, btBroadphaseInterface& broadphase) {
  // The region: where the sphere is, and where it will be over the next steps if nothing stops it.
  const btScalar ahead = body.kinematic || body.asleep ? 0 : kStepsAhead * h;
  const btVector3 fall = body.gravity && !body.kinematic ? gravity : btVector3(0, 0, 0);
  btVector3 lo = body.position, hi = body.position;
  for (const btScalar s : {ahead * 0.5f, ahead}) {
    const btVector3 p = body.position + body.velocity * s + fall * (0.5f * s * s);
    lo.setMin(p);
    hi.setMax(p);
  }
  // A kinematic body only ever touches triggers and dynamic bodies, and neither the order of
  // its candidates nor a few more of them change what it touches: its region reaches ahead
  // along the way it is being carried.
  if (body.kinematic) {
    const btVector3 p = body.position + body.carried * kCarriedStepsAhead;
    lo.setMin(p);
    hi.setMax(p);
  }
  const btScalar pad = body.radius + kTouchDistance + kSlack;
  lo -= btVector3(pad, pad, pad);
  hi += btVector3(pad, pad, pad);
  body.region = btDbvtVolume::FromMM(lo, hi);
  if (body.leaf)
    regions_.update(body.leaf, body.region);
  else
    body.leaf = regions_.insert(body.region, &body);

  struct Collect : btBroadphaseAabbCallback {
    const LightBodies* self;
    const LightBody* body;
    std::vector<btCollisionObject*>* out;
    bool process(const btBroadphaseProxy* proxy) override {
      auto* co = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (self->Meets(*body, *co)) out->push_back(co);
      return true;
    }
  } collect;
  gathered_.clear();
  collect.self = this;
  collect.body = &body;
  collect.out = &gathered_;
  broadphase.aabbTest(lo, hi, collect);
  for (btCollisionObject* co : gathered_) Hold(*co);
  for (btCollisionObject* co : body.candidates) Release(*co);
  body.candidates.assign(gathered_.begin(), gathered_.end());
}

void LightBodies::BoundsChanged(btCollisionObject& co) {
  // Without a root no body has been stepped yet, and each gathers its own candidates at its first
  // step.
  if (!regions_.m_root) return;
  const btBroadphaseProxy* proxy = co.getBroadphaseHandle();
  if (!proxy) return;
  struct Find : btDbvt::ICollide {
    std::vector<LightBody*>* out;
    void Process(const btDbvtNode* n) override {
      auto* b = static_cast<LightBody*>(n->data);
      if (b->entry) out->push_back(b);
    }
  } find;
  found_.clear();
  find.out = &found_;
  regions_.collideTV(regions_.m_root, btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax), find);
  for (LightBody* b : found_) {
    if (!Meets(*b, co)) continue;
    // A collider is listed at most once per body. Removing erases a single entry, and a second one
    // would be left behind as a dangling pointer.
    if (std::find(b->candidates.begin(), b->candidates.end(), &co) == b->candidates.end()) {
      b->candidates.push_back(&co);
      Hold(co);
    }
    // Also for a collider already in the list: it has moved, so a sleeping body near it has to be
    // tested again.
    Wake(*b);
  }
}

void LightBodies::Removing(btCollisionObject& co) {
  // Saves the walk over all bodies for a collider that no list holds. Spare bodies need no search,
  // as their lists are empty.
  if (co.getUserIndex3() <= 0) return;
  for (auto& b : bodies_) {
    auto it = std::find(b->candidates.begin(), b->candidates.end(), &co);
    if (it == b->candidates.end()) continue;
    b->candidates.erase(it);
    Wake(*b);  // it may have rested on it
  }
  co.setUserIndex3(0);
}

// Reaches bodies through their leaves. One that has not been stepped yet may have no leaf, but it
// starts awake anyway.
void LightBodies::WakeIn(const btVector3& lo, const btVector3& hi) {
  if (!regions_.m_root) return;
  struct Waker : btDbvt::ICollide {
    LightBodies* self;
    void Process(const btDbvtNode* n) override {
      auto* b = static_cast<LightBody*>(n->data);
      if (b->entry) self->Wake(*b);
    }
  } waker;
  waker.self = this;
  regions_.collideTV(regions_.m_root, btDbvtVolume::FromMM(lo, hi), waker);
}

void LightBodies::Wake(LightBody& body) {
  body.asleep = false;
  body.restTime = 0;
}

void LightBodies::WakeAll() {
  for (auto& b : bodies_) Wake(*b);
}

// ---------------------------------------------------------------- the step

void LightBodies::Step(btScalar h, const btVector3& gravity, btBroadphaseInterface& broadphase,
                       std::vector<ContactEvent>& events) {
  for (auto& owned : bodies_) {
    LightBody& b = *owned;
    // (A sleeping one is passed by before its object is looked at: most lie asleep.)
    if ((b.asleep && !b.kinematic) || b.entry->Absent()) continue;
    if (!b.kinematic) {
      b.entry->preStepVelocity = FromBt(b.velocity);
      // As Bullet integrates a body: damping, then gravity and forces, then the move.
      if (b.linearDamping != damping_.linear || h != damping_.step)
        damping_ = {b.linearDamping, h, btPow(btScalar(1) - b.linearDamping, h)};
      b.velocity *= damping_.factor;
      if (b.gravity) b.velocity += gravity * h;
      b.velocity += b.pendingForce * (b.inverseMass * h);
      b.position += b.velocity * h;
    }
    if (b.kinematic) b.carried = b.position - b.steppedAt;
    b.steppedAt = b.position;
    const btScalar reach = b.radius + kTouchDistance;
    const btVector3 lo = b.position - btVector3(reach, reach, reach);
    const btVector3 hi = b.position + btVector3(reach, reach, reach);
    if (!b.leaf || !b.region.Contain(btDbvtVolume::FromMM(lo, hi))) Gather(b, h, gravity, broadphase);

    touches_.clear();
    for (const btCollisionObject* co : b.candidates) {
      const btBroadphaseProxy* proxy = co->getBroadphaseHandle();
      if (!proxy || !Overlap(lo, hi, proxy->m_aabbMin, proxy->m_aabbMax) || EntryOf(co)->Absent()) continue;
      const size_t first = touches_.size();
      Touches(b, *co);
      if (!b.kinematic && !b.sphere->trigger)
        for (size_t i = first; i < touches_.size(); ++i)
          if (!touches_[i].trigger && co->hasContactResponse()) Respond(b, touches_[i], *co);
    }
    Events(b, events);

    if (!b.kinematic) {
      b.restTime = b.velocity.length2() < kSleepSpeed * kSleepSpeed ? b.restTime + h : 0;
      if (b.restTime >= kSecondsToSleep) {
        b.asleep = true;
        b.velocity.setZero();
        b.entry->preStepVelocity = Vec3(0);
      }
    }
  }
}

void LightBodies::Touches(const LightBody& b, const btCollisionObject& co) {
  const Entry& other = *EntryOf(&co);
  const btCollisionShape& shape = *co.getCollisionShape();
  auto test = [&](const btCollisionShape& s, const btTransform& t, int child) {
    Part* part = PartOf(&co, child);
    if (!part) return;
    const bool trigger = b.sphere->trigger || part->trigger;
    // Which pairs the contact rules care about: a trigger on either side, or a dynamic body.
    if (!trigger && b.kinematic && !other.dynamic) return;
    const Contact c = SphereShape(b.position, b.radius, s, t);
    // A small gap still counts. Respond pushes a sphere out to distance zero, and without this
    // margin a resting one would flicker between touching and not touching.
    if (c.distance > kTouchDistance) return;
    touches_.push_back({part, trigger, c.distance, c.point, c.normal});
  };
  if (shape.getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    for (int i = 0; i < compound.getNumChildShapes(); ++i)
      test(*compound.getChildShape(i), co.getWorldTransform() * compound.getChildTransform(i), i);
  } else {
    // Child -1 stands for the collider's only shape; the children of a compound are numbered from
    // 0.
    test(shape, co.getWorldTransform(), -1);
  }
}

// Changes only the light body; the collider feels nothing. On a still floor, velocity (3, -2, 0)
// has an approach of -2, friction may take 0.36 * 2 = 0.72 of the sliding, and (2.28, 0, 0) is
// left.
void LightBodies::Respond(LightBody& b, const Touch& t, const btCollisionObject& co) {
  btVector3 carried(0, 0, 0);
  // The speed of the collider at the touched point, including its spin. Working relative to it
  // lets a moving platform carry grains along.
  if (const btRigidBody* body = btRigidBody::upcast(&co))
    carried = body->getVelocityInLocalPoint(t.point - body->getCenterOfMassPosition());
  // Out of the solid, and no further into it; friction takes away sliding speed.
  if (t.distance < 0) b.position += t.normal * -t.distance;
  const btVector3 relative = b.velocity - carried;
  const btScalar approach = relative.dot(t.normal);
  // Already moving apart or level: changing the velocity now would pull the body back to the
  // surface.
  if (approach >= 0) return;
  const btVector3 sliding = relative - t.normal * approach;
  b.velocity -= t.normal * approach;
  const btScalar speed = sliding.length();
  const btScalar most = kFriction * -approach;
  // When friction can take all the sliding, the body ends with exactly the collider's speed at
  // that point. The first case also keeps a sliding speed of zero out of the division.
  b.velocity -= speed <= most ? sliding : sliding * (most / speed);
}

void LightBodies::Events(LightBody& b, std::vector<ContactEvent>& events) {
  std::vector<LightContact>& now = b.sphere->lightContacts;
  // Most steps touch what the last one did (or nothing): no events then.
  if (touches_.size() == now.size()) {
    bool same = true;
    for (size_t i = 0; i < now.size() && same; ++i)
      same = touches_[i].other->id == now[i].otherId && touches_[i].trigger == now[i].trigger;
    // The comparison goes by position in the list. The same contacts in another order take the
    // long way below, which raises no events for them either.
    if (same) return;
  }
  before_.assign(now.begin(), now.end());
  now.clear();
  const uint32_t self = b.sphere->id;
  auto event = [&](ContactEvent::Kind kind, uint32_t other, const btVector3& point, const btVector3& towardsSelf) {
    // The lower id comes first, and the normal is turned to match, so it points towards the first
    // collider whichever side the sphere is on.
    const bool selfFirst = self < other;
    const Vec3 n = FromBt(towardsSelf);
    events.push_back({kind, selfFirst ? self : other, selfFirst ? other : self, FromBt(point), selfFirst ? n : -n});
  };
  for (const Touch& t : touches_) {
    const uint32_t other = t.other->id;
    now.push_back({other, t.trigger});
    auto was =
        std::find_if(before_.begin(), before_.end(), [other](const LightContact& c) { return c.otherId == other; });
    if (was == before_.end()) {
      event(t.trigger ? ContactEvent::Kind::TriggerEnter : ContactEvent::Kind::CollisionEnter, other, t.point,
            t.normal);
      continue;
    }
    if (was->trigger != t.trigger) {
      // The pair changed kind (a collider turned solid or trigger): it ends and starts again.
      if (was->trigger) {
        event(ContactEvent::Kind::TriggerExit, other, btVector3(0, 0, 0), btVector3(0, 0, 0));
        event(ContactEvent::Kind::CollisionEnter, other, t.point, t.normal);
      } else {
        // A solid contact ends without an event of its own, so only the start of the trigger is
        // reported.
        event(ContactEvent::Kind::TriggerEnter, other, t.point, t.normal);
      }
    }
    // Zero marks an entry as matched, which relies on no collider having id 0. What is still
    // unmarked after the loop is no longer touched; of those, only triggers get an exit event.
    was->otherId = 0;  // seen
  }
  for (const LightContact& c : before_)
    if (c.otherId != 0 && c.trigger)
      event(ContactEvent::Kind::TriggerExit, c.otherId, btVector3(0, 0, 0), btVector3(0, 0, 0));
}

}  // namespace sundae::physics_detail
