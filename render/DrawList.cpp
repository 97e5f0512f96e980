/*
 * Turns mesh parts into sorted, instanced batches. SetCamera comes first, because AddRenderer and
 * AddShape cull, pick the detail level and measure depth with the camera set at that moment.
 * Survivors wait in the pending list until Finish sorts them, writes the instances and opens a
 * batch wherever a neighbour cannot share the draw call. Shadow blobs skip that path: they are
 * ready as soon as AddRenderer returns.
 */
#include "render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <numeric>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderEnvironment.h"
#include "render/ShapeGeometry.h"

namespace sundae::render {

namespace {

const std::string kNoTexture;

// NaN would pass through a plain clamp, so anything not finite becomes 0 first; infinity therefore
// gives 0, not 1.
float Clamp01(float v) { return std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f); }

}  // namespace

// A point is in view when each of its clip x, y and z lies between -w and w, so each plane is the
// w row plus or minus another row, with its positive side inward. Dividing by the normal's length
// turns the plane value into a world distance that can be compared with a radius.
Frustum::Frustum(const Mat4& m) : everything_(false) {
  // Rows of the matrix (glm stores columns).
  const Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const Vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const Vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const Vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  const Vec4 planes[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (int i = 0; i < 6; ++i) {
    const float len = glm::length(Vec3(planes[i]));
    planes_[i] = len > 0 ? planes[i] / len : planes[i];
  }
}

// Errs towards visible: a sphere near a corner of the volume can pass all six tests and still be
// out of view.
bool Frustum::SeesSphere(const Vec3& c, float radius) const {
  if (everything_) return true;
  for (const Vec4& p : planes_)
    if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius) return false;
  return true;
}

Mat4 PartMatrix(const MeshPart& part) {
  Mat4 m = glm::translate(Mat4(1.0f), part.offset) * glm::mat4_cast(part.rotation);
  return glm::scale(m, ShapeScale(part.shape, part.size));
}

ShapeKey ShapeKeyOf(const MeshPart& part) {
  ShapeKey key{part.shape, 0, HasDetailLevels(part.shape) ? kDetailLevels - 1 : 0};
  if (part.shape == MeshShape::Capsule) key.capsuleHeight = CapsuleHeightFor(part.size);
  return key;
}

// The camera set by SetCamera is kept.
void DrawList::Clear() {
  pending_.clear();
  instances_.clear();
  batches_.clear();
  silhouetteBatches_.clear();
  blobs_.clear();
  culled_ = 0;
}

void DrawList::SetCamera(const Mat4& view, const Frustum& frustum, float pixelsPerUnit, float farthest) {
  view_ = view;
  frustum_ = frustum;
  pixelsPerUnit_ = pixelsPerUnit;
  farthest_ = farthest;
}

float FullyFoggedDistance(const RenderEnvironment& env) {
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  if (!env.fog) return kInfinity;
  // Beyond this, less than half a colour step of the object's own colour is left.
  const float ln = std::log(512.0f);
  // Exponential fog leaves exp(-density * distance) of the colour, which is 1/512 at ln(512) /
  // density: about 125 units at density 0.05. The squared mode gets there at about 50.
  switch (env.fogMode) {
    case FogMode::Linear:
      return std::isfinite(env.fogEnd) ? env.fogEnd : kInfinity;
    case FogMode::Exponential:
      return env.fogDensity > 0 ? ln / env.fogDensity : kInfinity;
    case FogMode::ExponentialSquared:
      return env.fogDensity > 0 ? std::sqrt(ln) / env.fogDensity : kInfinity;
  }
  return kInfinity;
}

void DrawList::AddRenderer(const MeshRenderer& renderer, const Mat4& objectToWorld, bool shadows,
                           SeeThrough::Role role) {
  const Mesh* mesh = renderer.mesh();
  if (!mesh) return;
  shadows = shadows && renderer.castShadows();
  // Starting inside out lets the first part set both ends. A mesh without parts keeps low.y at
  // infinity and so fails the height test for a blob.
  Vec3 low(std::numeric_limits<float>::infinity()), high(-std::numeric_limits<float>::infinity());
  for (const MeshPart& part : mesh->parts) {
    const Mat4 partToWorld = objectToWorld * PartMatrix(part);
    if (shadows) {
      // The part's box in the world: a unit shape reaches half a unit along each of its axes.
      const Vec3 c(partToWorld[3]);
      // Summing the absolute axes gives the box around a rotated part: a unit cube turned 45
      // degrees about y reaches 0.5 * (0.707 + 0.707) = 0.707 along x.
      const Vec3 reach =
          0.5f * (glm::abs(Vec3(partToWorld[0])) + glm::abs(Vec3(partToWorld[1])) + glm::abs(Vec3(partToWorld[2])));
      low = glm::min(low, c - reach);
      high = glm::max(high, c + reach);
    }
    // The unit shapes fit in a sphere of radius ~0.87 (the unit box's corner); scaled, the
    // matrix's longest axis bounds it.
    const float longest = std::max(
        {glm::length(Vec3(partToWorld[0])), glm::length(Vec3(partToWorld[1])), glm::length(Vec3(partToWorld[2]))});
    float radius = 0.87f * longest;
    if (part.shape == MeshShape::Capsule) radius *= std::max(1.0f, CapsuleHeightFor(part.size));
    AddShape(ShapeKeyOf(part), partToWorld, renderer.MaterialFor(part), radius, role);
  }
  // Things that reach below the ground (the track itself) or float far above it cast none.
  constexpr float kBelowGround = -0.05f, kHighest = 4.0f;
  if (shadows && low.y > kBelowGround && low.y < kHighest)
    blobs_.push_back({Vec2((low.x + high.x) * 0.5f, (low.z + high.z) * 0.5f),
                      Vec2(high.x - low.x, high.z - low.z) * 0.5f, std::max(low.y, 0.0f)});
}

void DrawList::AddShape(const ShapeKey& shape, const Mat4& partToWorld, const Material* material, float boundingRadius,
                        SeeThrough::Role role) {
  const glm::mat3 linear(partToWorld);
  const float det = glm::determinant(linear);
  // This also protects the matrix inverse further down, which needs a determinant other than zero.
  if (!std::isfinite(det) || std::fabs(det) < 1e-12f) return;  // squeezed flat: nothing shows
  const Vec3 center(partToWorld[3]);
  // Larger means farther, so the view matrix has to look along +z; culling, detail and sorting all
  // rely on that.
  const float depth = (view_ * Vec4(center, 1)).z;
  if (depth - boundingRadius > farthest_ || !frustum_.SeesSphere(center, boundingRadius)) {
    ++culled_;
    return;
  }
  Pending p;
  p.shape = shape;
  if (HasDetailLevels(shape.shape)) {
    p.shape.detail = kDetailLevels - 1;
    if (pixelsPerUnit_ > 0) {
      // A radius of 0.5 at depth 10 with 800 pixels per unit is 40 pixels, so level 1; at depth 50
      // it is 8, so level 0. The lower limit on depth gives parts centred at or behind the camera
      // the finest level.
      const float pixels = boundingRadius * pixelsPerUnit_ / std::max(depth, 1e-3f);
      p.shape.detail = pixels < kCoarseBelowPixels ? 0 : pixels < kMediumBelowPixels ? 1 : kDetailLevels - 1;
    }
  }
  p.mirrored = det < 0;
  // Only the address is kept, so the material and its texture name must stay alive and unchanged
  // until Finish has copied the name into a batch.
  p.texture = material && !material->texture.empty() ? &material->texture : &kNoTexture;
  p.instance.model = partToWorld;
  // The inverse transpose keeps normals perpendicular to their surface when the scale differs
  // between axes.
  const glm::mat3 normal = glm::transpose(glm::inverse(linear));
  for (int i = 0; i < 3; ++i) p.instance.normalMatrix[i] = Vec4(normal[i], 0);
  if (material) {
    const Color& c = material->color;
    p.instance.color = {Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), Clamp01(c.a)};
    p.instance.emission = Vec4(Clamp01(material->emission.r), Clamp01(material->emission.g),
                               Clamp01(material->emission.b), Clamp01(material->shininess));
  }
  p.transparent = p.instance.color.a < 0.999f;
  if (p.transparent && p.instance.color.a <= 0.0f) return;  // fully clear
  p.depth = depth;
  p.role = role;
  pending_.push_back(std::move(p));
}

void DrawList::Finish() {
  order_.resize(pending_.size());
  std::iota(order_.begin(), order_.end(), 0u);
  auto isCover = [](const Pending& p) { return p.role == SeeThrough::Role::Cover; };
  // Opaque parts are ordered by cover, shape, texture and facing to make long runs. Transparent
  // ones go by depth alone, since blending depends on order. Ties keep the order in which they
  // were added.
  std::stable_sort(order_.begin(), order_.end(), [&](uint32_t ia, uint32_t ib) {
    const Pending& a = pending_[ia];
    const Pending& b = pending_[ib];
    if (a.transparent != b.transparent) return !a.transparent;
    if (a.transparent) return a.depth > b.depth;  // farthest first
    if (isCover(a) != isCover(b)) return !isCover(a);
    if (!(a.shape == b.shape)) return a.shape < b.shape;
    if (*a.texture != *b.texture) return *a.texture < *b.texture;
    return a.mirrored < b.mirrored;
  });
  instances_.clear();
  instances_.reserve(pending_.size());
  batches_.clear();
  silhouetteBatches_.clear();
  // Consecutive instances that can share one draw call join the last batch.
  auto add = [this](std::vector<DrawBatch>& batches, const Pending& p, bool cover) {
    // Only the last batch is considered, because a batch is one unbroken range of instances.
    // Transparent parts in the order sphere, box, sphere therefore take three batches.
    const bool joins = !batches.empty() && batches.back().shape == p.shape && batches.back().texture == *p.texture &&
                       batches.back().mirrored == p.mirrored && batches.back().transparent == p.transparent &&
                       batches.back().cover == cover;
    if (!joins) {
      DrawBatch b;
      b.shape = p.shape;
      b.texture = *p.texture;
      b.mirrored = p.mirrored;
      b.transparent = p.transparent;
      b.cover = cover;
      b.first = static_cast<uint32_t>(instances_.size());
      batches.push_back(std::move(b));
    }
    instances_.push_back(p.instance);
    ++batches.back().count;
  };
  for (uint32_t index : order_) add(batches_, pending_[index], isCover(pending_[index]));
  // The silhouettes, nearest first: where several lie behind one cover the nearest shows.
  order_.clear();
  // These parts were already added to the scene batches above, so each takes a second instance
  // here.
  for (uint32_t i = 0; i < pending_.size(); ++i)
    if (pending_[i].role == SeeThrough::Role::Shown) order_.push_back(i);
  std::stable_sort(order_.begin(), order_.end(),
                   [this](uint32_t a, uint32_t b) { return pending_[a].depth < pending_[b].depth; });
  for (uint32_t index : order_) {
    Pending p = pending_[index];
    p.transparent = false;  // a silhouette is one flat see-through colour either way
    add(silhouetteBatches_, p, false);
  }
  // A second Finish without new additions would leave the instances and batches empty; blobs and
  // the culled count last until Clear.
  pending_.clear();
}

}  // namespace sundae::render
