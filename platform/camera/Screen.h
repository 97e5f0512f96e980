#pragma once
// Size of the view in pixels. Headless worlds use a portrait phone screen of 1080×1920; the
// window backend sets its drawable size (and again whenever the window is resized).
//
// The safe area is the part of the view that nothing of the device covers: a phone's notch,
// rounded corners and home bar take insets off its edges (the browser tells them); a desktop
// window has none. Screen canvases lay their elements out inside it.
#include "platform/Math.h"
#include "platform/World.h"

namespace sundae {

class Screen : public WorldService {
 public:
  static constexpr int kDefaultWidth = 1080;
  static constexpr int kDefaultHeight = 1920;

  explicit Screen(World&) {}

  int width() const { return width_; }
  int height() const { return height_; }
  float aspect() const { return static_cast<float>(width_) / static_cast<float>(height_); }
  // A size below one pixel in either direction is refused (logged) and the old size kept.
  bool SetSize(int width, int height);

  // Pixels taken off each edge: left, bottom, right, top. Negative or non-finite insets count as
  // none; insets that would leave less than a pixel are cut so the safe area keeps one.
  void SetSafeInsets(Vec4 leftBottomRightTop) { insets_ = leftBottomRightTop; }
  Vec4 safeInsets() const;
  // The safe area: (x, y) of its bottom-left corner and its size, in pixels from the bottom-left.
  Vec2 safeOrigin() const;
  Vec2 safeSize() const;

 private:
  Vec4 insets_{0};
  int width_ = kDefaultWidth;
  int height_ = kDefaultHeight;
};

}  // namespace sundae
