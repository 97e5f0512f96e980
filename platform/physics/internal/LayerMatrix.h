#pragma once
// Which layers collide with which: a symmetric 32×32 bit matrix, all set at the start.
// Internal to platform/physics.
#include <cstdint>

namespace sundae::physics_detail {

class LayerMatrix {
 public:
  static constexpr int kLayers = 32;

  LayerMatrix() {
    for (auto& row : rows_) row = 0xFFFFFFFFu;
  }
  static bool Valid(int layer) { return layer >= 0 && layer < kLayers; }
  // Layers outside 0..31 collide with everything.
  bool Collide(int a, int b) const {
    if (!Valid(a) || !Valid(b)) return true;
    return (rows_[a] >> b) & 1u;
  }
  void Set(int a, int b, bool collide) {
    if (collide) {
      rows_[a] |= 1u << b;
      rows_[b] |= 1u << a;
    } else {
      rows_[a] &= ~(1u << b);
      rows_[b] &= ~(1u << a);
    }
  }
  static bool InMask(uint32_t mask, int layer) { return !Valid(layer) ? mask == 0xFFFFFFFFu : ((mask >> layer) & 1u); }

 private:
  uint32_t rows_[kLayers];
};

}  // namespace sundae::physics_detail
