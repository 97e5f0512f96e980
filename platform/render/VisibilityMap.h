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
#include <limits>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"
#include "platform/render/SeeThrough.h"

namespace sundae {

class GameObject;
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

   private:
    static float Share(int part, int whole) { return whole > 0 ? static_cast<float>(part) / whole : 0.0f; }
  };

  // `columns` × `rows` cells cover the screen; the grid reaches half a screen beyond each edge
  // so that what lies partly outside is measured too.
  VisibilityMap(int columns, int rows);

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
  struct Pending {
    const GameObject* object;
    SeeThrough::Role role;
    const GameObject* root;  // the object carrying the marker
  };

  void AddObjectTree(const GameObject& obj, SeeThrough::Role inherited, const GameObject* root);
  void Rasterise(const Pending& drawn);
  // Counts a hit of record `index` in `cell` at depth t, once per cell.
  void Count(int index, int cell, float t, std::vector<int>& stamps);
  bool OnScreen(int cell) const;

  int columns_, rows_;
  int gridColumns_, gridRows_, marginColumns_, marginRows_;
  Mat4 viewProjection_{1.0f};
  Mat4 inverse_{1.0f};
  float farthest_ = std::numeric_limits<float>::infinity();
  std::vector<Record> records_;
  // Per cell: the nearest cover and the nearest shown object (depth along the cell's ray).
  std::vector<float> coverDepth_, shownDepth_, nearestDepth_;
  std::vector<int> shownRecord_, nearestRecord_, stamp_, groupStamp_;
  std::vector<Vec3> rayOrigin_, rayDirection_;
  // The shown parts wait until every cover is in, so each can tell what covers it.
  std::vector<Pending> pending_;
  std::unordered_map<const GameObject*, int> groups_;  // marked tree to its record
  std::unordered_map<const GameObject*, Seen> sums_;   // an object inside a tree: its drawn objects' figures
};

}  // namespace sundae
