#pragma once
// The state behind PhysicsWorld: the objects taking part (entries, in join order), the
// colliders by id, the emitters, and the contact bookkeeping. Internal to platform/physics;
// EntryBuilder.cpp builds and tears down entries, PoseSync.cpp moves poses in and out,
// ContactDelivery.cpp tells components their contacts, PhysicsWorld.cpp runs the frame.
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/BulletScene.h"
#include "platform/physics/internal/ContactTracker.h"
#include "platform/physics/internal/LayerMatrix.h"
#include "platform/physics/internal/PartIndex.h"
#include "platform/physics/internal/PhysicsEntry.h"

namespace sundae {

struct PhysicsWorld::Impl {
  Impl() : scene(layers) {}
  ~Impl();

  physics_detail::LayerMatrix layers;
  physics_detail::BulletScene scene;
  std::vector<std::unique_ptr<physics_detail::Entry>> entries;  // join order; null once gone
  size_t holes = 0;
  std::unordered_map<const GameObject*, physics_detail::Entry*> byObject;
  physics_detail::PartIndex<physics_detail::Part> byId;
  std::vector<ParticleEmitter*> emitters;
  std::vector<ParticleEmitter*> emitterPass;  // reused: the emitters a frame's pass simulates
  uint32_t nextId = 1;
  uint64_t nextSeq = 1;
  bool structureDirty = false;  // something joined, left or changed since the last build pass

  physics_detail::ContactTracker tracker;
  std::vector<physics_detail::TouchRecord> touches;
  std::vector<physics_detail::ContactEvent> events;
  std::vector<physics_detail::ContactEvent> lightEvents;  // the light bodies' events of a sub-step
  std::vector<Component*> deliveryList;                   // reused: the components of the side being told
  std::vector<const btCollisionObject*> resized;          // reused: colliders resized in this build pass
  std::vector<Transform*> descendants;                    // reused by MarkDescendantsDirty
  std::vector<Vec3> castStarts;                           // reused by particle casts
  std::vector<physics_detail::Part*> castHits;
  // What the per-step passes walk instead of every entry:
  std::vector<physics_detail::Entry*> touched;   // transform or settings changed since the last pose pass
  std::vector<physics_detail::Entry*> moving;    // kinematic bodies moved lately
  std::vector<physics_detail::Entry*> dynamics;  // dynamic Bullet bodies
  std::vector<physics_detail::Entry*> forced;    // bodies given a force for this frame's steps
  uint64_t frame = 0;                            // physics frames with time

  // ---- entries (EntryBuilder.cpp)
  // The object's entry; a dormant one comes back as a new one would (last in join order).
  physics_detail::Entry& EntryFor(GameObject& obj);
  // The part for a collider joining `e`: the one it left there, if any.
  std::unique_ptr<physics_detail::Part> PartFor(physics_detail::Entry& e, Collider& c);
  physics_detail::Entry* Find(const GameObject& obj) const;
  void MarkDirty(physics_detail::Entry& e);
  // Marks the entries of `obj`'s descendants (their body group may change).
  void MarkDescendantsDirty(GameObject& obj);
  // An entry without colliders or body goes dormant, or away once its object is destroyed.
  void DropIfEmpty(physics_detail::Entry& e);
  void Drop(physics_detail::Entry& e);
  // Builds the entry's Bullet objects afresh: TakeObjectState, the parts' shapes, then
  // BuildLight, or BuildBody and BuildStandaloneParts.
  void Build(physics_detail::Entry& e);
  void TakeObjectState(physics_detail::Entry& e);
  void BuildBody(physics_detail::Entry& e, Rigidbody& rb);
  // The body's flags and motion as the Rigidbody component says.
  static void SetUpBody(btRigidBody& body, physics_detail::Entry& e, Rigidbody& rb);
  void BuildStandaloneParts(physics_detail::Entry& e);
  void BuildLight(physics_detail::Entry& e);
  // Where the sphere of a light entry is for the entry's pose.
  static Vec3 LightCentre(const physics_detail::Entry& e, const physics_detail::Pose& pose) {
    return pose.position + pose.rotation * e.parts[0]->scaledCenter;
  }
  void Teardown(physics_detail::Entry& e);
  // Follows a change of the object's scale alone by resizing the shapes in place, which keeps
  // the colliders and their pairs in the broadphase (scale tweens run on many pieces at once).
  // False when the entry must be rebuilt instead.
  bool Rescale(physics_detail::Entry& e, const Vec3& scale);
  // Tears down absent objects and rebuilds changed ones.
  void ApplyStructure();
  void ApplyStructureIfDirty() {
    if (structureDirty) ApplyStructure();
  }
  void Compact();
  // Takes an entry that goes off the world's lists.
  void Unlist(physics_detail::Entry& e);
  void ListDynamic(physics_detail::Entry& e);
  void UnlistDynamic(physics_detail::Entry& e);
  void ListMoving(physics_detail::Entry& e);

  // ---- the frame (PoseSync.cpp, ContactDelivery.cpp)
  void ReadPoses();
  // Lets the kinematic bodies that did not move in this frame rest.
  void RestStill();
  // A body was given a force for this frame's steps.
  void Forced(physics_detail::Entry& e);
  // Before a sub-step of `h` seconds that ends at `fraction` of the frame.
  void PrepareSubStep(float fraction, float h);
  void WriteBack();
  // Adds the light bodies' events to the sub-step's, in delivery order.
  void MergeLightEvents();
  void DeliverContacts();
  void ClearForces();
  physics_detail::Part* Present(uint32_t id) const;
};

}  // namespace sundae
