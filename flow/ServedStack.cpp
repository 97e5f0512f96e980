#include "flow/ServedStack.h"

#include <algorithm>

#include "runner/Player.h"

namespace sundae::served {

namespace {
// A piece reaches this far above its place (half its height).
constexpr float kPieceTop = 0.25f;
// The runner alone (its cone), when it carries nothing.
constexpr float kEmptyHeight = 1.0f;
}  // namespace

float StackHeight(const Player& runner) {
  const GameObject* stack = runner.Icecreams();
  const size_t pieces = stack ? stack->transform().childCount() : 0;
  if (pieces == 0) return kEmptyHeight;
  const float top = Player::kStackBase + Player::kStackStep * static_cast<float>(pieces - 1) + kPieceTop;
  return std::max(kEmptyHeight, stack->transform().localPosition().y + top);
}

float FitScale(float ruleScale, float stackHeight, float parentScale, float maxHeight) {
  if (maxHeight <= 0 || stackHeight <= 0 || parentScale <= 0) return ruleScale;
  return std::min(ruleScale, maxHeight / (stackHeight * parentScale));
}

}  // namespace sundae::served
