#pragma once
// A directional light: it shines along its object's forward axis over the whole scene.
#include "platform/Component.h"
#include "platform/Math.h"

namespace sundae {

class Light : public Component {
 public:
  Color color;
  float intensity = 1.0f;
  bool shadows = true;

  Vec3 direction() const;  // world direction the light travels
  void Reflect(FieldSink& f) override;
};

}  // namespace sundae
