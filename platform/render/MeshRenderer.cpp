/*
 * Keeps the list of material pointers that mesh parts index into; a slot points at a shared asset
 * or at a copy owned through instances_.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>

#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace sundae {

SUNDAE_REGISTER_COMPONENT(MeshRenderer)

MeshRenderer::MeshRenderer() = default;
// Defined here because unique_ptr needs the complete Material type to delete it.
MeshRenderer::~MeshRenderer() = default;

void MeshRenderer::Reflect(FieldSink& f) {
  f.Field("mesh", mesh_);
  f.Field("materials", materials_);
  f.Field("castShadows", castShadows_);
}

void MeshRenderer::SetMaterial(const Material* material) {
  if (materials_.empty())
    materials_.push_back(material);
  else
    materials_.front() = material;
}

Material& MeshRenderer::materialInstance(size_t index) {
  if (index >= materials_.size()) materials_.resize(index + 1, nullptr);
  const Material* current = materials_[index];
  for (auto& own : instances_)
    if (own.get() == current) return *own;
  // Copies keep the source's asset name, which tells where an instance came from.
  instances_.push_back(current ? std::make_unique<Material>(*current) : std::make_unique<Material>());
  // Each copy has its own allocation, so later growth of instances_ leaves this pointer and the
  // returned reference valid.
  materials_[index] = instances_.back().get();
  return *instances_.back();
}

const Material* MeshRenderer::MaterialFor(const MeshPart& part) const {
  if (materials_.empty()) return nullptr;
  // A negative index counts as 0; with two materials, index 5 gives slot 1.
  const size_t i = static_cast<size_t>(std::max(part.material, 0));
  return materials_[std::min(i, materials_.size() - 1)];
}

}  // namespace sundae
