/*
 * Converts between screen pixels and canvas units. scaleFactor() compares the screen's safe area
 * with the reference resolution, and size, bleed, toScreen and the point conversions work from it,
 * computed anew on each call so that a changed screen or setting counts at once. World-space
 * canvases branch off before the scale is used, and only CanvasToScreen sends their points through
 * the main camera.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiRect.h"

namespace sundae {

SUNDAE_REGISTER_COMPONENT(Canvas)

void Canvas::Awake() { world().Service<UiInput>(); }

// A side that is zero, negative or not finite would spoil the ratios and logarithms in
// scaleFactor(), so one bad side replaces both: (1080, 0) becomes (1080, 1920).
Vec2 Canvas::SafeReference() const {
  const Vec2 r = referenceResolution_;
  const bool usable = std::isfinite(r.x) && std::isfinite(r.y) && r.x > 0 && r.y > 0;
  return usable ? r : Vec2(1080, 1920);
}

float Canvas::scaleFactor() const {
  if (worldSpace_) return 1;
  const Vec2 area = world().Service<Screen>().safeSize();
  const Vec2 ref = SafeReference();
  // Blending logarithms makes the middle a geometric mean. A safe area of 1080×2400 against
  // 1080×1920 has ratios 1 and 1.25: Expand gives 1, Shrink 1.25, and a match of 0.5 about 1.118.
  const float logWidth = std::log2(area.x / ref.x);
  const float logHeight = std::log2(area.y / ref.y);
  switch (screenMatchMode_) {
    case ScreenMatchMode::Expand:
      return std::exp2(std::min(logWidth, logHeight));
    case ScreenMatchMode::Shrink:
      return std::exp2(std::max(logWidth, logHeight));
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  // Clamping keeps the scale between the two ratios; a match that is not finite counts as 0, the
  // width ratio alone.
  const float match = std::isfinite(matchWidthOrHeight_) ? math::Clamp01(matchWidthOrHeight_) : 0;
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Vec2 Canvas::size() const {
  if (worldSpace_) {
    if (auto rect = gameObject()->GetComponent<UiRect>()) return rect->sizeDelta();
    return SafeReference();
  }
  return world().Service<Screen>().safeSize() / scaleFactor();
}

Vec4 Canvas::bleed() const {
  if (worldSpace_) return Vec4(0);
  return world().Service<Screen>().safeInsets() / scaleFactor();
}

Mat4 Canvas::toScreen() const {
  if (worldSpace_) return Mat4(1.0f);
  const float scale = scaleFactor();
  // size() times the scale is the safe area again, so this is its centre in pixels; the matrix
  // scales a point first, then moves it there.
  const Vec2 origin = world().Service<Screen>().safeOrigin() + size() * 0.5f * scale;
  return glm::scale(glm::translate(Mat4(1.0f), Vec3(origin, 0)), Vec3(scale, scale, 1));
}

Vec2 Canvas::pivot() const {
  if (worldSpace_)
    if (auto rect = gameObject()->GetComponent<UiRect>()) return rect->pivot();
  return Vec2(0.5f, 0.5f);
}

bool Canvas::ScreenToCanvas(Vec2 screenPoint, Vec2& canvasPoint) const {
  if (worldSpace_) return false;
  canvasPoint = (screenPoint - world().Service<Screen>().safeOrigin()) / scaleFactor() - size() * 0.5f;
  return true;
}

bool Canvas::CanvasToScreen(Vec3 canvasPoint, Vec2& screenPoint) const {
  if (!worldSpace_) {
    screenPoint = (Vec2(canvasPoint) + size() * 0.5f) * scaleFactor() + world().Service<Screen>().safeOrigin();
    return true;
  }
  auto camera = Camera::Main(world());
  if (!camera) return false;
  const Vec3 worldPoint = transform().TransformPoint(canvasPoint);
  screenPoint = Vec2(camera->WorldToScreenPoint(worldPoint));
  return true;
}

std::vector<Ref<Canvas>> Canvas::RootCanvases(World& world) {
  std::vector<Ref<Canvas>> roots;
  for (auto& c : world.FindObjectsOfType<Canvas>()) {
    if (!c->isActiveAndEnabled()) continue;
    const Transform* parent = c->transform().parent();
    // The search begins at the parent so that the canvas does not find itself.
    if (parent && parent->gameObject()->GetComponentInParent<Canvas>()) continue;
    roots.push_back(c);
  }
  // FindObjectsOfType lists in creation order; a stable sort keeps it among equal orders.
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Ref<Canvas>& a, const Ref<Canvas>& b) { return a->sortingOrder_ < b->sortingOrder_; });
  return roots;
}

void Canvas::Reflect(FieldSink& f) {
  f.Field("referenceResolution", referenceResolution_);
  f.Field("matchWidthOrHeight", matchWidthOrHeight_);
  f.Field("screenMatchMode", screenMatchMode_);
  f.Field("worldSpace", worldSpace_);
  f.Field("sortingOrder", sortingOrder_);
}

}  // namespace sundae
