#pragma once
// Size of the view in pixels. Headless worlds use a portrait phone screen of 1080×1920; the
// window backend sets its drawable size (and again whenever the window is resized).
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

 private:
  int width_ = kDefaultWidth;
  int height_ = kDefaultHeight;
};

}  // namespace sundae
