/*
 * Moves a pipe in two steps: Retarget sets a target on one axis, and Follow closes in on it each
 * frame.
 */
#include "level/PipeState.h"

#include <algorithm>

namespace sundae {

void PipeState::Retarget(int axis, float delta) {
  if (!m_pipe) return;
  const float now = m_pipe->transform().localPosition()[axis];
  if (!m_restKnown) {
    m_restValue = now;
    m_restKnown = true;
  }
  Vec3 target(0, 0, 0);
  // With rest 1.0 and the pipe at 1.3, a drop of 0.8 gives 0.5, raised to 1.0.
  target[axis] = std::max(m_restValue, now + delta);
  m_targetHeightPos = target;
  m_canIncreaseHeight = true;
}

void PipeState::Follow(float deltaTime) {
  if (!m_canIncreaseHeight || !m_pipe) return;
  Transform& pipe = m_pipe->transform();
  const Vec3 current = pipe.localPosition();
  if (glm::distance(current, m_targetHeightPos) > kSettleDistance)
    pipe.SetLocalPosition(math::SlerpVectors(current, m_targetHeightPos, kFollowRate * deltaTime));
}

}  // namespace sundae
