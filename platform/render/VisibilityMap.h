#pragma once
// What a camera shows of the marked trees (SeeThrough.h), worked out on the CPU on a coarse
// grid over the screen, as a drawing pass that keeps each cell's nearest object would: one
// ray per cell through the mesh parts of every cover and every shown tree. For each drawn
// object it tells how many cells it takes, how many of them are on the screen, how many show
// it directly, how many a cover stands in front of, and how many show it through the cover
// (the silhouette the renderer draws where a cover hides it: the nearest hidden thing only).
//
// The bot reads the track from it the way a player reads the screen, and the camera's tests
// measure with it. Things beyond `farthest` (fully in the fog) are not seen.
//
// Only the cells a part's outline on the screen can reach are tested against it, and the rays
// of a part's cells are stepped from one worked out exactly (the rays of a camera's grid lie
// evenly spaced): most of the grid shows nothing, and a look costs what the screen shows
// rather than the size of the grid. The exact look (Options::exact), which works every ray
// out on its own and tests it against every part, is the reference that is checked against.
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Math.h"
#include "platform/render/SeeThrough.h"

namespace sundae {

class GameObject;
class Mesh;
struct MeshPart;
class World;

class VisibilityMap {
 public:
  struct Seen {
    int projected = 0;     // cells its parts take, on the screen or beyond its edges
    int inView = 0;        // of those, on the screen
    int clear = 0;         // on-screen cells where it is the nearest thing drawn
    int covered = 0;       // on-screen cells where a cover stands in front of it
    int throughCover = 0;  // of those, cells where its silhouette shows through the cover

    // Shares of its cells (0 when it takes none).
    float InViewShare() const { return Share(inView, projected); }
    float UncoveredShare() const { return inView ? 1.0f - Share(covered, inView) : 0.0f; }
    float ShownShare() const { return Share(clear + throughCover, projected); }
    Seen& operator+=(const Seen& o);
    bool operator==(const Seen&) const = default;

   private:
    static float Share(int part, int whole) { return whole > 0 ? static_cast<float>(part) / whole : 0.0f; }
  };

  struct Options {
    // Whether the covers are drawn. Without them a look costs less and tells the same of
    // what shows of each shown tree (clear + throughCover, projected, inView), since the
    // silhouettes show through the covers; it just cannot tell which of those cells a cover
    // stands in front of (all count as clear, none as covered), nor the covers' own shares.
    bool covers = true;
    // Whether the trees wholly beyond the screen's edges are measured (the cells they take
    // there). Without them a look costs less and no share changes: nothing of such a tree
    // shows either way, and its figures stay zero.
    bool beyondEdges = true;
    // Works every cell's ray out on its own and tests it against every part: slow, the
    // reference the quick look is checked against (it differs from it at most where a ray
    // grazes a part's edge, by the rounding of the rays).
    bool exact = false;
  };

  // `columns` × `rows` cells cover the screen; the grid reaches half a screen beyond each edge
  // so that what lies partly outside is measured too.
  VisibilityMap(int columns, int rows) : VisibilityMap(columns, rows, Options{}) {}
  VisibilityMap(int columns, int rows, Options options);

  // Starts a new look through a camera with these matrices (world to camera, camera to clip).
  void Begin(const Mat4& view, const Mat4& projection, float farthest = std::numeric_limits<float>::infinity());
  // Adds the marked trees of the world's active objects.
  void AddWorld(const World& world);
  // Adds one tree; its objects take `role` unless a marker inside it says otherwise.
  void AddTree(const GameObject& root, SeeThrough::Role role);
  // Works out the figures of everything added since Begin.
  void Finish();

  // The figures of a shown object: of a marked tree as a whole when `obj` carries the marker
  // (its own parts hiding each other hide nothing), else of an object inside such a tree,
  // summed over its drawn objects.
  Seen Of(const GameObject& obj) const;
  // The share of the screen where the tree (cover or shown) is the nearest thing drawn.
  float ScreenShare(const GameObject& obj) const;
  // Whether the screen cell (from the bottom-left) shows the tree's silhouette through a cover.
  bool ThroughCoverAt(int column, int row, const GameObject& obj) const;
  int columns() const { return columns_; }
  int rows() const { return rows_; }

 private:
  // A drawn object, or a marked tree as a whole (its group).
  struct Record {
    const GameObject* object = nullptr;
    SeeThrough::Role role = SeeThrough::Role::None;
    int group = -1;  // the record of its marked tree
    Seen seen;
    int nearest = 0;  // on-screen cells where it is nearest, cover or shown
  };
  // A marked tree added to this look.
  struct Tree {
    const GameObject* root;  // the object carrying the marker (or given to AddTree)
    int record = -1;         // its group record, once its first drawn object is drawn
    bool onScreen = false;   // whether a part's outline reaches the screen
    bool mayShow = false;    // whether a part's ball reaches near the screen (OffScreen)
  };
  struct Placement;
  struct Pending {
    const GameObject* object;
    const Mesh* mesh;
    SeeThrough::Role role;
    int tree;
    Placement* placed = nullptr;
    int firstOutline = 0, outlines = 0;  // its parts' outlines in outlines_
  };
  // A drawn object's parts as placed in the world, kept from look to look while the object
  // stands still (most of the track does while the camera passes): each part's matrix and its
  // inverse, and what they were made from.
  struct PlacedPart {
    Vec3 offset{0.0f};
    Quat rotation{1, 0, 0, 0};
    Mat4 toWorld{1.0f}, toPart{1.0f};
    bool inverted = false;  // whether toPart is worked out yet
    // A ball in the world around its box, for the quick test of whether it can reach the screen.
    Vec3 centre{0.0f};
    float radius = 0;
  };
  struct Placement {
    const Mesh* mesh = nullptr;
    Mat4 objectToWorld{1.0f};
    std::vector<PlacedPart> parts;
    unsigned look = 0;  // the last look that drew it
  };
  // One cell of the grid in this look; its figures are valid only when `look` is this look's.
  struct Cell {
    float coverDepth = 0, shownDepth = 0, nearestDepth = 0;  // of the nearest cover, shown, either
    int shownRecord = -1, nearestRecord = -1;
    int stamp = -1, groupStamp = -1;  // the last record and group counted in it
    unsigned look = 0;
  };
  // The cells of the grid, inclusive, whose rays a part can hit.
  struct Span {
    int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
  };
  // A drawn part's cells in this look.
  struct PartOutline {
    size_t part;
    Span span;
  };
  // A cell's ray, from the near plane (t = 0) to the far plane (t = 1) through its middle.
  struct Ray {
    Vec3 origin{0.0f}, direction{0.0f};
  };
  // Figures by object, in the order of the objects' addresses.
  using Figures = std::vector<std::pair<const GameObject*, Seen>>;

  void AddObjectTree(const GameObject& obj, SeeThrough::Role inherited, int tree);
  int TreeOf(const GameObject& root);
  // Places the drawn object's parts and finds the cells each can reach.
  void Outline(Pending& drawn);
  // Whether the part's ball lies wholly behind the camera or wholly beyond an edge of the
  // screen by more than a cell: then its outline cannot reach the screen.
  bool OffScreen(const PlacedPart& part) const;
  void Rasterise(const Pending& drawn);
  // The object's parts placed where it stands now.
  Placement& PlacementOf(const GameObject& obj, const Mesh& mesh);
  // The cells the box of half-size `half` (given by its part-to-clip matrix) can reach;
  // false when it can reach none.
  bool CellSpan(const Mat4& partToClip, const Vec3& half, Span& span) const;
  Ray RayAt(int column, int row) const;
  // Tests the cells of the span against the part (placed by `toPart`, world to part space).
  void TestCells(const Span& span, const MeshPart& part, const Mat4& toPart, int index, int group, bool cover);
  // Counts a hit of the part at depth t in the cell (column, row).
  void Hit(int column, int row, float t, int index, int group, bool cover);
  // Counts a hit of record `index` in the cell at depth t, once per cell.
  void Count(int index, Cell& cell, bool onScreen, float t, int Cell::*stamp);
  bool OnScreen(int column, int row) const;
  void SumFigures();
  static const Seen* Find(const Figures& figures, const GameObject& obj);

  int columns_, rows_;
  Options options_;
  int gridColumns_, gridRows_, marginColumns_, marginRows_;
  Mat4 viewProjection_{1.0f};
  Mat4 inverse_{1.0f};
  // In the world, for OffScreen: the planes a cell beyond each edge of the screen (left, right,
  // bottom, top) and the camera's plane, each as (normal, offset) with the screen's side
  // positive, and the length of each normal.
  Vec4 screenPlanes_[5];
  float planeLengths_[5] = {};
  float farthest_ = std::numeric_limits<float>::infinity();
  // Whether the rays step evenly from cell to cell (any perspective or orthographic camera),
  // and by how much per column and per row.
  bool evenRays_ = false;
  Ray columnStep_, rowStep_;
  unsigned look_ = 0;
  std::vector<Record> records_;
  std::vector<Tree> trees_;
  std::vector<Cell> cells_;
  std::vector<int> onScreen_;   // the on-screen cells this look has reached
  std::vector<float> rowHits_;  // a row of one part's hits, one per column of the grid
  // The shown parts wait until every cover is in, so each can tell what covers it.
  std::vector<Pending> pending_;
  std::vector<PartOutline> outlines_;
  std::unordered_map<const GameObject*, Placement> placements_;
  Figures shownTrees_;  // a shown tree's root: the tree's figures
  Figures sums_;        // an object inside a tree: its drawn objects' figures
};

}  // namespace sundae
