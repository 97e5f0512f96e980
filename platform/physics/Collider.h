#pragma once
// Base of every collider: the part of an object that touches other objects.
//
// A collider takes part in contacts while it is enabled and its object is active. It belongs
// to the rigid body on its own object when there is one; a collider without its own body but
// below an object with one follows its object's transform and counts as bodied for the
// contact rules (see PhysicsWorld.h). The shape scales with the object's lossy scale, and
// `center` is an offset in the object's local units.
//
// A trigger reports trigger enter and exit and pushes nothing; a solid collider blocks dynamic
// bodies and reports collision enter when a dynamic body meets it. Settings changed at run
// time (trigger flag, centre, size) take effect at the next physics step; the contacts of a
// collider that changes from trigger to solid (or back) end and start again in the new kind.
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/physics/ColliderShape.h"

namespace sundae {

class Rigidbody;

class Collider : public Component {
 public:
  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  const Vec3& center() const { return center_; }
  void SetCenter(const Vec3& center);

  // The rigid body this collider moves with: its own object's, else the nearest ancestor's.
  Ref<Rigidbody> attachedRigidbody() const;

  // The collider's geometry in local units, before the object's scale.
  virtual ColliderShape LocalShape() const = 0;

  void Reflect(FieldSink& f) override;

 protected:
  // OnEnable / OnDisable (the world calls them as the collider or its object turns on or
  // off): join and leave the physics world. Leaving ends the collider's contacts silently.
  void OnEnable() override;
  void OnDisable() override;
  // Subclasses call it when a shape setting changes at run time.
  void ShapeChanged();

 private:
  bool isTrigger_ = false;
  Vec3 center_{0, 0, 0};
  bool joined_ = false;
};

}  // namespace sundae
