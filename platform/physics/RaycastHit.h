#pragma once
// The first collider a ray or a segment meets.
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/physics/Collider.h"

namespace sundae {

struct RaycastHit {
  Ref<Collider> collider;
  Ref<GameObject> gameObject;
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};
  float distance = 0;
};

}  // namespace sundae
