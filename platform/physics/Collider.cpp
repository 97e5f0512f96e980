/*
 * Ties a collider to the physics world while it is enabled: OnEnable joins, OnDisable leaves, and
 * in between changed settings are passed on through ShapeChanged. The joined_ flag marks that
 * span, so a setter or Reflect outside it only stores values.
 */
#include "platform/physics/Collider.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/content/FieldSink.h"
#include "platform/content/WorldBounds.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace sundae {

void Collider::SetTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetCenter(const Vec3& center) {
  if (center == center_) return;
  center_ = center;
  ShapeChanged();
}

// Climbs from the collider's own object towards the root. A body that is off is passed over and
// the search goes on above it.
Ref<Rigidbody> Collider::attachedRigidbody() const {
  for (const Transform* t = &transform(); t; t = t->parent())
    if (auto r = t->gameObject()->GetComponent<Rigidbody>(); r && r->isActiveAndEnabled()) return r;
  return {};
}

void Collider::Reflect(FieldSink& f) {
  f.Field("isTrigger", isTrigger_);
  f.Field("center", center_, WorldBounds::kPosition);
  // Sent without comparing values, since a subclass may have read shape fields of its own just
  // before.
  ShapeChanged();
}

void Collider::OnEnable() {
  world().Service<PhysicsWorld>().Join(*this);
  joined_ = true;
}

void Collider::OnDisable() {
  if (!joined_) return;
  joined_ = false;
  if (auto* physics = world().FindService<PhysicsWorld>()) physics->Leave(*this);
}

void Collider::ShapeChanged() {
  if (!joined_) return;
  if (auto* physics = world().FindService<PhysicsWorld>()) physics->Changed(*this);
}

}  // namespace sundae
