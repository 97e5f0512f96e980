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

// The nearest t >= 0 at which o + t·d meets the part, the ray given in the part's own space
// (centred, unrotated) and `half` its HitHalf; kNoHit if it never does.
float HitPart(const MeshPart& part, const Vec3& half, const Vec3& o, const Vec3& d);

}  // namespace sundae
