#pragma once
// A sphere collider. With a non-uniform object scale the largest axis scale applies.
#include "platform/physics/Collider.h"

namespace sundae {

class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);

  ColliderShape LocalShape() const override;
  void Reflect(FieldSink& f) override;

 private:
  float radius_ = 0.5f;
};

}  // namespace sundae
