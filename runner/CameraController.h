#pragma once
// The follow camera: once allowed to follow, it keeps a fixed offset from its target (the
// runner), catching up along a spherical path; every collected piece zooms it out a little
// so the growing stack stays in view. It never turns.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace sundae {

class CameraController : public Component {
 public:
  static constexpr float kZoomOutStep = 0.07f;

  // Following on or off.
  void CanFollow(bool on) { m_canFollow = on; }
  // Raises the offset by 0.07 and pulls it back by 0.07; no limit.
  void ZoomOut();

  bool canFollow() const { return m_canFollow; }
  const Vec3& offset() const { return m_offset; }
  const Ref<GameObject>& target() const { return m_target; }
  float followSpeed() const { return m_followSpeed; }

  // Scene settings (and tests).
  void SetTarget(Ref<GameObject> target) { m_target = std::move(target); }
  void SetOffset(const Vec3& offset) { m_offset = offset; }
  void SetFollowSpeed(float speed) { m_followSpeed = speed; }
  void Reflect(FieldSink& f) override;

 protected:
  // Every frame after the per-frame calls and tweens (so it sees where the runner ended up
  // this frame): moves towards target + offset by frame time × follow speed, at most all the way.
  void LateUpdate() override;

 private:
  Ref<GameObject> m_target;
  Vec3 m_offset{0, 0, 0};
  float m_followSpeed = 0;
  bool m_canFollow = false;
};

}  // namespace sundae
