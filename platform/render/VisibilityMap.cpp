/*
 * Measures what a camera shows of marked trees by casting one ray per grid cell against the shapes
 * of their mesh parts. A look runs in a fixed order: Begin clears the results and builds the rays,
 * AddWorld and AddTree only queue objects, and Finish rasterises the queue and totals the cells
 * for the queries to read. Depth is the ray parameter t, 0 at the near plane and 1 at the far
 * plane, so hits within one cell compare directly. The map keeps plain pointers to the objects,
 * which must stay alive until the last query.
 */
#include "platform/render/VisibilityMap.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshPart.h"
#include "platform/render/MeshRenderer.h"

namespace sundae {

namespace {

// Infinity lets a miss pass through min and the depth comparisons without a special case: it never
// wins, and the t > 1 test drops it.
constexpr float kNoHit = std::numeric_limits<float>::infinity();
// The grid reaches this share of the screen beyond each edge.
constexpr float kMargin = 0.5f;

// The nearest t >= 0 at which o + t·d enters the box |p| <= h (per axis); kNoHit if never.
float HitBox(const Vec3& o, const Vec3& d, const Vec3& h) {
  // The ray is inside the box where its spans for the three axes overlap; t0 and t1 narrow to that
  // overlap. Starting t0 at 0 makes a ray that begins inside the box hit at 0.
  float t0 = 0, t1 = kNoHit;
  for (int a = 0; a < 3; ++a) {
    // A ray parallel to these two faces never crosses them: it misses when it starts outside them,
    // and otherwise this axis sets no limit. This also avoids a division by almost zero.
    if (std::fabs(d[a]) < 1e-9f) {
      if (std::fabs(o[a]) > h[a]) return kNoHit;
      continue;
    }
    // With o = -3, d = 2 and h = 1 the span is 1 to 2. A negative d gives the ends in reverse
    // order, hence the swap.
    float ta = (-h[a] - o[a]) / d[a], tb = (h[a] - o[a]) / d[a];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return kNoHit;
  }
  return t0;
}

// The smaller root t >= 0 of a·t² + b·t + c = 0 that `accept` takes, else kNoHit.
template <class F>
float Root(float a, float b, float c, F accept) {
  // Without a square term the equation is linear. A ray along a tube's axis has no b either, so it
  // never meets the side and only the flat ends can stop it.
  if (std::fabs(a) < 1e-12f) {
    if (std::fabs(b) < 1e-12f) return kNoHit;
    const float t = -c / b;
    return t >= 0 && accept(t) ? t : kNoHit;
  }
  const float disc = b * b - 4 * a * c;
  if (disc < 0) return kNoHit;
  const float s = std::sqrt(disc);
  float t0 = (-b - s) / (2 * a), t1 = (-b + s) / (2 * a);
  // A negative a, which a steep ray against a cone gives, puts the larger root first.
  if (t0 > t1) std::swap(t0, t1);
  if (t0 >= 0 && accept(t0)) return t0;
  if (t1 >= 0 && accept(t1)) return t1;
  return kNoHit;
}

// The unit ball, the ray already scaled into its space.
float HitBall(const Vec3& o, const Vec3& d) {
  return Root(glm::dot(d, d), 2 * glm::dot(o, d), glm::dot(o, o) - 1, [](float) { return true; });
}

// A cylinder of radius 1 around y from y0 to y1 (unit-scaled across), with its flat ends.
float HitTube(const Vec3& o, const Vec3& d, float y0, float y1) {
  // The test on y cuts the endless cylinder to length. When the nearer root lies past an end, Root
  // tries the farther one, and the loop below finds the entry through the flat end, which is
  // nearer.
  float best = Root(d.x * d.x + d.z * d.z, 2 * (o.x * d.x + o.z * d.z), o.x * o.x + o.z * o.z - 1, [&](float t) {
    const float y = o.y + t * d.y;
    return y >= y0 && y <= y1;
  });
  if (std::fabs(d.y) > 1e-9f)
    for (float y : {y0, y1}) {
      const float t = (y - o.y) / d.y;
      const float x = o.x + t * d.x, z = o.z + t * d.z;
      if (t >= 0 && x * x + z * z <= 1) best = std::min(best, t);
    }
  return best;
}

// A cone of base radius 1 at y = -1 and its tip at y = 1 (unit-scaled), with its base.
float HitCone(const Vec3& o, const Vec3& d) {
  // x² + z² = ((1 - y) / 2)²
  const float ky = 0.5f;
  // oy + t * dy is the cone's radius at the ray's height: 1 at y = -1, 0.5 at y = 0 and 0 at the
  // tip.
  const float oy = (1 - o.y) * ky, dy = -d.y * ky;
  float best = Root(d.x * d.x + d.z * d.z - dy * dy, 2 * (o.x * d.x + o.z * d.z - oy * dy),
                    o.x * o.x + o.z * o.z - oy * oy, [&](float t) {
                      // The squared equation also describes a mirrored cone above the tip; y <= 1
                      // rejects it.
                      const float y = o.y + t * d.y;
                      return y >= -1 && y <= 1;
                    });
  if (std::fabs(d.y) > 1e-9f) {
    const float t = (-1 - o.y) / d.y;
    const float x = o.x + t * d.x, z = o.z + t * d.z;
    if (t >= 0 && x * x + z * z <= 1) best = std::min(best, t);
  }
  return best;
}

// A mesh part in its own space (centred, unrotated), the ray given in that space.
float HitPart(const MeshPart& part, const Vec3& o, const Vec3& d) {
  // The lower bound keeps the divisions below finite for flat shapes and for a size of 0.
  const Vec3 half = glm::max(part.extent() * 0.5f, Vec3(1e-4f));
  // Origin and direction are divided alike, so t on the unit shape is the same t as on the real
  // part.
  const Vec3 so = o / half, sd = d / half;
  switch (part.shape) {
    case MeshShape::Box:
      return HitBox(o, d, half);
    case MeshShape::Sphere:
      return HitBall(so, sd);
    case MeshShape::Cylinder:
      return HitTube(so, sd, -1, 1);
    case MeshShape::Cone:
      return HitCone(so, sd);
    case MeshShape::Capsule: {
      // Round ends of the across radius; across, the ray is scaled to a unit circle.
      const float r = std::max(half.x, half.z);
      const Vec3 s(half.x, r, half.z);
      const Vec3 co = o / s, cd = d / s;
      // Half the length of the straight middle, in units of r. Half extents of (0.5, 1, 0.5) give
      // r = 0.5 and reach = 1, so the end balls reach y = 2, which is the half height of 1 again.
      const float reach = std::max(half.y / r - 1, 0.0f);
      float best = HitTube(co, cd, -reach, reach);
      for (float y : {-reach, reach}) best = std::min(best, HitBall(co - Vec3(0, y, 0), cd));
      return best;
    }
    case MeshShape::Plane:
    case MeshShape::Quad: {
      const int axis = part.shape == MeshShape::Plane ? 1 : 2;
      if (std::fabs(d[axis]) < 1e-9f) return kNoHit;
      // The shape lies where this axis is 0, so one division finds the crossing, and the tests on
      // p then keep it within the two other extents.
      const float t = -o[axis] / d[axis];
      const Vec3 p = o + t * d;
      return t >= 0 && std::fabs(p.x) <= half.x + 1e-6f && std::fabs(p.y) <= half.y + 1e-6f &&
                     std::fabs(p.z) <= half.z + 1e-6f
                 ? t
                 : kNoHit;
    }
  }
  return kNoHit;
}

}  // namespace

VisibilityMap::Seen& VisibilityMap::Seen::operator+=(const Seen& o) {
  projected += o.projected;
  inView += o.inView;
  clear += o.clear;
  covered += o.covered;
  throughCover += o.throughCover;
  return *this;
}

VisibilityMap::VisibilityMap(int columns, int rows) : columns_(std::max(columns, 1)), rows_(std::max(rows, 1)) {
  // With 40 columns the margin is 20 on each side, so the grid is 80 wide; an odd count rounds the
  // margin up.
  marginColumns_ = static_cast<int>(std::ceil(columns_ * kMargin));
  marginRows_ = static_cast<int>(std::ceil(rows_ * kMargin));
  gridColumns_ = columns_ + 2 * marginColumns_;
  gridRows_ = rows_ + 2 * marginRows_;
  const size_t cells = static_cast<size_t>(gridColumns_) * gridRows_;
  coverDepth_.resize(cells);
  shownDepth_.resize(cells);
  nearestDepth_.resize(cells);
  shownRecord_.resize(cells);
  nearestRecord_.resize(cells);
  stamp_.resize(cells);
  groupStamp_.resize(cells);
  rayOrigin_.resize(cells);
  rayDirection_.resize(cells);
}

bool VisibilityMap::OnScreen(int cell) const {
  const int cx = cell % gridColumns_, cy = cell / gridColumns_;
  return cx >= marginColumns_ && cx < marginColumns_ + columns_ && cy >= marginRows_ && cy < marginRows_ + rows_;
}

// Must come before the adds of each look, since it also empties the queue. Record numbers start at
// 0, so -1 in the record and stamp arrays means none yet.
void VisibilityMap::Begin(const Mat4& view, const Mat4& projection, float farthest) {
  viewProjection_ = projection * view;
  inverse_ = glm::inverse(viewProjection_);
  farthest_ = farthest;
  records_.clear();
  groups_.clear();
  sums_.clear();
  pending_.clear();
  std::fill(coverDepth_.begin(), coverDepth_.end(), kNoHit);
  std::fill(shownDepth_.begin(), shownDepth_.end(), kNoHit);
  std::fill(nearestDepth_.begin(), nearestDepth_.end(), kNoHit);
  std::fill(shownRecord_.begin(), shownRecord_.end(), -1);
  std::fill(nearestRecord_.begin(), nearestRecord_.end(), -1);
  std::fill(stamp_.begin(), stamp_.end(), -1);
  std::fill(groupStamp_.begin(), groupStamp_.end(), -1);
  // One ray per cell, from the near plane to the far plane through the cell's middle.
  for (int cy = 0; cy < gridRows_; ++cy)
    for (int cx = 0; cx < gridColumns_; ++cx) {
      // Cell middles in clip coordinates, where the screen spans -1 to 1. With 4 columns and a
      // margin of 2, cx = 2 gives -0.75, the first column on screen, and cx = 0 gives -1.75, left
      // of it.
      const float x = (static_cast<float>(cx - marginColumns_) + 0.5f) / columns_ * 2 - 1;
      const float y = (static_cast<float>(cy - marginRows_) + 0.5f) / rows_ * 2 - 1;
      // Near and far are taken at depth -1 and 1, so the projection must use that clip range and
      // not 0 to 1.
      Vec4 nearPoint = inverse_ * Vec4(x, y, -1, 1), farPoint = inverse_ * Vec4(x, y, 1, 1);
      nearPoint /= nearPoint.w;
      farPoint /= farPoint.w;
      const size_t i = static_cast<size_t>(cy) * gridColumns_ + cx;
      rayOrigin_[i] = Vec3(nearPoint);
      // Left at full length on purpose: normalising it would break the rule that t = 1 is the far
      // plane.
      rayDirection_[i] = Vec3(farPoint) - Vec3(nearPoint);
    }
}

void VisibilityMap::AddWorld(const World& world) {
  world.ForEachObject([&](GameObject& obj) {
    // Only roots start a walk, because AddObjectTree reaches the children itself; starting at a
    // child too would queue it twice.
    if (obj.transform().parent() || !obj.activeSelf()) return;
    AddObjectTree(obj, SeeThrough::Role::None, nullptr);
  });
}

void VisibilityMap::AddTree(const GameObject& root, SeeThrough::Role role) { AddObjectTree(root, role, &root); }

void VisibilityMap::AddObjectTree(const GameObject& obj, SeeThrough::Role inherited, const GameObject* root) {
  if (obj.destroyed()) return;
  const SeeThrough::Role role = SeeThrough::OwnRole(obj, SeeThrough::Role::None);
  // A marker inside a marked tree starts a group of its own, even with the same role, so its
  // objects no longer count for the outer tree.
  if (role != SeeThrough::Role::None) root = &obj;
  const SeeThrough::Role drawnAs = role != SeeThrough::Role::None ? role : inherited;
  if (drawnAs != SeeThrough::Role::None) {
    auto renderer = obj.GetComponent<MeshRenderer>();
    // Only pointers are queued, and Rasterise fetches the renderer again without a check, so the
    // object must keep its MeshRenderer until Finish. A queued entry has a root, since a role
    // comes from a marker or from AddTree.
    if (renderer.Get() && renderer->enabled() && renderer->mesh()) pending_.push_back({&obj, drawnAs, root});
  }
  for (const Transform* child : obj.transform().children())
    if (child->gameObject()->activeSelf()) AddObjectTree(*child->gameObject(), drawnAs, root);
}

void VisibilityMap::Count(int index, int cell, float t, std::vector<int>& stamps) {
  // The stamp holds just the last index counted in this cell. It catches repeats when calls for
  // one index come without another index in between, as they do for the overlapping parts of one
  // object.
  if (stamps[cell] == index) return;
  stamps[cell] = index;
  Record& record = records_[index];
  ++record.seen.projected;
  if (!OnScreen(cell)) return;
  ++record.seen.inView;
  if (record.role != SeeThrough::Role::Cover && coverDepth_[cell] < t) ++record.seen.covered;
}

void VisibilityMap::Rasterise(const Pending& drawn) {
  const GameObject& obj = *drawn.object;
  const MeshRenderer& renderer = *obj.GetComponent<MeshRenderer>();
  // The marked tree's record comes first, when its first drawn object does.
  auto [found, fresh] = groups_.try_emplace(drawn.root, static_cast<int>(records_.size()));
  const int group = found->second;
  // try_emplace stored the size before this push as the group's number, so the record has to be
  // added right here, ahead of the object's own.
  if (fresh) records_.push_back({drawn.root, drawn.role, group, {}, 0});
  const int index = static_cast<int>(records_.size());
  records_.push_back({&obj, drawn.role, group, {}, 0});
  const Mat4 objectToWorld = obj.transform().localToWorld();
  const bool cover = drawn.role == SeeThrough::Role::Cover;
  for (const MeshPart& part : renderer.mesh()->parts) {
    const Mat4 partToWorld = objectToWorld * glm::translate(Mat4(1.0f), part.offset) * glm::mat4_cast(part.rotation);
    const Vec3 half = part.extent() * 0.5f;
    // The cells its box can reach: all of them when it crosses the camera's plane.
    float x0 = kNoHit, y0 = kNoHit, x1 = -kNoHit, y1 = -kNoHit;
    bool straddles = false, allFar = true;
    int behind = 0;
    for (int c = 0; c < 8; ++c) {
      const Vec3 corner((c & 1 ? 1 : -1) * half.x, (c & 2 ? 1 : -1) * half.y, (c & 4 ? 1 : -1) * half.z);
      const Vec4 clip = viewProjection_ * partToWorld * Vec4(corner, 1);
      // A corner at or behind the camera's plane has no usable projection, as dividing by w would
      // flip it or blow it up. It is left out of the bounds, and a part with such corners scans
      // the whole grid.
      if (clip.w <= 1e-4f) {
        straddles = true;
        ++behind;
        continue;
      }
      // In a perspective projection w is the distance ahead of the camera, so a part is dropped as
      // too far only when all eight corners reach farthest_.
      if (clip.w < farthest_) allFar = false;
      x0 = std::min(x0, clip.x / clip.w);
      x1 = std::max(x1, clip.x / clip.w);
      y0 = std::min(y0, clip.y / clip.w);
      y1 = std::max(y1, clip.y / clip.w);
    }
    if (behind == 8 || (allFar && behind == 0)) continue;
    // floor and not a plain cast, which rounds towards zero: with 4 columns and a margin of 2, x =
    // -1.25 gives -0.5, so -1 + 2 = 1, where a cast would give 2.
    auto column = [&](float x) { return static_cast<int>(std::floor((x + 1) * 0.5f * columns_)) + marginColumns_; };
    auto row = [&](float y) { return static_cast<int>(std::floor((y + 1) * 0.5f * rows_)) + marginRows_; };
    const int cx0 = straddles ? 0 : std::max(column(x0), 0);
    const int cx1 = straddles ? gridColumns_ - 1 : std::min(column(x1), gridColumns_ - 1);
    const int cy0 = straddles ? 0 : std::max(row(y0), 0);
    const int cy1 = straddles ? gridRows_ - 1 : std::min(row(y1), gridRows_ - 1);
    // The part's bounds lie wholly outside the grid, margin included.
    if (cx0 > cx1 || cy0 > cy1) continue;
    const Mat4 toPart = glm::inverse(partToWorld);
    for (int cy = cy0; cy <= cy1; ++cy)
      for (int cx = cx0; cx <= cx1; ++cx) {
        const int i = cy * gridColumns_ + cx;
        // The 1 moves the origin with the part and the 0 keeps translation out of the direction.
        // The direction is not rescaled, so t found in the part's space compares with that of
        // other parts.
        const Vec3 o(toPart * Vec4(rayOrigin_[i], 1)), d(toPart * Vec4(rayDirection_[i], 0));
        const float t = HitPart(part, o, d);
        if (t > 1) continue;  // beyond the far plane, or no hit
        Count(index, i, t, stamp_);
        Count(group, i, t, groupStamp_);
        if (cover) coverDepth_[i] = std::min(coverDepth_[i], t);
        // The strict comparison keeps the earlier record when two depths are equal.
        if (!cover && t < shownDepth_[i]) {
          shownDepth_[i] = t;
          shownRecord_[i] = index;
        }
        if (t < nearestDepth_[i]) {
          nearestDepth_[i] = t;
          nearestRecord_[i] = index;
        }
      }
  }
}

void VisibilityMap::Finish() {
  // Covers first, so that each shown part can tell where a cover stands in front of it.
  for (const Pending& drawn : pending_)
    if (drawn.role == SeeThrough::Role::Cover) Rasterise(drawn);
  for (const Pending& drawn : pending_)
    if (drawn.role != SeeThrough::Role::Cover) Rasterise(drawn);
  pending_.clear();
  for (int i = 0; i < gridColumns_ * gridRows_; ++i) {
    if (!OnScreen(i)) continue;
    // Each cell goes to a single record and that record's group, so adding up the drawn objects of
    // a tree never counts a cell twice.
    if (const int nearest = nearestRecord_[i]; nearest >= 0) {
      ++records_[nearest].nearest;
      ++records_[records_[nearest].group].nearest;
    }
    const int shown = shownRecord_[i];
    if (shown < 0) continue;
    // Without a cover the depth is infinite, so the cell is clear. A shown depth of 0.4 behind a
    // cover at 0.3 counts as throughCover, and equal depths count as clear.
    const bool clear = shownDepth_[i] <= coverDepth_[i];
    for (const int r : {shown, records_[shown].group})
      ++(clear ? records_[r].seen.clear : records_[r].seen.throughCover);
  }
  // Each drawn object's figures count for it and for every object above it within its tree.
  for (size_t r = 0; r < records_.size(); ++r) {
    const Record& record = records_[r];
    // Group records are totals already, and covers get no sums.
    if (record.role != SeeThrough::Role::Shown || record.group == static_cast<int>(r)) continue;
    const GameObject* root = records_[record.group].object;
    // The walk stops below the root, whose figures are in the group's record. A parent's sum adds
    // its objects one by one, so a cell that two of them take counts twice in projected.
    for (const Transform* t = &record.object->transform(); t && t->gameObject() != root; t = t->parent())
      sums_[t->gameObject()] += record.seen;
  }
}

namespace {
// An object lies within itself.
bool Within(const GameObject& obj, const GameObject& root) {
  for (const Transform* t = &obj.transform(); t; t = t->parent())
    if (t->gameObject() == &root) return true;
  return false;
}
}  // namespace

// A cover, an object that was not added and one with nothing drawn below it all give zero figures.
VisibilityMap::Seen VisibilityMap::Of(const GameObject& obj) const {
  if (auto group = groups_.find(&obj);
      group != groups_.end() && records_[group->second].role == SeeThrough::Role::Shown)
    return records_[group->second].seen;
  auto sum = sums_.find(&obj);
  return sum != sums_.end() ? sum->second : Seen{};
}

float VisibilityMap::ScreenShare(const GameObject& obj) const {
  int cells = 0;
  for (size_t i = 0; i < records_.size(); ++i) {
    const Record& r = records_[i];
    const bool group = r.group == static_cast<int>(i);
    // A marked tree has its total ready; for other objects the loop adds up the drawn objects at
    // or below obj. On a 40 by 30 screen, 120 cells give 0.1.
    if (group && r.object == &obj) return static_cast<float>(r.nearest) / static_cast<float>(columns_ * rows_);
    if (!group && Within(*r.object, obj)) cells += r.nearest;
  }
  return static_cast<float>(cells) / static_cast<float>(columns_ * rows_);
}

}  // namespace sundae

namespace sundae {

bool VisibilityMap::ThroughCoverAt(int column, int row, const GameObject& obj) const {
  if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return false;
  // Screen cells start after the margins, so with margins of 20 and 15, column 0 and row 0 are
  // grid cell (20, 15).
  const size_t i = static_cast<size_t>(row + marginRows_) * gridColumns_ + column + marginColumns_;
  const int shown = shownRecord_[i];
  // Only the nearest shown object of the cell can answer; one hidden behind it gives false even
  // under a cover.
  return shown >= 0 && shownDepth_[i] > coverDepth_[i] && Within(*records_[shown].object, obj);
}

}  // namespace sundae
