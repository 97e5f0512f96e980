/*
 * Casts one ray per grid cell at the marked trees and tallies, per drawn object and per tree,
 * which cells it takes and what hides it. A look runs in a fixed order: Begin sets up the camera
 * and drops the last look's results, AddWorld and AddTree only queue objects, and Finish does the
 * work, after which the queries can answer. Finish finds the cells each part can reach, rasterises
 * covers before shown objects into the shared cells, and then turns the cells into figures sorted
 * for lookup. Placements outlive a look, so objects that stand still keep their matrices.
 */
#include "platform/render/VisibilityMap.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/render/BoxOnScreen.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshPart.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PartHit.h"

namespace sundae {

namespace {

// The grid reaches this share of the screen beyond each edge.
constexpr float kMargin = 0.5f;

}  // namespace

VisibilityMap::Seen& VisibilityMap::Seen::operator+=(const Seen& o) {
  projected += o.projected;
  inView += o.inView;
  clear += o.clear;
  covered += o.covered;
  throughCover += o.throughCover;
  return *this;
}

VisibilityMap::VisibilityMap(int columns, int rows, Options options)
    : columns_(std::max(columns, 1)), rows_(std::max(rows, 1)), options_(options) {
  // Rounded up, so an odd count still gets its full half: 5 columns give a margin of 3 and a grid
  // of 11. Even one column gives a grid of 3, which keeps Begin's division by the grid's size less
  // one away from zero.
  marginColumns_ = static_cast<int>(std::ceil(columns_ * kMargin));
  marginRows_ = static_cast<int>(std::ceil(rows_ * kMargin));
  gridColumns_ = columns_ + 2 * marginColumns_;
  gridRows_ = rows_ + 2 * marginRows_;
  // New cells carry look 0, which Begin skips as a look number, so they count as stale until a ray
  // reaches them.
  cells_.resize(static_cast<size_t>(gridColumns_) * gridRows_);
  rowHits_.resize(gridColumns_);
}

bool VisibilityMap::OnScreen(int column, int row) const {
  return column >= marginColumns_ && column < marginColumns_ + columns_ && row >= marginRows_ &&
         row < marginRows_ + rows_;
}

void VisibilityMap::Begin(const Mat4& view, const Mat4& projection, float farthest) {
  viewProjection_ = projection * view;
  inverse_ = glm::inverse(viewProjection_);
  farthest_ = farthest;
  records_.clear();
  trees_.clear();
  shownTrees_.clear();
  sums_.clear();
  pending_.clear();
  onScreen_.clear();
  // What the last look did not draw is forgotten.
  for (auto it = placements_.begin(); it != placements_.end();)
    it = it->second.look == look_ ? std::next(it) : placements_.erase(it);
  // A ray's ends are the screen point taken back through the camera: they step evenly across
  // the grid when that point's w does not change across the screen.
  const float wAcross = std::fabs(inverse_[0][3]) + std::fabs(inverse_[1][3]);
  // That w is inverse_[0][3]·x + inverse_[1][3]·y + inverse_[2][3]·z + inverse_[3][3]. With the x
  // and y terms negligible beside the rest, all cells divide by the same w at a given depth, so
  // the ray ends are linear in column and row.
  evenRays_ = !options_.exact && wAcross <= 1e-6f * (std::fabs(inverse_[2][3]) + std::fabs(inverse_[3][3]));
  if (evenRays_) {
    const Ray first = RayAt(0, 0), right = RayAt(gridColumns_ - 1, 0), top = RayAt(0, gridRows_ - 1);
    const float columns = static_cast<float>(gridColumns_ - 1), rows = static_cast<float>(gridRows_ - 1);
    columnStep_ = {(right.origin - first.origin) / columns, (right.direction - first.direction) / columns};
    rowStep_ = {(top.origin - first.origin) / rows, (top.direction - first.direction) / rows};
  }
  // Clip space x <= k·w on the screen's side of the plane a cell beyond its right edge, and so
  // on (k a little over one more cell); w >= 0 in front of the camera.
  auto row = [this](int r) {
    // glm indexes a matrix by column first, so a row is gathered across the four columns. Dotted
    // with a world point (w = 1), row 0 gives its clip x, row 1 its y and row 3 its w.
    return Vec4(viewProjection_[0][r], viewProjection_[1][r], viewProjection_[2][r], viewProjection_[3][r]);
  };
  // A cell is 2 / columns_ wide in a screen that runs from -1 to 1. With 20 columns kx is 1.101: a
  // point at x = 1.05·w is still inside the right plane, one at x = 1.2·w is outside it.
  const float kx = 1 + 2.0f / columns_ + 1e-3f, ky = 1 + 2.0f / rows_ + 1e-3f;
  screenPlanes_[0] = kx * row(3) + row(0);
  screenPlanes_[1] = kx * row(3) - row(0);
  screenPlanes_[2] = ky * row(3) + row(1);
  screenPlanes_[3] = ky * row(3) - row(1);
  screenPlanes_[4] = row(3);
  for (int i = 0; i < 5; ++i) planeLengths_[i] = glm::length(Vec3(screenPlanes_[i]));
  // Every cell of the last look turns stale at once.
  if (++look_ == 0) {
    // After the counter wraps, a cell stamped long ago could match a new look by number alone, so
    // the stamps are wiped and counting restarts at 1.
    for (Cell& cell : cells_) cell.look = 0;
    look_ = 1;
  }
}

// Takes grid coordinates, margin included. With 4 columns and a margin of 2, column 2 is the first
// on the screen and gives x = -0.75, while column 0 gives -1.75. The direction is left at its full
// near-to-far length, which is what makes t = 1 the far plane.
VisibilityMap::Ray VisibilityMap::RayAt(int column, int row) const {
  const float x = (static_cast<float>(column - marginColumns_) + 0.5f) / columns_ * 2 - 1;
  const float y = (static_cast<float>(row - marginRows_) + 0.5f) / rows_ * 2 - 1;
  Vec4 nearPoint = inverse_ * Vec4(x, y, -1, 1), farPoint = inverse_ * Vec4(x, y, 1, 1);
  nearPoint /= nearPoint.w;
  farPoint /= farPoint.w;
  return {Vec3(nearPoint), Vec3(farPoint) - Vec3(nearPoint)};
}

void VisibilityMap::AddWorld(const World& world) {
  // The marked trees, each from its outermost marker: nothing else in the world is drawn.
  for (const Ref<SeeThrough>& marker : world.FindObjectsOfType<SeeThrough>()) {
    const GameObject& obj = *marker->gameObject();
    const SeeThrough::Role role = SeeThrough::OwnRole(obj, SeeThrough::Role::None);
    if (role == SeeThrough::Role::None) continue;  // switched off: its tree is drawn as its parent's
    const Transform* parent = obj.transform().parent();
    // A marker below another one in force is reached by the walk from the outer marker; adding it
    // here as well would queue its objects twice.
    if (parent && SeeThrough::RoleOf(*parent->gameObject()) != SeeThrough::Role::None) continue;
    AddObjectTree(obj, role, TreeOf(obj));
  }
}

void VisibilityMap::AddTree(const GameObject& root, SeeThrough::Role role) {
  // The root's own active flag is not asked for, only those of the objects below it. With
  // Role::None nothing is queued until a marker further down gives a role.
  if (!root.destroyed()) AddObjectTree(root, role, TreeOf(root));
}

// Returns an index rather than a pointer because trees_ may move as it grows. A root already
// listed gives its old index, so AddWorld and the walk that follows agree on the tree.
int VisibilityMap::TreeOf(const GameObject& root) {
  for (int i = static_cast<int>(trees_.size()) - 1; i >= 0; --i)
    if (trees_[i].root == &root) return i;
  trees_.push_back({&root});
  return static_cast<int>(trees_.size()) - 1;
}

// Walks the active children depth first, handing down the role and tree in force. Both are plain
// values, so a nested marker changes them for its own subtree and not for its siblings. An object
// without a drawable mesh is not queued, but its children are still visited.
void VisibilityMap::AddObjectTree(const GameObject& obj, SeeThrough::Role inherited, int tree) {
  if (obj.destroyed()) return;
  // Its own marker makes it the root of a tree of its own.
  SeeThrough::Role drawnAs = inherited;
  if (const SeeThrough::Role own = SeeThrough::OwnRole(obj, SeeThrough::Role::None); own != SeeThrough::Role::None) {
    drawnAs = own;
    tree = TreeOf(obj);
  }
  if (drawnAs != SeeThrough::Role::None) {
    const MeshRenderer* renderer = obj.PeekComponent<MeshRenderer>();
    if (renderer && renderer->enabled() && renderer->mesh())
      pending_.push_back({&obj, renderer->mesh(), drawnAs, tree});
  }
  for (const Transform* child : obj.transform().children())
    if (child->gameObject()->activeSelf()) AddObjectTree(*child->gameObject(), drawnAs, tree);
}

void VisibilityMap::Count(int index, Cell& cell, bool onScreen, float t, int Cell::*stamp) {
  // Several parts of one object can hit the same cell. Rasterise tests them back to back under one
  // index, so remembering the last index is enough to count the cell once for that object.
  if (cell.*stamp == index) return;
  cell.*stamp = index;
  Record& record = records_[index];
  ++record.seen.projected;
  if (!onScreen) return;
  ++record.seen.inView;
  // This reads the cover depth as it stands now, which is why Finish rasterises the covers first.
  // A cover at exactly the same depth does not cover.
  if (record.role != SeeThrough::Role::Cover && cell.coverDepth < t) ++record.seen.covered;
}

bool VisibilityMap::CellSpan(const Mat4& partToClip, const Vec3& half, Span& span) const {
  const BoxOnScreen box = ScreenBoundsOf(partToClip, half, farthest_);
  if (box.reach == BoxOnScreen::Reach::Nothing) return false;
  // A box whose outline gives no bounds is tested against the whole grid, as the exact look does
  // for each part it can reach.
  if (options_.exact || box.reach == BoxOnScreen::Reach::Anywhere) {
    span = {0, gridColumns_ - 1, 0, gridRows_ - 1};
    return true;
  }
  // New edges, where the box reaches behind the camera, get a cell to spare against rounding.
  const int spare = box.clipped ? 1 : 0;
  // (Clamped first: far beyond the grid a cell's number would not fit an int.)
  auto cell = [](float ndc, int cells, int margin) {
    // With 20 columns and a margin of 10, ndc 0.32 gives 13.2, so cell 13 + 10 = 23. Left of the
    // screen the value is negative: ndc -1.03 gives -0.3, which floor takes to -1 and so to cell
    // 9; a bare cast would give 0 and the wrong cell, 10.
    return static_cast<int>(std::floor((std::clamp(ndc, -1e6f, 1e6f) + 1) * 0.5f * cells)) + margin;
  };
  span.x0 = std::max(cell(box.x0, columns_, marginColumns_) - spare, 0);
  span.x1 = std::min(cell(box.x1, columns_, marginColumns_) + spare, gridColumns_ - 1);
  span.y0 = std::max(cell(box.y0, rows_, marginRows_) - spare, 0);
  span.y1 = std::min(cell(box.y1, rows_, marginRows_) + spare, gridRows_ - 1);
  // For a box wholly beyond the grid the clamped start passes the end, which is how it is told
  // apart here.
  return span.x0 <= span.x1 && span.y0 <= span.y1;
}

VisibilityMap::Placement& VisibilityMap::PlacementOf(const GameObject& obj, const Mesh& mesh) {
  Placement& placed = placements_[&obj];
  placed.look = look_;
  const Mat4 objectToWorld = obj.transform().localToWorld();
  // The parts are compared too, since a mesh can keep its address while its parts move. Looking at
  // the values as well as the address also covers a new object that reuses an old one's address.
  bool still =
      placed.mesh == &mesh && placed.objectToWorld == objectToWorld && placed.parts.size() == mesh.parts.size();
  for (size_t p = 0; still && p < mesh.parts.size(); ++p)
    still = placed.parts[p].offset == mesh.parts[p].offset && placed.parts[p].rotation == mesh.parts[p].rotation;
  if (still) return placed;
  placed.mesh = &mesh;
  placed.objectToWorld = objectToWorld;
  placed.parts.resize(mesh.parts.size());
  for (size_t p = 0; p < mesh.parts.size(); ++p) {
    const MeshPart& part = mesh.parts[p];
    PlacedPart& out = placed.parts[p];
    out.offset = part.offset;
    out.rotation = part.rotation;
    out.toWorld = objectToWorld * glm::translate(Mat4(1.0f), part.offset) * glm::mat4_cast(part.rotation);
    // The inverse is left to Rasterise, so a part that reaches no cell does not pay for it.
    out.inverted = false;
    // The box's half edges, stretched by the matrix no more than its columns' lengths together.
    const glm::mat3 turn(out.toWorld);
    // For scales 2, 1, 1 this is sqrt(6), about 2.45, against a true greatest stretch of 2: the
    // ball may be too large but not too small, so the quick test cannot drop a part that shows.
    const float stretch =
        std::sqrt(glm::dot(turn[0], turn[0]) + glm::dot(turn[1], turn[1]) + glm::dot(turn[2], turn[2]));
    out.centre = Vec3(out.toWorld[3]);
    out.radius = glm::length(HitBounds(part)) * stretch;
  }
  return placed;
}

bool VisibilityMap::OffScreen(const PlacedPart& part) const {
  // A margin against rounding: the outline's own bounds are worked out another way.
  constexpr float kSlack = 1e-3f;
  // The planes are not normalised, so the radius is scaled by each normal's length to match. One
  // plane with the whole ball behind it settles the matter; a ball outside near a corner may pass,
  // which costs time but not correctness.
  for (int i = 0; i < 5; ++i) {
    const Vec4& plane = screenPlanes_[i];
    if (glm::dot(Vec3(plane), part.centre) + plane.w + planeLengths_[i] * part.radius * (1 + kSlack) + kSlack < 0)
      return true;
  }
  return false;
}

void VisibilityMap::Outline(Pending& drawn) {
  if (!drawn.placed) drawn.placed = &PlacementOf(*drawn.object, *drawn.mesh);
  // Kept as an index because outlines_ may move while it grows.
  drawn.firstOutline = static_cast<int>(outlines_.size());
  for (size_t p = 0; p < drawn.mesh->parts.size(); ++p) {
    Span span;
    if (!CellSpan(viewProjection_ * drawn.placed->parts[p].toWorld, HitBounds(drawn.mesh->parts[p]), span)) continue;
    outlines_.push_back({p, span});
    // One part on the screen keeps its whole tree, because the tree's shares are divided by all
    // the cells it takes, those beyond the edges included.
    if (span.x1 >= marginColumns_ && span.x0 < marginColumns_ + columns_ && span.y1 >= marginRows_ &&
        span.y0 < marginRows_ + rows_)
      trees_[drawn.tree].onScreen = true;
  }
  drawn.outlines = static_cast<int>(outlines_.size()) - drawn.firstOutline;
}

void VisibilityMap::Rasterise(const Pending& drawn) {
  // The marked tree's record comes first, when its first drawn object does.
  Tree& tree = trees_[drawn.tree];
  // A group record holds its own index as its group; that is how SumFigures and ScreenShare tell
  // it from a drawn object's record. A root with a mesh gets both kinds.
  if (tree.record < 0) {
    tree.record = static_cast<int>(records_.size());
    records_.push_back({tree.root, drawn.role, tree.record, {}, 0});
  }
  const int group = tree.record;
  const int index = static_cast<int>(records_.size());
  records_.push_back({drawn.object, drawn.role, group, {}, 0});
  const bool cover = drawn.role == SeeThrough::Role::Cover;
  for (int o = drawn.firstOutline; o < drawn.firstOutline + drawn.outlines; ++o) {
    const PartOutline& outline = outlines_[o];
    PlacedPart& place = drawn.placed->parts[outline.part];
    // Worked out once and kept in the placement, so later looks reuse it while the object stands
    // still.
    if (!place.inverted) {
      place.toPart = glm::inverse(place.toWorld);
      place.inverted = true;
    }
    TestCells(outline.span, drawn.mesh->parts[outline.part], place.toPart, index, group, cover);
  }
}

void VisibilityMap::TestCells(const Span& span, const MeshPart& part, const Mat4& toPart, int index, int group,
                              bool cover) {
  const Vec3 half = HitHalf(part);
  if (!evenRays_) {
    for (int cy = span.y0; cy <= span.y1; ++cy)
      for (int cx = span.x0; cx <= span.x1; ++cx) {
        const Ray ray = RayAt(cx, cy);
        // The origin is a point (w = 1) and takes the translation; the direction (w = 0) does not.
        // The direction is not normalised afterwards, so t means the same in part space as in the
        // world and depths of different parts can be compared.
        const float t = HitPart(part, half, Vec3(toPart * Vec4(ray.origin, 1)), Vec3(toPart * Vec4(ray.direction, 0)));
        if (t <= 1) Hit(cx, cy, t, index, group, cover);  // else beyond the far plane, or no hit
      }
    return;
  }
  // In the part's space: the span's first ray, worked out exactly, and the steps from it.
  const Ray first = RayAt(span.x0, span.y0);
  RowOfRays row;
  const Vec3 origin(toPart * Vec4(first.origin, 1)), direction(toPart * Vec4(first.direction, 0));
  const Vec3 originUp(toPart * Vec4(rowStep_.origin, 0)), directionUp(toPart * Vec4(rowStep_.direction, 0));
  row.originStep = Vec3(toPart * Vec4(columnStep_.origin, 0));
  row.directionStep = Vec3(toPart * Vec4(columnStep_.direction, 0));
  row.count = span.x1 - span.x0 + 1;
  for (int cy = span.y0; cy <= span.y1; ++cy) {
    // Each row is worked out from the first by multiplying rather than by adding to the row
    // before, so rounding does not build up down the span.
    const auto up = static_cast<float>(cy - span.y0);
    row.origin = origin + up * originUp;
    row.direction = direction + up * directionUp;
    // The span lies within the grid, so a row fits rowHits_, which has one entry per grid column.
    // Only the first `cast` entries are read.
    const int cast = HitPartRow(part, half, row, rowHits_.data());
    for (int k = 0; k < cast; ++k)
      if (rowHits_[k] <= 1) Hit(span.x0 + k, cy, rowHits_[k], index, group, cover);
  }
}

void VisibilityMap::Hit(int column, int row, float t, int index, int group, bool cover) {
  const int i = row * gridColumns_ + column;
  Cell& cell = cells_[i];
  const bool onScreen = OnScreen(column, row);
  // Resetting a cell on its first hit spares clearing the whole grid for each look, and it puts an
  // on-screen cell into onScreen_ just once.
  if (cell.look != look_) {  // first reached in this look
    cell = Cell{kNoHit, kNoHit, kNoHit, -1, -1, -1, -1, look_};
    if (onScreen) onScreen_.push_back(i);
  }
  Count(index, cell, onScreen, t, &Cell::stamp);
  Count(group, cell, onScreen, t, &Cell::groupStamp);
  if (cover) cell.coverDepth = std::min(cell.coverDepth, t);
  // Among shown objects only the nearest is kept, so only it can later count as clear or as
  // showing through a cover. At equal depth the first one stays.
  if (!cover && t < cell.shownDepth) {
    cell.shownDepth = t;
    cell.shownRecord = index;
  }
  if (t < cell.nearestDepth) {
    cell.nearestDepth = t;
    cell.nearestRecord = index;
  }
}

void VisibilityMap::Finish() {
  auto outlined = [&](const Pending& drawn) { return options_.covers || drawn.role != SeeThrough::Role::Cover; };
  // Without the trees beyond the screen's edges, only those whose parts may reach the screen
  // are outlined: the others are never drawn, and most of the track is behind the camera or
  // beyond the edges.
  const bool quickTest = !options_.beyondEdges && !options_.exact;
  if (quickTest) {
    for (Pending& drawn : pending_) {
      if (!outlined(drawn)) continue;
      Tree& tree = trees_[drawn.tree];
      // The pointer stays good while further placements are added, since an unordered_map does not
      // move its elements when it grows. This runs even after the tree is known to show, because
      // Outline uses the placement.
      drawn.placed = &PlacementOf(*drawn.object, *drawn.mesh);
      for (size_t p = 0; !tree.mayShow && p < drawn.placed->parts.size(); ++p)
        tree.mayShow = !OffScreen(drawn.placed->parts[p]);
    }
  }
  // A separate pass, because a tree's later object may be the one that sets mayShow for its
  // earlier ones. The same goes for onScreen, which is read only after the outlining is done.
  for (Pending& drawn : pending_)
    if (outlined(drawn) && (!quickTest || trees_[drawn.tree].mayShow)) Outline(drawn);
  auto drawnNow = [&](const Pending& drawn) { return options_.beyondEdges || trees_[drawn.tree].onScreen; };
  // Covers first, so that each shown part can tell where a cover stands in front of it.
  if (options_.covers)
    for (const Pending& drawn : pending_)
      if (drawn.role == SeeThrough::Role::Cover && drawnNow(drawn)) Rasterise(drawn);
  for (const Pending& drawn : pending_)
    if (drawn.role != SeeThrough::Role::Cover && drawnNow(drawn)) Rasterise(drawn);
  pending_.clear();
  outlines_.clear();
  for (const int i : onScreen_) {
    const Cell& cell = cells_[i];
    if (const int nearest = cell.nearestRecord; nearest >= 0) {
      ++records_[nearest].nearest;
      // The object's record and its tree's are different records, so each gains one for the cell.
      ++records_[records_[nearest].group].nearest;
    }
    const int shown = cell.shownRecord;
    if (shown < 0) continue;
    // Say a cover is at 0.3 and shown objects A and B are at 0.5 and 0.7. Both were counted as
    // covered when they were hit, but only A gains throughCover here. With A at 0.2 instead, A is
    // clear and B still counts as covered.
    const bool clear = cell.shownDepth <= cell.coverDepth;
    for (const int r : {shown, records_[shown].group})
      ++(clear ? records_[r].seen.clear : records_[r].seen.throughCover);
  }
  SumFigures();
}

void VisibilityMap::SumFigures() {
  for (const Tree& tree : trees_)
    if (tree.record >= 0 && records_[tree.record].role == SeeThrough::Role::Shown)
      shownTrees_.emplace_back(tree.root, records_[tree.record].seen);
  // Each drawn object's figures count for it and for every object above it within its tree.
  for (size_t r = 0; r < records_.size(); ++r) {
    const Record& record = records_[r];
    if (record.role != SeeThrough::Role::Shown || record.group == static_cast<int>(r)) continue;
    const GameObject* root = records_[record.group].object;
    // Stops short of the root, whose figures are the tree's own. For a root over A over B, with A
    // and B both drawn in the same 3 cells, A's sum says 6 projected while the tree's figure says
    // 3.
    for (const Transform* t = &record.object->transform(); t && t->gameObject() != root; t = t->parent())
      sums_.emplace_back(t->gameObject(), record.seen);
  }
  // std::less orders pointers to unrelated objects, which a plain < does not promise. Find must
  // search with the same order.
  auto byObject = [](const auto& a, const auto& b) { return std::less<const GameObject*>()(a.first, b.first); };
  std::sort(shownTrees_.begin(), shownTrees_.end(), byObject);
  std::sort(sums_.begin(), sums_.end(), byObject);
  // One entry per object, its figures summed.
  size_t kept = 0;
  // Sorting has put equal objects side by side, so one pass folds each run into its first entry
  // and packs the entries at the front.
  for (size_t i = 0; i < sums_.size(); ++i) {
    if (kept > 0 && sums_[kept - 1].first == sums_[i].first)
      sums_[kept - 1].second += sums_[i].second;
    else
      sums_[kept++] = sums_[i];
  }
  sums_.resize(kept);
}

const VisibilityMap::Seen* VisibilityMap::Find(const Figures& figures, const GameObject& obj) {
  auto it = std::lower_bound(figures.begin(), figures.end(), &obj, [](const auto& entry, const GameObject* key) {
    return std::less<const GameObject*>()(entry.first, key);
  });
  return it != figures.end() && it->first == &obj ? &it->second : nullptr;
}

namespace {
bool Within(const GameObject& obj, const GameObject& root) {
  for (const Transform* t = &obj.transform(); t; t = t->parent())
    if (t->gameObject() == &root) return true;
  return false;
}
}  // namespace

// An object with no figures, such as a cover or one that was not drawn, gets zeros, and so does
// any object between Begin and Finish.
VisibilityMap::Seen VisibilityMap::Of(const GameObject& obj) const {
  if (const Seen* tree = Find(shownTrees_, obj)) return *tree;
  const Seen* sum = Find(sums_, obj);
  return sum ? *sum : Seen{};
}

float VisibilityMap::ScreenShare(const GameObject& obj) const {
  int cells = 0;
  for (size_t i = 0; i < records_.size(); ++i) {
    const Record& r = records_[i];
    const bool group = r.group == static_cast<int>(i);
    // A tree's root answers from its group record: 200 cells of a 40 × 20 screen give 0.25. For
    // other objects the drawn records at or below them are added up; a cell has one nearest
    // record, so none is added twice.
    if (group && r.object == &obj) return static_cast<float>(r.nearest) / static_cast<float>(columns_ * rows_);
    if (!group && Within(*r.object, obj)) cells += r.nearest;
  }
  return static_cast<float>(cells) / static_cast<float>(columns_ * rows_);
}

bool VisibilityMap::ThroughCoverAt(int column, int row, const GameObject& obj) const {
  if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return false;
  // Screen cells are shifted by the margins: with 20 × 10 cells the margins are 10 and 5 and the
  // grid is 40 wide, so (0, 0) is cell 5·40 + 10 = 210.
  const Cell& cell = cells_[static_cast<size_t>(row + marginRows_) * gridColumns_ + column + marginColumns_];
  // A cell not reached in this look still holds record numbers from an earlier one, which must not
  // be used to index records_.
  const int shown = cell.look == look_ ? cell.shownRecord : -1;
  return shown >= 0 && cell.shownDepth > cell.coverDepth && Within(*records_[shown].object, obj);
}

}  // namespace sundae
