#pragma once
// What OnCollisionEnter hands to each side of a new solid contact.
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace sundae {

struct Collision {
  Ref<Collider> collider;          // the other collider
  Ref<GameObject> gameObject;      // the other collider's object
  Ref<Rigidbody> rigidbody;        // the other side's body, if it has one
  Vec3 point{0, 0, 0};             // world contact point (the deepest one)
  Vec3 normal{0, 0, 0};            // world contact normal, pointing from the other side to this one
  Vec3 relativeVelocity{0, 0, 0};  // this side's velocity minus the other's, just before contact
};

}  // namespace sundae
