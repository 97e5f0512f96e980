/*
 * Converts between screen pixels and canvas units, and lists the outermost canvases in drawing
 * order. On a screen canvas everything derives from scaleFactor: size is the screen divided by it,
 * and both conversions use the two together, so each undoes the other. A world-space canvas has
 * scale 1, takes its size and pivot from its UiRect if it has one, and reaches the screen through
 * the main camera.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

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

Vec2 Canvas::SafeReference() const {
  const Vec2 r = referenceResolution_;
  // Zero, negative or non-finite sides would spoil the ratios and logarithms in scaleFactor, so
  // one bad side is enough to replace the whole reference with the default.
  const bool usable = std::isfinite(r.x) && std::isfinite(r.y) && r.x > 0 && r.y > 0;
  return usable ? r : Vec2(1080, 1920);
}

float Canvas::scaleFactor() const {
  if (worldSpace_) return 1;
  const Screen& screen = world().Service<Screen>();
  const Vec2 ref = SafeReference();
  const float logWidth = std::log2(static_cast<float>(screen.width()) / ref.x);
  const float logHeight = std::log2(static_cast<float>(screen.height()) / ref.y);
  const float match = std::isfinite(matchWidthOrHeight_) ? math::Clamp01(matchWidthOrHeight_) : 0;
  // Blending the base-2 logarithms gives a weighted geometric mean of the two ratios. With a
  // 2160×1920 screen, a 1080×1920 reference and a match of 0.5, the logarithms are 1 and 0, so the
  // scale is 2 to the power 0.5, about 1.41.
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Vec2 Canvas::size() const {
  if (worldSpace_) {
    if (auto rect = gameObject()->GetComponent<UiRect>()) return rect->sizeDelta();
    return SafeReference();
  }
  const Screen& screen = world().Service<Screen>();
  return Vec2(static_cast<float>(screen.width()), static_cast<float>(screen.height())) / scaleFactor();
}

Vec2 Canvas::pivot() const {
  if (worldSpace_)
    if (auto rect = gameObject()->GetComponent<UiRect>()) return rect->pivot();
  return Vec2(0.5f, 0.5f);
}

bool Canvas::ScreenToCanvas(Vec2 screenPoint, Vec2& canvasPoint) const {
  if (worldSpace_) return false;
  canvasPoint = screenPoint / scaleFactor() - size() * 0.5f;
  return true;
}

bool Canvas::CanvasToScreen(Vec3 canvasPoint, Vec2& screenPoint) const {
  if (!worldSpace_) {
    screenPoint = (Vec2(canvasPoint) + size() * 0.5f) * scaleFactor();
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
    // The search starts at the parent so that a canvas does not count as its own outer canvas.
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
  f.Field("worldSpace", worldSpace_);
  f.Field("sortingOrder", sortingOrder_);
}

}  // namespace sundae
