#pragma once
// A box collider: `size` is the full edge length along each local axis.
#include "platform/physics/Collider.h"

namespace sundae {

class BoxCollider : public Collider {
 public:
  const Vec3& size() const { return size_; }
  void SetSize(const Vec3& size);

  ColliderShape LocalShape() const override;
  void Reflect(FieldSink& f) override;

 private:
  Vec3 size_{1, 1, 1};
};

}  // namespace sundae
