#pragma once
// The simulation state of one object that takes part in physics: its joined colliders (parts),
// its own rigid body, and the Bullet objects built from them. Internal to platform/physics.
//
// Every Bullet collision object points back here: user pointer = the Entry, user index = the
// index of the standalone part in `parts`, or -1 for the entry's rigid body (whose solid parts
// are `bodyParts`, by child index of its compound shape).
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/internal/BulletConvert.h"

namespace sundae::physics_detail {

struct Entry;
struct LightBody;

// A pair a light body's collider touched after the last step (light bodies track their own
// contacts; see LightBodies.h).
struct LightContact {
  uint32_t otherId = 0;
  bool trigger = false;
};

// One joined collider.
struct Part {
  Collider* collider = nullptr;
  uint32_t id = 0;  // new for every join; pairs of contacts are keyed by it
  Entry* entry = nullptr;
  // As built:
  bool trigger = false;
  ColliderShape local;  // the collider's shape before scaling (a change of it rebuilds the part)
  Vec3 scaledCenter{0, 0, 0};
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> standalone;  // null while the part is in its body's shape
  // The sphere of a light body: what it touched after the last step. Kept across rebuilds of
  // the body, as the contact tracker keeps the pairs of other colliders.
  std::vector<LightContact> lightContacts;
};

// Hands a kinematic body the pose of the coming sub-step; Bullet derives its velocity from it.
class KinematicMotionState : public btMotionState {
 public:
  btTransform target = btTransform::getIdentity();
  void getWorldTransform(btTransform& t) const override { t = target; }
  void setWorldTransform(const btTransform&) override {}
};

// What a Rigidbody component reaches while it is simulated.
struct BodyLink {
  btRigidBody* body = nullptr;  // null for a light body
  LightBody* light = nullptr;
  Entry* entry = nullptr;
};

// It watches its object's transform: a change queues it for the next build and pose pass,
// so that the passes look only at what changed.
struct Entry final : Transform::Watcher {
  GameObject* object = nullptr;
  uint64_t seq = 0;  // join order of the object; also names its body group
  size_t slot = 0;   // index in the world's entry list
  std::vector<std::unique_ptr<Part>> parts;
  Rigidbody* rigidbody = nullptr;  // the object's own joined body
  bool dirty = true;
  bool built = false;
  // Its object has no joined collider or body now (switched off, as a pooled powder grain is
  // between its uses): it is out of the simulation and its lists, and kept with the parts of
  // the colliders that left, so that switching them on again makes nothing anew.
  bool dormant = false;
  std::vector<std::unique_ptr<Part>> spareParts;

  // What the last build saw and decided.
  int layer = 0;
  Transform* parent = nullptr;
  Vec3 scale{1, 1, 1};
  bool bodied = false;     // has a body of its own or rides on an ancestor's
  uint64_t bodyGroup = 0;  // seq of the entry whose body it moves with; 0 without a body
  bool dynamic = false;
  bool kinematic = false;
  bool moved = false;  // a body-less entry that game code has moved (it stays active)

  // The world's lists it is in.
  std::vector<Entry*>* touchedList = nullptr;  // where it queues itself
  bool touched = false;                        // queued for the next build and pose pass
  bool moving = false;                         // a kinematic body moved lately (the world's moving list)
  uint64_t movedFrame = 0;                     // the last frame its transform moved it (kinematic)
  int dynamicSlot = -1;                        // index in the world's list of dynamic Bullet bodies
  bool forced = false;                         // has a force for this frame's steps
  std::unique_ptr<btRigidBody> body;
  bool bodyInWorld = false;    // `body` is in Bullet's world (see Build)
  LightBody* light = nullptr;  // instead of `body`, for a light body (owned by the scene's LightBodies)
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btCollisionShape> emptyShape;
  std::unique_ptr<KinematicMotionState> motion;
  std::vector<Part*> bodyParts;
  BodyLink link;

  Pose pose;  // the pose last exchanged with the transform
  Pose kinematicFrom, kinematicTo;
  Vec3 preStepVelocity{0, 0, 0};

  bool Absent() const { return object->destroyed(); }
  void Touch() {
    if (touched) return;
    touched = true;
    touchedList->push_back(this);
  }
  void TransformChanged() override { Touch(); }
};

inline Entry* EntryOf(const btCollisionObject* co) { return static_cast<Entry*>(co->getUserPointer()); }

// The part a contact or ray hit belongs to; `childIndex` is the compound child, if any.
inline Part* PartOf(const btCollisionObject* co, int childIndex) {
  Entry* e = EntryOf(co);
  if (!e) return nullptr;
  const int index = co->getUserIndex();
  if (index >= 0) return index < static_cast<int>(e->parts.size()) ? e->parts[index].get() : nullptr;
  if (e->bodyParts.empty()) return nullptr;
  if (!e->compound) return e->bodyParts[0];
  if (childIndex >= 0 && childIndex < static_cast<int>(e->bodyParts.size())) return e->bodyParts[childIndex];
  return nullptr;
}

// Where a standalone part sits for its entry's pose: the centre offset turns with the object.
inline btTransform PartTransform(const Pose& pose, const Part& p) {
  return btTransform(ToBt(pose.rotation), ToBt(pose.position + pose.rotation * p.scaledCenter));
}

}  // namespace sundae::physics_detail
