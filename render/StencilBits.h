#pragma once
// What the 3D pass leaves in the stencil buffer for the passes after it: one bit where the
// scene drew anything (shadows land only there, never on the sky), one where a cover (the
// runner's stack) is the nearest thing drawn (silhouettes of what it hides show only there).
namespace sundae::render {

constexpr int kStencilDrawn = 1;
constexpr int kStencilCover = 2;

}  // namespace sundae::render
