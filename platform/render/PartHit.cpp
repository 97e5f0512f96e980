#include "platform/render/PartHit.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace sundae {

namespace {

// The nearest t >= 0 at which o + t·d enters the box |p| <= h (per axis); kNoHit if never.
float HitBox(const Vec3& o, const Vec3& d, const Vec3& h) {
  float t0 = 0, t1 = kNoHit;
  for (int a = 0; a < 3; ++a) {
    if (std::fabs(d[a]) < 1e-9f) {
      if (std::fabs(o[a]) > h[a]) return kNoHit;
      continue;
    }
    const float inverse = 1 / d[a];
    float ta = (-h[a] - o[a]) * inverse, tb = (h[a] - o[a]) * inverse;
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
  if (std::fabs(a) < 1e-12f) {
    if (std::fabs(b) < 1e-12f) return kNoHit;
    const float t = -c / b;
    return t >= 0 && accept(t) ? t : kNoHit;
  }
  const float disc = b * b - 4 * a * c;
  if (disc < 0) return kNoHit;
  const float s = std::sqrt(disc), half = 0.5f / a;
  float t0 = (-b - s) * half, t1 = (-b + s) * half;
  if (t0 > t1) std::swap(t0, t1);
  if (t0 >= 0 && accept(t0)) return t0;
  if (t1 >= 0 && accept(t1)) return t1;
  return kNoHit;
}

// The unit ball, the ray already scaled into its space.
float HitBall(const Vec3& o, const Vec3& d) {
  return Root(glm::dot(d, d), 2 * glm::dot(o, d), glm::dot(o, o) - 1, [](float) { return true; });
}

// Whether the ray ever comes within the unit circle around y (across): what it misses, a
// shape inside that circle misses too.
bool NearsAxis(const Vec3& o, const Vec3& d) {
  const float a = d.x * d.x + d.z * d.z, b = o.x * d.x + o.z * d.z, c = o.x * o.x + o.z * o.z - 1;
  return a < 1e-12f ? c <= 0 : b * b - a * c >= 0;
}

// A cylinder of radius 1 around y from y0 to y1 (unit-scaled across), with its flat ends.
float HitTube(const Vec3& o, const Vec3& d, float y0, float y1) {
  if (!NearsAxis(o, d)) return kNoHit;
  float best = Root(d.x * d.x + d.z * d.z, 2 * (o.x * d.x + o.z * d.z), o.x * o.x + o.z * o.z - 1, [&](float t) {
    const float y = o.y + t * d.y;
    return y >= y0 && y <= y1;
  });
  if (std::fabs(d.y) > 1e-9f) {
    const float inverse = 1 / d.y;
    for (float y : {y0, y1}) {
      const float t = (y - o.y) * inverse;
      const float x = o.x + t * d.x, z = o.z + t * d.z;
      if (t >= 0 && x * x + z * z <= 1) best = std::min(best, t);
    }
  }
  return best;
}

// A cone of base radius 1 at y = -1 and its tip at y = 1 (unit-scaled), with its base.
float HitCone(const Vec3& o, const Vec3& d) {
  if (!NearsAxis(o, d)) return kNoHit;
  // x² + z² = ((1 - y) / 2)²
  const float ky = 0.5f;
  const float oy = (1 - o.y) * ky, dy = -d.y * ky;
  float best = Root(d.x * d.x + d.z * d.z - dy * dy, 2 * (o.x * d.x + o.z * d.z - oy * dy),
                    o.x * o.x + o.z * o.z - oy * oy, [&](float t) {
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

}  // namespace

Vec3 HitHalf(const MeshPart& part) { return glm::max(part.extent() * 0.5f, Vec3(1e-4f)); }

Vec3 HitBounds(const MeshPart& part) {
  Vec3 half = part.extent() * 0.5f;
  if (part.shape == MeshShape::Capsule) half.y = std::max(half.y, std::max(half.x, half.z));
  return half;
}

namespace {

// The space a shape is tested in: the round shapes scaled to their unit size (a capsule to
// the radius of its round ends), the flat ones and the box as they are.
template <MeshShape kShape>
Vec3 TestScale(const Vec3& half) {
  if constexpr (kShape == MeshShape::Sphere || kShape == MeshShape::Cylinder || kShape == MeshShape::Cone) {
    return half;
  } else if constexpr (kShape == MeshShape::Capsule) {
    return {half.x, std::max(half.x, half.z), half.z};
  } else {
    return Vec3(1.0f);
  }
}

// One shape's test, the ray given in its TestScale space.
template <MeshShape kShape>
float HitScaled(const Vec3& half, const Vec3& o, const Vec3& d) {
  if constexpr (kShape == MeshShape::Box) {
    return HitBox(o, d, half);
  } else if constexpr (kShape == MeshShape::Sphere) {
    return HitBall(o, d);
  } else if constexpr (kShape == MeshShape::Cylinder) {
    return HitTube(o, d, -1, 1);
  } else if constexpr (kShape == MeshShape::Cone) {
    return HitCone(o, d);
  } else if constexpr (kShape == MeshShape::Capsule) {
    // A tube between its two round ends.
    const float reach = std::max(half.y / std::max(half.x, half.z) - 1, 0.0f);
    float best = HitTube(o, d, -reach, reach);
    for (float y : {-reach, reach}) best = std::min(best, HitBall(o - Vec3(0, y, 0), d));
    return best;
  } else {
    const int axis = kShape == MeshShape::Plane ? 1 : 2;
    if (std::fabs(d[axis]) < 1e-9f) return kNoHit;
    const float t = -o[axis] / d[axis];
    const Vec3 p = o + t * d;
    return t >= 0 && std::fabs(p.x) <= half.x + 1e-6f && std::fabs(p.y) <= half.y + 1e-6f &&
                   std::fabs(p.z) <= half.z + 1e-6f
               ? t
               : kNoHit;
  }
}

template <MeshShape kShape>
float HitShape(const Vec3& half, const Vec3& o, const Vec3& d) {
  const Vec3 scale = TestScale<kShape>(half);
  return HitScaled<kShape>(half, o / scale, d / scale);
}

// The row's rays are scaled once, not one by one.
template <MeshShape kShape>
int HitShapeRow(const Vec3& half, const RowOfRays& rays, float* t) {
  const Vec3 scale = TestScale<kShape>(half);
  const Vec3 origin = rays.origin / scale, originStep = rays.originStep / scale;
  const Vec3 direction = rays.direction / scale, directionStep = rays.directionStep / scale;
  bool hit = false;
  for (int k = 0; k < rays.count; ++k) {
    const auto step = static_cast<float>(k);
    t[k] = HitScaled<kShape>(half, origin + step * originStep, direction + step * directionStep);
    if (t[k] != kNoHit)
      hit = true;
    else if (hit)
      return k + 1;
  }
  return rays.count;
}

// Calls `f` with the part's shape as a compile-time constant.
template <class F>
void WithShape(MeshShape shape, F f) {
  switch (shape) {
    case MeshShape::Box:
      return f(std::integral_constant<MeshShape, MeshShape::Box>{});
    case MeshShape::Sphere:
      return f(std::integral_constant<MeshShape, MeshShape::Sphere>{});
    case MeshShape::Cylinder:
      return f(std::integral_constant<MeshShape, MeshShape::Cylinder>{});
    case MeshShape::Cone:
      return f(std::integral_constant<MeshShape, MeshShape::Cone>{});
    case MeshShape::Capsule:
      return f(std::integral_constant<MeshShape, MeshShape::Capsule>{});
    case MeshShape::Plane:
      return f(std::integral_constant<MeshShape, MeshShape::Plane>{});
    case MeshShape::Quad:
      return f(std::integral_constant<MeshShape, MeshShape::Quad>{});
  }
}

}  // namespace

float HitPart(const MeshPart& part, const Vec3& half, const Vec3& o, const Vec3& d) {
  float t = kNoHit;
  WithShape(part.shape, [&](auto shape) { t = HitShape<decltype(shape)::value>(half, o, d); });
  return t;
}

int HitPartRow(const MeshPart& part, const Vec3& half, const RowOfRays& rays, float* t) {
  int cast = 0;
  WithShape(part.shape, [&](auto shape) { cast = HitShapeRow<decltype(shape)::value>(half, rays, t); });
  return cast;
}

}  // namespace sundae
