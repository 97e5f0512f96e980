#pragma once
// Where the game shows inside the window. The game is made for portrait phone screens: a
// window up to 3:4 wide shows it on the whole drawable; a wider one (a maximised desktop
// window) shows it in the middle at 3:4, with black bars at the sides, so the track and the
// screens keep their proportions.
#include "render/Viewport.h"

namespace sundae {

constexpr float kWidestGameAspect = 3.0f / 4.0f;

render::Viewport GameViewport(int drawableWidth, int drawableHeight);

}  // namespace sundae
