#include "platform/physics/internal/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/internal/BulletConvert.h"

namespace sundae::physics_detail {

namespace {

constexpr float kMinSize = 1e-3f;
constexpr float kDefaultMargin = 0.04f;
constexpr int kScaledByShape = 1;  // shape user index: a hull whose points are unscaled

float AtLeast(float v) { return std::max(std::abs(v), kMinSize); }

// Bullet rounds box-like shapes by a margin inside their extents; small shapes need a smaller
// margin to keep their corners.
void FitMargin(btConvexInternalShape& s, float smallestHalfExtent) {
  s.setMargin(std::min(kDefaultMargin, 0.2f * smallestHalfExtent));
}

// Radius scale of a round shape standing along `axis`: the larger of the two other scales.
float RadialScale(const Vec3& s, int axis) {
  const int a = (axis + 1) % 3, b = (axis + 2) % 3;
  return std::max(std::abs(s[a]), std::abs(s[b]));
}

// A hull whose points are kept unscaled (the shape applies the scale), with their extent.
class ScalableHull : public btConvexHullShape {
 public:
  btVector3 unscaledExtent{0, 0, 0};
};

// Hull corners keep their sharpness: a margin of at most a centimetre, less on thin hulls.
float HullMargin(const btVector3& extent) {
  const float smallest = std::max(std::min({extent.x(), extent.y(), extent.z()}) * 0.5f, kMinSize);
  return std::min(0.01f, 0.2f * smallest);
}

btVector3 PointsExtent(const btConvexHullShape& hull) {
  btVector3 lo = hull.getUnscaledPoints()[0], hi = lo;
  for (int i = 1; i < hull.getNumPoints(); ++i) {
    lo.setMin(hull.getUnscaledPoints()[i]);
    hi.setMax(hull.getUnscaledPoints()[i]);
  }
  return hi - lo;
}

void ScaleHull(ScalableHull& hull, const Vec3& lossyScale) {
  hull.setMargin(HullMargin(hull.unscaledExtent * ToBt(lossyScale)));
  hull.setLocalScaling(ToBt(lossyScale));  // also refreshes the hull's bounds, with the margin
}

float SphereRadius(const ColliderShape& shape, const Vec3& lossyScale) {
  const Vec3 scale = glm::abs(lossyScale);
  return AtLeast(shape.radius * std::max({scale.x, scale.y, scale.z}));
}

}  // namespace

bool RescaleShape(btCollisionShape& shape, const ColliderShape& local, const Vec3& lossyScale) {
  if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE && local.kind == ColliderShape::Kind::Sphere) {
    static_cast<btSphereShape&>(shape).setUnscaledRadius(SphereRadius(local, lossyScale));
    return true;
  }
  if (shape.getShapeType() != CONVEX_HULL_SHAPE_PROXYTYPE) return false;
  if (lossyScale.x < 0 || lossyScale.y < 0 || lossyScale.z < 0) return false;
  if (shape.getUserIndex() != kScaledByShape) return false;  // a mirrored hull with baked points
  ScaleHull(static_cast<ScalableHull&>(shape), lossyScale);
  return true;
}

void MakeShape(std::unique_ptr<btCollisionShape>& shape, const ColliderShape& local, const Vec3& lossyScale) {
  if (shape && shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE && local.kind == ColliderShape::Kind::Sphere) {
    static_cast<btSphereShape&>(*shape).setUnscaledRadius(SphereRadius(local, lossyScale));
    return;
  }
  shape = BuildShape(local, lossyScale);
}

std::unique_ptr<btCollisionShape> BuildShape(const ColliderShape& shape, const Vec3& lossyScale) {
  const Vec3 scale = glm::abs(lossyScale);
  const int axis = std::clamp(shape.axis, 0, 2);
  switch (shape.kind) {
    case ColliderShape::Kind::Box: {
      const Vec3 half(AtLeast(shape.size.x * scale.x * 0.5f), AtLeast(shape.size.y * scale.y * 0.5f),
                      AtLeast(shape.size.z * scale.z * 0.5f));
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      FitMargin(*box, std::min({half.x, half.y, half.z}));
      return box;
    }
    case ColliderShape::Kind::Sphere:
      return std::make_unique<btSphereShape>(SphereRadius(shape, lossyScale));
    case ColliderShape::Kind::Capsule: {
      const float radius = AtLeast(shape.radius * RadialScale(scale, axis));
      const float height = std::max(AtLeast(shape.height * scale[axis]), 2 * radius);
      const float middle = std::max(height - 2 * radius, 0.0f);
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, middle);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, middle);
      return std::make_unique<btCapsuleShape>(radius, middle);
    }
    case ColliderShape::Kind::Cylinder: {
      const float radius = AtLeast(shape.radius * RadialScale(scale, axis));
      const float halfHeight = AtLeast(shape.height * scale[axis] * 0.5f);
      btVector3 half(radius, radius, radius);
      half[axis] = halfHeight;
      std::unique_ptr<btCylinderShape> cyl;
      if (axis == 0)
        cyl = std::make_unique<btCylinderShapeX>(half);
      else if (axis == 2)
        cyl = std::make_unique<btCylinderShapeZ>(half);
      else
        cyl = std::make_unique<btCylinderShape>(half);
      FitMargin(*cyl, std::min(radius, halfHeight));
      return cyl;
    }
    case ColliderShape::Kind::Cone: {
      const float radius = AtLeast(shape.radius * RadialScale(scale, axis));
      const float height = AtLeast(shape.height * scale[axis]);
      std::unique_ptr<btConeShape> cone;
      if (axis == 0)
        cone = std::make_unique<btConeShapeX>(radius, height);
      else if (axis == 2)
        cone = std::make_unique<btConeShapeZ>(radius, height);
      else
        cone = std::make_unique<btConeShape>(radius, height);
      cone->setMargin(std::min(kDefaultMargin, 0.1f * std::min(radius, height)));
      return cone;
    }
    case ColliderShape::Kind::ConvexHull: {
      auto hull = std::make_unique<ScalableHull>();
      // Points are kept unscaled and the scale applied by the shape, so that a change of scale
      // alone resizes it in place (RescaleShape). A mirroring scale is baked into the points,
      // since the shape's own scaling takes magnitudes only.
      const bool mirrored = lossyScale.x < 0 || lossyScale.y < 0 || lossyScale.z < 0;
      for (const Vec3& p : shape.points) hull->addPoint(ToBt(mirrored ? p * lossyScale : p), false);
      if (shape.points.empty()) hull->addPoint(btVector3(0, 0, 0), false);
      hull->unscaledExtent = PointsExtent(*hull);
      if (mirrored) {
        hull->setMargin(HullMargin(hull->unscaledExtent));
        hull->recalcLocalAabb();
      } else {
        ScaleHull(*hull, lossyScale);
        hull->setUserIndex(kScaledByShape);
      }
      return hull;
    }
  }
  return std::make_unique<btSphereShape>(kMinSize);
}

}  // namespace sundae::physics_detail
