// The runner's movement, its contact tests and the crash.
#include "runner/Player.h"

#include <algorithm>

#include "level/Gate.h"
#include "level/Icecream.h"
#include "level/Pit.h"
#include "level/PowderGenerator.h"
#include "level/ProgMechine.h"
#include "level/SauceGenerator.h"
#include "platform/World.h"
#include "platform/anim/Animator.h"
#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"

namespace sundae {

SUNDAE_REGISTER_COMPONENT(Player)

void Player::Reflect(FieldSink& f) {
  f.Field("m_animator", m_animator);
  f.Field("m_icecreamParent", m_icecreamParent);
  f.Require("m_icecreamParent", static_cast<bool>(m_icecreamParent), "the runner needs an object to carry its stack");
  // Standing still never reaches the finish; much faster, and the runner passes through thin
  // zones (the finish line is 0.3 deep) between two frames.
  f.Field("m_moveSpeed", m_moveSpeed, FieldSink::Range<float>{0.5f, 20.0f});
  f.Field("m_angularSpeed", m_angularSpeed);
}

// ---------------------------------------------------------------- movement

void Player::Update() {
  if (!m_canMoveForward) return;
  transform().Translate(transform().forward() * (m_moveSpeed * world().deltaTime()));
}

float Player::steeringGain() const { return World::kFrameStep * m_angularSpeed; }

void Player::SetPosition(const Vec3& pos) {
  if (!m_canMoveRightLeft) return;
  Vec3 p = transform().position() + pos * steeringGain();
  p.x = std::clamp(p.x, minMovementX, maxMovementX);
  p.y = kRunningHeight;
  transform().SetPosition(p);
}

void Player::ActiveMovement() {
  m_canMoveForward = true;
  m_canMoveRightLeft = true;
  minMovementX = -kTrackHalfWidth;
  maxMovementX = kTrackHalfWidth;
}

void Player::DeActiveMovement(float delay, bool isGameOver, bool canMoveLeftRight) {
  const float x = transform().position().x;
  minMovementX = x - kStopBand;
  maxMovementX = x + kStopBand;
  m_canMoveForward = false;
  m_canMoveRightLeft = canMoveLeftRight;
  // Every stop schedules its own resume; none cancels another's. A stop for good (the finish)
  // does: a resume still pending from a station passed just before must not carry the runner
  // away from the customer.
  if (isGameOver) {
    CancelInvoke("ActiveMovement");
    return;
  }
  Invoke("ActiveMovement", delay, [this] { ActiveMovement(); });
}

// ---------------------------------------------------------------- crash

void Player::ActivePhysics(bool ToWholeBody) {
  GameObject& self = *gameObject();
  rbs = self.GetComponentsInChildren<Rigidbody>();
  bcs = self.GetComponentsInChildren<BoxCollider>();
  mcs = self.GetComponentsInChildren<MeshCollider>();

  // The runner's own parts come first in each list; without the whole body they stay as
  // they are, so the runner keeps running on its trigger.
  auto handOver = [&](auto& list, auto apply) {
    for (auto& part : list) {
      if (!part.Get()) continue;
      if (!ToWholeBody && part->gameObject() == &self) continue;
      apply(*part);
    }
  };
  handOver(bcs, [](BoxCollider& c) { c.SetEnabled(true); });
  handOver(mcs, [](MeshCollider& c) { c.SetEnabled(false); });
  handOver(rbs, [](Rigidbody& r) {
    r.SetKinematic(false);
    r.SetUseGravity(true);
  });

  GameObject* parent = Icecreams();
  if (!parent || parent->transform().childCount() == 0) return;
  for (auto& piece : m_icecreams)
    if (piece) piece->transform().SetParent(nullptr, true);
  // Pieces the stack did not create itself (the shop's preview scoops) drop too.
  while (parent->transform().childCount() > 0) parent->transform().GetChild(0)->SetParent(nullptr, true);
  m_icecreams.clear();
}

// ---------------------------------------------------------------- contacts

void Player::OnTriggerEnter(Collider& other) {
  GameObject& obj = *other.gameObject();

  if (auto piece = obj.GetComponent<Icecream>(); piece && !piece->IsInFunnel) {
    OnGetIcecream.Raise(*piece);
    world().Destroy(&obj, kPieceRemovalDelay);
  }
  if (auto pit = obj.GetComponent<Pit>(); pit && !m_onEnterPit) {
    m_onEnterPit = true;
    OnEnterPit.Raise(*pit);
  }
  if (auto gate = obj.GetComponent<Gate>()) OnEnterGate.Raise(*gate);
  if (auto powder = obj.GetComponentInChildren<PowderGenerator>()) OnEnterPowerZone.Raise(*powder);
  if (auto sauce = obj.GetComponentInChildren<SauceGenerator>()) OnEnterSauceZone.Raise(*sauce);
  if (auto machine = obj.GetComponentInChildren<ProgMechine>()) OnEnterProgMechine.Raise(*machine);
  if (obj.layer() == kObstacleLayer) OnObsHit.Raise();
  if (obj.layer() == kFinishLayer) OnEnterFinishLine.Raise();
  if (obj.layer() == kPourerLayer) PickUpPourer(obj);
}

void Player::OnTriggerExit(Collider& other) {
  GameObject& obj = *other.gameObject();
  if (obj.GetComponent<Pit>() && m_onEnterPit) {
    m_onEnterPit = false;
    OnExitPit.Raise();
  }
  if (obj.GetComponentInChildren<SauceGenerator>()) OnExitSauceZone.Raise();
  if (auto powder = obj.GetComponentInChildren<PowderGenerator>()) OnExitPowerZone.Raise(*powder);
}

// A sauce pourer rides centred over the runner and plays its pour ("Sauce2" over a stack of
// 7 or more) until it is removed 3 s later.
void Player::PickUpPourer(GameObject& pourer) {
  if (auto box = pourer.GetComponent<BoxCollider>()) box->SetEnabled(false);
  if (auto anim = pourer.GetComponent<Animator>()) {
    GameObject* parent = Icecreams();
    const size_t carried = parent ? parent->transform().childCount() : 0;
    anim->SetTrigger(carried >= static_cast<size_t>(kPourerThreshold) ? "Sauce2" : "Sauce");
  }
  pourer.transform().SetParent(&transform(), true);
  Vec3 local = pourer.transform().localPosition();
  local.x = 0;
  pourer.transform().SetLocalPosition(local);
  world().Destroy(&pourer, kPourerLifetime);
}

}  // namespace sundae
