#pragma once
// Light bodies: small spheres (powder grains) that the physics world moves by itself instead of
// handing them to Bullet, because they come in great numbers and each one in Bullet costs a
// rigid body, a broadphase leaf that is moved and paired every few steps, solver and island
// work. Internal to platform/physics.
//
// A light body falls under gravity and drag, is kept out of solid colliders (it stops its
// approach and slides with friction), and touches triggers and solids like any body; it never
// turns, pushes nothing, and never meets another light body. It is not in Bullet's broadphase,
// so rays and particles pass through it.
//
// Finding what it touches: each light body keeps a region, the bounds of where it will be over
// the next few steps, in a tree of its own, and the list of colliders whose broadphase bounds
// reach that region (its candidates). The list is gathered from the broadphase when the body
// leaves its region, and kept up as the world changes: a collider whose bounds moved or that
// was added joins the lists of the regions its bounds reach, a removed one leaves every list
// that holds it. So each step a light body tests only its few candidates, and grains never look
// at each other.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/internal/ContactTracker.h"
#include "platform/physics/internal/LayerMatrix.h"
#include "platform/physics/internal/PhysicsEntry.h"

namespace sundae::physics_detail {

struct LightBody {
  Entry* entry = nullptr;
  size_t index = 0;  // in the list of light bodies
  Part* sphere = nullptr;
  btScalar radius = 0;
  btVector3 position{0, 0, 0};  // of the sphere's centre
  btVector3 velocity{0, 0, 0};
  // A kinematic body is placed by the caller (a grain stuck on a running stack piece): where it
  // was at its last step, and how far it was carried since.
  btVector3 steppedAt{0, 0, 0};
  btVector3 carried{0, 0, 0};
  btVector3 pendingForce{0, 0, 0};  // for the next step
  btScalar inverseMass = 1;
  btScalar linearDamping = 0;  // fraction of speed lost per second, as Bullet's damping
  bool kinematic = false;
  bool gravity = true;
  bool asleep = false;
  btScalar restTime = 0;  // seconds below the sleeping speed
  btDbvtNode* leaf = nullptr;
  btDbvtVolume region;
  std::vector<btCollisionObject*> candidates;
};

class LightBodies {
 public:
  explicit LightBodies(const LayerMatrix& layers) : layers_(layers) {}
  // The colliders the bodies hold may be gone already: nothing is released.
  ~LightBodies() = default;
  LightBodies(const LightBodies&) = delete;
  LightBodies& operator=(const LightBodies&) = delete;

  // A new light body for `sphere` of `entry`, centred at `centre`; its candidates are gathered
  // from `broadphase` at the first step.
  LightBody& Add(Entry& entry, Part& sphere, btScalar radius, const btVector3& centre);
  void Remove(LightBody& body);
  const std::vector<std::unique_ptr<LightBody>>& bodies() const { return bodies_; }
  size_t awakeCount() const;
  size_t contactCount() const;

  // ---- kept up by the scene as Bullet's colliders change
  // A collider was added or its broadphase bounds changed.
  void BoundsChanged(btCollisionObject& co);
  // A collider is about to leave the world.
  void Removing(btCollisionObject& co);
  // Wakes the light bodies whose regions reach the box.
  void WakeIn(const btVector3& lo, const btVector3& hi);
  void Wake(LightBody& body);
  void WakeAll();

  // Moves every awake dynamic light body by one step of `h` seconds (kinematic ones were
  // placed by the caller) and finds their contacts, appending the contact events of this step.
  void Step(btScalar h, const btVector3& gravity, btBroadphaseInterface& broadphase, std::vector<ContactEvent>& events);

 private:
  struct Touch {
    Part* other;
    bool trigger;
    btScalar distance;
    btVector3 point, normal;  // on the other collider; the normal points towards the sphere
  };
  bool Meets(const LightBody& body, const btCollisionObject& co) const;
  void Gather(LightBody& body, btScalar h, const btVector3& gravity, btBroadphaseInterface& broadphase);
  void Drop(LightBody& body);
  // Contacts of the body's sphere with one candidate (one per collider of it).
  void Touches(const LightBody& body, const btCollisionObject& co);
  void Respond(LightBody& body, const Touch& t, const btCollisionObject& co);
  void Events(LightBody& body, std::vector<ContactEvent>& events);

  const LayerMatrix& layers_;
  std::vector<std::unique_ptr<LightBody>> bodies_;  // each moves on its own, so their order does not matter
  // Bodies that were removed, kept for the next ones (grains come and go every frame). Each
  // keeps its leaf in the tree of regions, unseen by the queries, so no tree node is made anew.
  std::vector<std::unique_ptr<LightBody>> spare_;
  btDbvt regions_;
  std::vector<Touch> touches_;                // reused: the contacts of the body being stepped
  std::vector<LightBody*> found_;             // reused by tree queries
  std::vector<btCollisionObject*> gathered_;  // reused: the candidates being gathered
  std::vector<LightContact> before_;          // reused: the body's contacts of the last step
  struct Damping {
    btScalar linear = -1, step = -1, factor = 1;  // the last damping power taken
  } damping_;
};

}  // namespace sundae::physics_detail
