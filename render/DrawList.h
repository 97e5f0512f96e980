#pragma once
// What the 3D pass draws in one frame, worked out on the CPU: one instance per visible mesh
// part (its matrix, normal matrix and material values), grouped into batches that share a
// shape, a texture and a facing, so that each batch is one instanced draw call.
//
// Opaque batches come first, grouped by shape; transparent instances (material alpha below 1)
// follow, farthest first, in runs that keep that order. Parts of a cover (SeeThrough.h) get
// batches of their own, so the scene pass can mark where they are drawn; parts of shown trees
// are listed once more, nearest first, as the silhouettes drawn where a cover hides them.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/render/MeshPart.h"
#include "platform/render/SeeThrough.h"

namespace sundae {
struct RenderEnvironment;
class Material;
class Mesh;
class MeshRenderer;
}  // namespace sundae

namespace sundae::render {

// The GPU shape a part is drawn with: its kind, for capsules their proportion, and for round
// shapes the level of detail (see ShapeGeometry.h).
struct ShapeKey {
  MeshShape shape = MeshShape::Box;
  float capsuleHeight = 0;  // 0 for every shape but the capsule
  int detail = 0;           // 0 for flat-sided shapes
  bool operator==(const ShapeKey&) const = default;
  bool operator<(const ShapeKey& o) const {
    if (shape != o.shape) return shape < o.shape;
    if (capsuleHeight != o.capsuleHeight) return capsuleHeight < o.capsuleHeight;
    return detail < o.detail;
  }
};

// Round parts are drawn coarser as they get smaller on screen: below these radii in pixels
// they take detail level 0, then 1; above, the finest.
constexpr float kCoarseBelowPixels = 10.0f;
constexpr float kMediumBelowPixels = 60.0f;

// Laid out as the instance attributes of the scene shader read it.
struct MeshInstance {
  Mat4 model{1.0f};
  Vec4 normalMatrix[3]{};  // columns of the inverse transpose of the model's 3x3 part
  Vec4 color{1, 1, 1, 1};
  Vec4 emission{0, 0, 0, 0};  // rgb added light, w the shininess
};
static_assert(sizeof(MeshInstance) == 9 * sizeof(Vec4), "the scene shader reads nine vec4 per instance");

// A soft round shadow on the ground (y = 0) under something that casts shadows: where it
// lies, how far it reaches along x and z, and how high above the ground the thing's bottom is.
struct ShadowBlob {
  Vec2 center{0, 0};  // x, z
  Vec2 half{0, 0};
  float height = 0;
};

struct DrawBatch {
  ShapeKey shape;
  std::string texture;    // material texture name; empty for none
  bool mirrored = false;  // the matrix flips handedness, so front faces wind the other way
  bool transparent = false;
  bool cover = false;  // parts of a cover: the stack that hides the track behind it
  uint32_t first = 0;  // into instances()
  uint32_t count = 0;
};

// The six planes of a view volume; a sphere fully outside one of them cannot be seen.
class Frustum {
 public:
  Frustum() = default;  // sees everything
  explicit Frustum(const Mat4& viewProjection);
  bool SeesSphere(const Vec3& center, float radius) const;

 private:
  bool everything_ = true;
  Vec4 planes_[6]{};
};

class DrawList {
 public:
  void Clear();
  // Culling, level of detail and transparency order follow this camera for the next
  // additions. `pixelsPerUnit` is the screen size in pixels of one unit at distance 1 (0: draw
  // everything at the finest detail); nothing farther than `farthest` is seen (fully fogged).
  void SetCamera(const Mat4& view, const Frustum& frustum, float pixelsPerUnit = 0,
                 float farthest = std::numeric_limits<float>::infinity());

  // Every part of the renderer's mesh at the object's world matrix; with `shadows`, a
  // renderer that casts shadows and stands on or above the ground also leaves a blob. `role`
  // is the see-through role of the renderer's object.
  void AddRenderer(const MeshRenderer& renderer, const Mat4& objectToWorld, bool shadows = false,
                   SeeThrough::Role role = SeeThrough::Role::None);
  // One shape with a material (null: plain white) at a world matrix that already holds its size.
  void AddShape(const ShapeKey& shape, const Mat4& partToWorld, const Material* material, float boundingRadius,
                SeeThrough::Role role = SeeThrough::Role::None);

  // Sorts and groups what was added; instances() and batches() are ready after this.
  void Finish();

  const std::vector<MeshInstance>& instances() const { return instances_; }
  const std::vector<DrawBatch>& batches() const { return batches_; }
  // The silhouettes of the shown parts, nearest first; their instances follow the scene's in
  // instances().
  const std::vector<DrawBatch>& silhouetteBatches() const { return silhouetteBatches_; }
  size_t culledCount() const { return culled_; }
  const std::vector<ShadowBlob>& blobs() const { return blobs_; }

 private:
  struct Pending {
    ShapeKey shape;
    const std::string* texture;
    bool mirrored;
    bool transparent;
    SeeThrough::Role role;
    float depth;
    MeshInstance instance;
  };

  Mat4 view_{1.0f};
  Frustum frustum_;
  float pixelsPerUnit_ = 0;
  float farthest_ = std::numeric_limits<float>::infinity();
  std::vector<Pending> pending_;
  std::vector<uint32_t> order_;
  std::vector<MeshInstance> instances_;
  std::vector<DrawBatch> batches_;
  std::vector<DrawBatch> silhouetteBatches_;
  std::vector<ShadowBlob> blobs_;
  size_t culled_ = 0;
};

// The distance beyond which fog hides everything completely (infinite without fog).
float FullyFoggedDistance(const RenderEnvironment& env);

// The matrix that stretches a unit shape into a mesh part, within the mesh's own space.
Mat4 PartMatrix(const MeshPart& part);
ShapeKey ShapeKeyOf(const MeshPart& part);

}  // namespace sundae::render
