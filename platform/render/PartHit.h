#pragma once
// Where a ray first meets one simple shape of a mesh (MeshPart.h), worked out exactly for
// each shape: the visibility map casts one such ray per cell of its grid.
#include <limits>

#include "platform/Math.h"
#include "platform/render/MeshPart.h"

namespace sundae {

// What HitPart gives for a ray that never meets the part.
inline constexpr float kNoHit = std::numeric_limits<float>::infinity();

// Half the part's extent, at least a hair on each axis, so that flat shapes can be hit.
Vec3 HitHalf(const MeshPart& part);
// Half the size of the box, centred on the part and along its axes, that holds everything
// HitPart can hit: half its extent, but the round ends of a capsule shorter than it is wide
// reach beyond that (as it is drawn too).
Vec3 HitBounds(const MeshPart& part);

// The nearest t >= 0 at which o + t·d meets the part, the ray given in the part's own space
// (centred, unrotated) and `half` its HitHalf; kNoHit if it never does.
float HitPart(const MeshPart& part, const Vec3& half, const Vec3& o, const Vec3& d);

// A row of rays, the k-th (from 0) from origin + k·originStep along direction + k·directionStep.
struct RowOfRays {
  Vec3 origin{0.0f}, originStep{0.0f}, direction{0.0f}, directionStep{0.0f};
  int count = 0;
};
// HitPart for the rays of the row from the first on, into t[0], t[1]...; the number cast. A
// part is convex, so the rays that meet it lie side by side: the row stops at the first miss
// after a hit, and the rays beyond miss too.
int HitPartRow(const MeshPart& part, const Vec3& half, const RowOfRays& rays, float* t);

}  // namespace sundae
