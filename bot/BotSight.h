#pragma once
// What a new player sees of the track: only what the main camera shows on this frame (inside
// the view and not hidden, measured by the see-through visibility map the renderer's
// silhouettes follow), and only once it has been in sight for a reaction time. Nothing off
// the screen, nothing hidden, nothing the player had no time to take in.
#include <unordered_map>

#include "platform/render/VisibilityMap.h"

namespace sundae {

class GameObject;
class World;

class BotSight {
 public:
  // A thing counts as seen once it has shown for this long...
  static constexpr double kReactionSeconds = 0.3;
  // ...with at least this share of its cells showing (directly or through the stack).
  static constexpr float kShownShare = 0.25f;

  // Looks through the main camera now.
  void Look(World& world);
  // Whether the thing, asked about on every look, has been in sight without a break for the
  // reaction time.
  bool Sees(const GameObject& obj);

 private:
  // The stack in front of a thing hides nothing (its silhouette shows through), and nothing
  // shows of a tree wholly beyond the screen's edges: the look leaves both out.
  VisibilityMap map_{54, 96, {.covers = false, .beyondEdges = false}};
  double now_ = 0;
  std::unordered_map<const void*, double> since_;  // per thing in sight: since when
};

}  // namespace sundae
