#pragma once
// How a surface looks: a base colour, an optional texture, a glow and a highlight. Materials
// of the content are shared assets; a renderer can make its own copy to change (see
// MeshRenderer::materialInstance).
#include <string>

#include "platform/Math.h"
#include "platform/content/Asset.h"

namespace sundae {

class Material : public Asset {
 public:
  Color color;                 // base colour, multiplied with the texture
  std::string texture;         // texture name; empty: none
  Color emission{0, 0, 0, 1};  // added light, independent of the scene's lights
  float shininess = 0.0f;      // 0 matte to 1 glossy

  void Reflect(FieldSink& f) override;
};

}  // namespace sundae
