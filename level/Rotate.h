#pragma once
// Spins a decoration about its own z axis at rotateSpeed degrees per second.
#include "platform/Component.h"
#include "platform/Math.h"

namespace sundae {

class Rotate : public Component {
 public:
  // The designers' range of the speed setting; values outside are brought into it.
  static constexpr float kMinSpeed = -1000.0f;
  static constexpr float kMaxSpeed = 1000.0f;

  float rotateSpeed = 360.0f;

  void Reflect(FieldSink& f) override;

 protected:
  // First frame: fixes the rotation per second.
  void Start() override;
  // Every frame: turns by the rotation per second times the smoothed frame time.
  void Update() override;

 private:
  Vec3 _rotate{0, 0, 0};
};

}  // namespace sundae
