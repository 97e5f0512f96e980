#include "render/ShapeGeometry.h"

#include <algorithm>
#include <cmath>

namespace sundae::render {

namespace {

// Divisions of the round shapes at each level of detail: around the y axis, and pole to pole
// on a sphere (half of them on each capsule cap).
struct Resolution {
  int segments;
  int rings;
};
constexpr Resolution kResolutions[kDetailLevels] = {{8, 4}, {12, 6}, {24, 12}};

void AddVertex(ShapeGeometry& g, Vec3 p, Vec3 n, Vec2 uv) { g.vertices.push_back({p, n, uv}); }

// Adds two triangles over the quad a-b-c-d given in front-face order (clockwise from outside).
void AddQuadIndices(ShapeGeometry& g, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  g.indices.insert(g.indices.end(), {a, b, c, a, c, d});
}

// One flat face: centre, outward normal and the two half-extent axes; u x v points inward so
// that corners listed -u-v, -u+v, +u+v, +u-v wind clockwise seen from outside.
void AddFace(ShapeGeometry& g, Vec3 center, Vec3 normal, Vec3 u, Vec3 v) {
  const auto base = static_cast<uint32_t>(g.vertices.size());
  AddVertex(g, center - u - v, normal, {0, 0});
  AddVertex(g, center - u + v, normal, {0, 1});
  AddVertex(g, center + u + v, normal, {1, 1});
  AddVertex(g, center + u - v, normal, {1, 0});
  AddQuadIndices(g, base, base + 1, base + 2, base + 3);
}

// Picks u, v for a face so that cross(u, v) points opposite to the outward normal.
void AddOutwardFace(ShapeGeometry& g, Vec3 center, Vec3 normal, Vec3 u) {
  Vec3 v = glm::cross(normal, u);  // cross(u, v) = cross(u, n x u) = n |u|^2 ... flip below
  if (glm::dot(glm::cross(u, v), normal) > 0) v = -v;
  AddFace(g, center, normal, u, v);
}

ShapeGeometry Box() {
  ShapeGeometry g;
  const float h = 0.5f;
  AddOutwardFace(g, {h, 0, 0}, {1, 0, 0}, {0, 0, h});
  AddOutwardFace(g, {-h, 0, 0}, {-1, 0, 0}, {0, 0, h});
  AddOutwardFace(g, {0, h, 0}, {0, 1, 0}, {h, 0, 0});
  AddOutwardFace(g, {0, -h, 0}, {0, -1, 0}, {h, 0, 0});
  AddOutwardFace(g, {0, 0, h}, {0, 0, 1}, {h, 0, 0});
  AddOutwardFace(g, {0, 0, -h}, {0, 0, -1}, {h, 0, 0});
  return g;
}

// A surface of revolution around y from a profile of (radius, height, normal-in-profile)
// points, bottom to top. Each ring gets its own vertices so seams and creases stay sharp where
// the profile repeats a point with another normal.
struct ProfilePoint {
  float radius;
  float y;
  Vec2 normal;  // (outward, up) in the profile plane
};

void AddRevolution(ShapeGeometry& g, const std::vector<ProfilePoint>& profile, int segments) {
  const auto base = static_cast<uint32_t>(g.vertices.size());
  const int columns = segments + 1;
  for (size_t r = 0; r < profile.size(); ++r) {
    const ProfilePoint& p = profile[r];
    for (int s = 0; s <= segments; ++s) {
      const float a = 2.0f * math::kPi * static_cast<float>(s) / segments;
      const float c = std::cos(a), sn = std::sin(a);
      AddVertex(g, {p.radius * c, p.y, p.radius * sn},
                glm::normalize(Vec3(p.normal.x * c, p.normal.y, p.normal.x * sn)),
                {static_cast<float>(s) / segments, static_cast<float>(r) / static_cast<float>(profile.size() - 1)});
    }
  }
  for (size_t r = 0; r + 1 < profile.size(); ++r) {
    for (int s = 0; s < segments; ++s) {
      const auto i0 = base + static_cast<uint32_t>(r * columns + s);
      const auto i1 = i0 + 1;
      const auto j0 = i0 + columns;
      const auto j1 = j0 + 1;
      // Angle grows from +x towards +z; seen from outside in this left-handed world that runs
      // clockwise, so (i0, j0, j1, i1) winds clockwise.
      AddQuadIndices(g, i0, j0, j1, i1);
    }
  }
}

// A flat disc at height y facing up (+1) or down (-1).
void AddDisc(ShapeGeometry& g, float y, float radius, float facing, int segments) {
  const auto center = static_cast<uint32_t>(g.vertices.size());
  const Vec3 n(0, facing, 0);
  AddVertex(g, {0, y, 0}, n, {0.5f, 0.5f});
  for (int s = 0; s <= segments; ++s) {
    const float a = 2.0f * math::kPi * static_cast<float>(s) / segments;
    AddVertex(g, {radius * std::cos(a), y, radius * std::sin(a)}, n,
              {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
  }
  for (int s = 0; s < segments; ++s) {
    const uint32_t a = center + 1 + s, b = a + 1;
    if (facing > 0)
      g.indices.insert(g.indices.end(), {center, b, a});
    else
      g.indices.insert(g.indices.end(), {center, a, b});
  }
}

// A hemisphere cap of radius r around (0, cy, 0), the upper one when up is +1.
std::vector<ProfilePoint> CapProfile(float r, float cy, float up, int rings) {
  std::vector<ProfilePoint> out;
  const int steps = rings / 2;  // whole rings from the equator to the pole
  for (int i = 0; i <= steps; ++i) {
    // From the equator (i = 0) to the pole.
    const float t = static_cast<float>(i) / static_cast<float>(steps) * math::kPi * 0.5f;
    out.push_back({r * std::cos(t), cy + up * r * std::sin(t), {std::cos(t), up * std::sin(t)}});
  }
  if (up < 0) std::reverse(out.begin(), out.end());
  return out;
}

ShapeGeometry Sphere(Resolution res) {
  ShapeGeometry g;
  std::vector<ProfilePoint> profile;
  for (int i = 0; i <= res.rings; ++i) {
    const float t = -math::kPi * 0.5f + math::kPi * static_cast<float>(i) / res.rings;
    profile.push_back({0.5f * std::cos(t), 0.5f * std::sin(t), {std::cos(t), std::sin(t)}});
  }
  AddRevolution(g, profile, res.segments);
  return g;
}

ShapeGeometry Cylinder(Resolution res) {
  ShapeGeometry g;
  AddRevolution(g, {{0.5f, -0.5f, {1, 0}}, {0.5f, 0.5f, {1, 0}}}, res.segments);
  AddDisc(g, 0.5f, 0.5f, 1, res.segments);
  AddDisc(g, -0.5f, 0.5f, -1, res.segments);
  return g;
}

ShapeGeometry Cone(Resolution res) {
  ShapeGeometry g;
  // Side normal of a cone of radius 0.5 and height 1: (1, 0.5) normalised.
  const Vec2 n = glm::normalize(Vec2(1.0f, 0.5f));
  AddRevolution(g, {{0.5f, -0.5f, n}, {0.0f, 0.5f, n}}, res.segments);
  AddDisc(g, -0.5f, 0.5f, -1, res.segments);
  return g;
}

ShapeGeometry Capsule(float height, Resolution res) {
  ShapeGeometry g;
  const float r = 0.5f;
  const float half = std::max(height, 1.0f) * 0.5f - r;  // from the centre to each cap's centre
  std::vector<ProfilePoint> profile = CapProfile(r, -half, -1, res.rings);
  const std::vector<ProfilePoint> top = CapProfile(r, half, 1, res.rings);
  profile.insert(profile.end(), top.begin(), top.end());
  AddRevolution(g, profile, res.segments);
  return g;
}

ShapeGeometry Plane() {
  ShapeGeometry g;
  AddOutwardFace(g, {0, 0, 0}, {0, 1, 0}, {0.5f, 0, 0});
  return g;
}

ShapeGeometry Quad() {
  ShapeGeometry g;
  AddOutwardFace(g, {0, 0, 0}, {0, 0, -1}, {0.5f, 0, 0});
  return g;
}

}  // namespace

ShapeGeometry BuildShape(MeshShape shape, float capsuleHeight, int detail) {
  const Resolution res = kResolutions[std::clamp(detail, 0, kDetailLevels - 1)];
  switch (shape) {
    case MeshShape::Box:
      return Box();
    case MeshShape::Sphere:
      return Sphere(res);
    case MeshShape::Cylinder:
      return Cylinder(res);
    case MeshShape::Cone:
      return Cone(res);
    case MeshShape::Capsule:
      return Capsule(capsuleHeight, res);
    case MeshShape::Plane:
      return Plane();
    case MeshShape::Quad:
      return Quad();
  }
  return Box();
}

bool HasDetailLevels(MeshShape shape) {
  return shape == MeshShape::Sphere || shape == MeshShape::Cylinder || shape == MeshShape::Cone ||
         shape == MeshShape::Capsule;
}

Vec3 ShapeScale(MeshShape shape, const Vec3& size) {
  switch (shape) {
    case MeshShape::Capsule:
      return {size.x, size.x, size.z};
    // Flat shapes have no thickness: the size's unused axis (often 0) must not squeeze them.
    case MeshShape::Plane:
      return {size.x, 1, size.z};
    case MeshShape::Quad:
      return {size.x, size.y, 1};
    default:
      return size;
  }
}

float CapsuleHeightFor(const Vec3& size) {
  const float d = std::fabs(size.x);
  if (d < 1e-6f) return 1.0f;
  const float ratio = std::max(std::fabs(size.y) / d, 1.0f);
  return std::round(ratio * 20.0f) / 20.0f;
}

}  // namespace sundae::render
