#pragma once
// Where the game shows inside the window. The game is made for portrait phone screens: a
// window up to 3:4 wide shows it on the whole drawable; a wider one (a maximised desktop
// window) shows it in the middle at 3:4, with black bars at the sides, so the track and the
// screens keep their proportions.
#include "platform/Math.h"
#include "render/Viewport.h"

namespace sundae {

constexpr float kWidestGameAspect = 3.0f / 4.0f;

render::Viewport GameViewport(int drawableWidth, int drawableHeight);

// The drawable's safe-area insets (left, bottom, right, top) as they fall on the game's
// viewport: an inset that ends on a bar beside the game takes nothing off it.
Vec4 ViewportInsets(Vec4 drawableInsets, int drawableWidth, int drawableHeight, const render::Viewport& viewport);

}  // namespace sundae
