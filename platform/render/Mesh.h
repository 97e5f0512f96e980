#pragma once
// A shape made of simple parts, so designers can build a scoop, a cone or a customer without
// a modelling tool. Content example, a cone with a scoop on top:
//
//   "parts": [{"shape": 3, "size": [0.5, 0.8, 0.5], "rotation": [180, 0, 0]},
//             {"shape": 1, "size": [0.6, 0.6, 0.6], "offset": [0, 0.55, 0], "material": 1}]
#include <vector>

#include "platform/content/Asset.h"
#include "platform/render/MeshPart.h"

namespace sundae {

class Mesh : public Asset {
 public:
  struct Bounds {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};
  };

  std::vector<MeshPart> parts;

  // A box in the mesh's own space that holds every part (all zero without parts).
  Bounds bounds() const;
  void Reflect(FieldSink& f) override;
};

}  // namespace sundae
