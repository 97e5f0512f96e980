/*
 * Works out where the elements of a canvas lie by handing a UiFrame down the tree: the outermost
 * canvas gives the first frame, and ChildFrame derives a child's from its parent's. FrameOf does
 * this along one object's ancestors, while ForEachInDrawOrder walks the active tree from the
 * canvas down. No frame is stored between calls, so results follow the current transforms and
 * rects. The screen queries turn frames into pixels, and CanvasToLocal takes a canvas point back
 * into an element's own space.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

namespace sundae {

namespace {

// With these defaults an object without a UiRect is a point at its parent's centre, moved by its
// local position; its children are then anchored to that point.
struct RectSettings {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{0, 0};  // plain objects are zero-size rectangles
};

RectSettings SettingsOf(const GameObject& obj) {
  RectSettings s;
  if (auto rect = obj.GetComponent<UiRect>(); rect.Get()) {
    s.anchorMin = rect->anchorMin();
    s.anchorMax = rect->anchorMax();
    s.pivot = rect->pivot();
    s.sizeDelta = rect->sizeDelta();
  }
  return s;
}

UiFrame CanvasFrame(const Canvas& canvas) {
  UiFrame f;
  f.size = canvas.size();
  f.pivot = canvas.pivot();
  f.bleed = canvas.bleed();
  return f;
}

// The chain from the frame's root (the outermost canvas, or the scene root) down to obj.
std::vector<const GameObject*> ChainTo(const GameObject& obj, const Canvas*& root) {
  std::vector<const GameObject*> chain;
  root = nullptr;
  // Holds a count, not an index: the chain's length with the canvas included. Each canvas found
  // higher up overwrites it, so the resize below leaves the outermost one last.
  size_t rootIndex = 0;
  for (const Transform* t = &obj.transform(); t; t = t->parent()) {
    const GameObject* o = t->gameObject();
    chain.push_back(o);
    if (auto c = o->GetComponent<Canvas>(); c.Get()) {
      root = c.Get();
      rootIndex = chain.size();
    }
  }
  if (root) chain.resize(rootIndex);  // drop everything above the outermost canvas
  return chain;                       // obj first, root last
}

// The parent's bleed on the edges that the child's rectangle shares with the parent's, for a
// child that is neither turned nor scaled (anything else keeps to its rectangle).
Vec4 EdgeBleed(const UiFrame& parent, const UiFrame& child, Vec2 pivotInParent, const Transform& t) {
  if (parent.bleed == Vec4(0)) return Vec4(0);
  const Vec3 scale = t.localScale();
  const Quat r = t.localRotation();
  // A quaternion and its negative are the same rotation, so w near 1 or near -1 both mean
  // unturned.
  const bool plain =
      std::fabs(scale.x - 1) < 1e-4f && std::fabs(scale.y - 1) < 1e-4f && std::fabs(std::fabs(r.w) - 1) < 1e-5f;
  if (!plain) return Vec4(0);
  constexpr float kSameEdge = 0.5f;  // canvas units
  // Each edge is judged alone. In a centred parent 1080 wide the left edge is at -540: a child
  // starting there takes the left bleed, one starting at -520 gets 0, and so do its own children
  // on that side.
  const Vec2 lo = pivotInParent + child.min(), hi = pivotInParent + child.max();
  const Vec2 parentLo = parent.min(), parentHi = parent.max();
  return {std::fabs(lo.x - parentLo.x) < kSameEdge ? parent.bleed.x : 0.0f,
          std::fabs(lo.y - parentLo.y) < kSameEdge ? parent.bleed.y : 0.0f,
          std::fabs(hi.x - parentHi.x) < kSameEdge ? parent.bleed.z : 0.0f,
          std::fabs(hi.y - parentHi.y) < kSameEdge ? parent.bleed.w : 0.0f};
}

}  // namespace

Ref<Canvas> UiLayout::CanvasOf(const GameObject& obj) {
  Ref<Canvas> outermost;
  for (const Transform* t = &obj.transform(); t; t = t->parent())
    if (auto c = t->gameObject()->GetComponent<Canvas>(); c.Get()) outermost = c;
  return outermost;
}

// Example: in a 1080×1920 parent with a centred pivot, anchors (0, 1) to (1, 1), pivot (0.5, 1)
// and sizeDelta (0, 200) give an anchor point of (0, 960) and a size of 1080×200, a bar hanging
// from the top edge.
UiFrame UiLayout::ChildFrame(const UiFrame& parent, const GameObject& child) {
  const RectSettings s = SettingsOf(child);
  const Vec2 parentMin = parent.min();
  const Vec2 areaMin = parentMin + s.anchorMin * parent.size;
  const Vec2 areaMax = parentMin + s.anchorMax * parent.size;
  const Vec2 anchorPoint = areaMin + (areaMax - areaMin) * s.pivot;

  const Transform& t = child.transform();
  const Vec3& p = t.localPosition();
  // Points are scaled, then turned, then moved. The pivot is the origin, so scale and rotation act
  // around it; the size below stays unscaled because the matrix carries the scale.
  Mat4 local = glm::translate(Mat4(1.0f), Vec3(anchorPoint.x + p.x, anchorPoint.y + p.y, p.z));
  local = local * glm::mat4_cast(t.localRotation());
  local = glm::scale(local, t.localScale());

  UiFrame f;
  f.toCanvas = parent.toCanvas * local;
  f.size = (areaMax - areaMin) + s.sizeDelta;
  f.pivot = s.pivot;
  f.bleed = EdgeBleed(parent, f, Vec2(anchorPoint.x + p.x, anchorPoint.y + p.y), t);
  return f;
}

UiFrame UiLayout::FrameOf(const GameObject& obj) {
  const Canvas* root = nullptr;
  auto chain = ChainTo(obj, root);
  UiFrame frame;
  // Without a canvas the walk starts from a zero-size frame at the scene root, so anchors add
  // nothing and only the local transforms and sizeDelta count.
  if (root) {
    frame = CanvasFrame(*root);
    chain.pop_back();  // the canvas object is the root frame itself
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) frame = ChildFrame(frame, **it);
  return frame;
}

Vec2 UiLayout::ParentSizeOf(const GameObject& obj) {
  // The outermost canvas starts the layout, so it has no parent size even when its object has a
  // parent; a nested canvas is measured like other elements.
  if (auto canvas = obj.GetComponent<Canvas>(); canvas.Get() && CanvasOf(obj) == canvas) return Vec2(0, 0);
  const Transform* parent = obj.transform().parent();
  return parent ? FrameOf(*parent->gameObject()).size : Vec2(0, 0);
}

namespace {
void Visit(GameObject& obj, const UiFrame& frame, const std::function<void(GameObject&, const UiFrame&)>& visit) {
  visit(obj, frame);
  for (Transform* child : obj.transform().children()) {
    GameObject& c = *child->gameObject();
    // activeSelf is enough here, since the walk never goes below an inactive object and
    // ForEachInDrawOrder has checked the root's own ancestors.
    if (!c.activeSelf() || c.destroyed()) continue;
    Visit(c, UiLayout::ChildFrame(frame, c), visit);
  }
}
}  // namespace

void UiLayout::ForEachInDrawOrder(const Canvas& canvas, const std::function<void(GameObject&, const UiFrame&)>& visit) {
  GameObject& root = *canvas.gameObject();
  if (!root.activeInHierarchy() || root.destroyed()) return;
  Visit(root, CanvasFrame(canvas), visit);
}

bool UiLayout::CanvasToLocal(const UiFrame& frame, Vec2 canvasPoint, Vec2& local) {
  // Screen canvases are seen straight on: solve the element plane's x/y mapping, ignoring depth.
  const Mat4& m = frame.toCanvas;
  // glm indexes by column first, so x = a·x + b·y and y = c·x + d·y, plus the translation in
  // column 3. With a scale of 2, det is 4 and a point 10 units right of the pivot comes back as 20
  // / 4 = 5.
  const float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
  const float det = a * d - b * c;
  // An element scaled to nothing or turned edge-on has no single matching point; local is then
  // left unchanged.
  if (!std::isfinite(det) || std::fabs(det) < 1e-12f) return false;
  const float x = canvasPoint.x - m[3][0];
  const float y = canvasPoint.y - m[3][1];
  local = Vec2((d * x - b * y) / det, (a * y - c * x) / det);
  return true;
}

std::optional<Vec2> UiLayout::ScreenCenterOf(const GameObject& obj) {
  auto canvas = CanvasOf(obj);
  if (!canvas.Get() || canvas->worldSpace()) return std::nullopt;
  const UiFrame frame = FrameOf(obj);
  const Vec2 c = frame.center();
  const Vec4 canvasPoint = frame.toCanvas * Vec4(c.x, c.y, 0, 1);
  Vec2 screen;
  if (!canvas->CanvasToScreen(Vec3(canvasPoint), screen)) return std::nullopt;
  return screen;
}

std::optional<Vec4> UiLayout::ScreenBoxOf(const GameObject& obj) {
  auto canvas = CanvasOf(obj);
  if (!canvas.Get() || canvas->worldSpace()) return std::nullopt;
  const UiFrame frame = FrameOf(obj);
  // Starts inside out so that the first corner replaces all four sides. All corners are needed
  // because a turned element may have its extremes at any of them; the result is left, bottom,
  // right, top.
  Vec4 box(1e30f, 1e30f, -1e30f, -1e30f);
  for (const Vec2 corner :
       {frame.min(), frame.max(), Vec2(frame.min().x, frame.max().y), Vec2(frame.max().x, frame.min().y)}) {
    Vec2 s;
    if (!canvas->CanvasToScreen(Vec3(frame.toCanvas * Vec4(corner, 0, 1)), s)) return std::nullopt;
    box = Vec4(std::min(box.x, s.x), std::min(box.y, s.y), std::max(box.z, s.x), std::max(box.w, s.y));
  }
  return box;
}

}  // namespace sundae
