/*
 * Eases the camera's position towards its target plus an offset that grows with each zoom step;
 * rotation is left alone.
 */
#include "runner/CameraController.h"

#include "platform/World.h"
#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"
#include "platform/content/WorldBounds.h"

namespace sundae {

SUNDAE_REGISTER_COMPONENT(CameraController)

void CameraController::Reflect(FieldSink& f) {
  f.Field("m_target", m_target);
  f.Field("m_offset", m_offset, WorldBounds::kPosition);
  f.Field("m_followSpeed", m_followSpeed);
}

void CameraController::ZoomOut() {
  // Three calls turn an offset of (0, 5, -8) into (0, 5.21, -8.21).
  m_offset.y += kZoomOutStep;
  m_offset.z -= kZoomOutStep;
}

void CameraController::LateUpdate() {
  if (!m_canFollow || !m_target) return;
  const Vec3 wanted = m_target->transform().position() + m_offset;
  // At 0.02 s and speed 5 the step is 0.1.
  transform().SetPosition(math::SlerpVectors(transform().position(), wanted, world().deltaTime() * m_followSpeed));
}

}  // namespace sundae
