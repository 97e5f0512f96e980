#pragma once
// The stack's size at the serving: a stack of any height is handed over whole and in view.
// The rules shrink the runner to a fixed scale for the glide to the serving point and give
// it the hand's scale in the customer's hand; with a designer's height for the served stack
// (GameController's m_servedStackHeight, in world units) a stack taller than that is shrunk
// further, so that a tall stack stays a stack in her hand instead of a pole across the view.
namespace sundae {

class Player;

namespace served {

// The height of the runner with its stack, from the runner's origin to the top of the top
// piece, in the runner's own units.
float StackHeight(const Player& runner);

// The scale to give the runner: `ruleScale` (the rules' own, relative to a parent whose world
// scale is `parentScale`), or less when the stack would then stand taller than `maxHeight`
// world units. A `maxHeight` of 0 or below keeps the rules' scale.
float FitScale(float ruleScale, float stackHeight, float parentScale, float maxHeight);

}  // namespace served
}  // namespace sundae
