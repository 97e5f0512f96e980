#pragma once
// Draws a mesh on its object with a list of materials (a mesh part picks one by index).
// The renderer reads it while it is active and enabled.
//
// Materials are shared content assets: SetMaterial swaps which one is used and changes no
// asset. To change the look of this renderer alone (a colour tween on one piece), take
// materialInstance(): the slot then holds the renderer's own copy, kept as long as the renderer.
#include <memory>
#include <vector>

#include "platform/Component.h"

namespace sundae {

class Material;
class Mesh;
struct MeshPart;

class MeshRenderer : public Component {
 public:
  MeshRenderer();
  ~MeshRenderer() override;

  const Mesh* mesh() const { return mesh_; }
  void SetMesh(const Mesh* mesh) { mesh_ = mesh; }

  // The first material; null when there is none.
  const Material* material() const { return materials_.empty() ? nullptr : materials_.front(); }
  // Replaces the first material (adds it when the list is empty).
  void SetMaterial(const Material* material);
  const std::vector<const Material*>& materials() const { return materials_; }
  void SetMaterials(std::vector<const Material*> materials) { materials_ = std::move(materials); }

  // This renderer's own copy of material `index`, made on first call from the material in
  // that slot (or a plain white one when the slot is empty or beyond the list).
  Material& materialInstance(size_t index = 0);

  // The material a part of the mesh is drawn with: its index, or the last one when beyond.
  const Material* MaterialFor(const MeshPart& part) const;

  bool castShadows() const { return castShadows_; }
  void SetCastShadows(bool on) { castShadows_ = on; }

  void Reflect(FieldSink& f) override;

 private:
  const Mesh* mesh_ = nullptr;
  std::vector<const Material*> materials_;
  bool castShadows_ = true;
  std::vector<std::unique_ptr<Material>> instances_;
};

}  // namespace sundae
