#pragma once
// A capsule collider along one local axis (`direction`: 0 = x, 1 = y, 2 = z). `height` is
// the length from cap to cap; it never gets shorter than the diameter.
#include "platform/physics/Collider.h"

namespace sundae {

class CapsuleCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  int direction() const { return direction_; }
  void SetDirection(int axis);

  ColliderShape LocalShape() const override;
  void Reflect(FieldSink& f) override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace sundae
