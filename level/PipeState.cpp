#include "level/PipeState.h"

namespace sundae {

void PipeState::Retarget(int axis, float delta) {
  if (!m_pipe) return;
  Vec3 target(0, 0, 0);
  target[axis] = m_pipe->transform().localPosition()[axis] + delta;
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
