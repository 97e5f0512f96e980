/*
 * Sends trigger and solid contacts through one check, OnTouch: the first contact with a piece
 * raises OnPouringPowder, and a removal surface ends the grain. Sticking takes two steps, as the
 * public AttachToIcecream stores the target and a timer later measures the distance to it. Reset
 * clears the contact flag and the target, so a grain sprayed again can report a new landing.
 */
#include "level/Powder.h"

#include "data/PowderData.h"
#include "level/Icecream.h"
#include "level/PowderGenerator.h"
#include "platform/World.h"
#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace sundae {

SUNDAE_REGISTER_COMPONENT(Powder)

void Powder::Reflect(FieldSink& f) { f.Field("m_powderData", m_powderData); }

void Powder::Start() { m_rigid = gameObject()->GetComponent<Rigidbody>(); }

void Powder::OnDestroy() { m_rigid = nullptr; }

void Powder::OnTriggerEnter(Collider& other) { OnTouch(*other.gameObject()); }

void Powder::OnCollisionEnter(Collision& collision) {
  if (GameObject* other = collision.gameObject.Get()) OnTouch(*other);
}

void Powder::OnTouch(GameObject& other) {
  if (other.layer() == kPieceLayer && !m_isCollide) {
    m_isCollide = true;
    Ref<Icecream> piece = other.GetComponent<Icecream>();
    OnPouringPowder.In(world()).Raise(*this, piece.Get());
  }
  if (other.layer() == kRemovalLayer) Remove();
}

void Powder::SetGenerator(PowderGenerator& generator) { generator_ = generator.Self<PowderGenerator>(); }

void Powder::Remove() {
  // A timed call left running could act on a grain that is already waiting as a spare or falling
  // again.
  CancelInvoke("AttachToIcecream");
  if (generator_ && generator_->TakeBack(*this)) return;
  world().Destroy(gameObject());
}

void Powder::Reset() {
  m_isCollide = false;
  m_target = nullptr;
}

void Powder::AttachToIcecream(Icecream& icecream, float delay) {
  m_target = icecream.gameObject()->Self();
  Invoke("AttachToIcecream", delay, [this] { AttachToIcecream(); });
}

void Powder::AttachToIcecream() {
  if (m_rigid) m_rigid->SetKinematic(true);
  const bool close =
      m_target && glm::distance(transform().position(), m_target->transform().position()) <= kStickDistance;
  if (!close) {
    // Too far (or the piece is gone): the grain falls on.
    if (m_rigid) m_rigid->SetKinematic(false);
    return;
  }
  const Vec3 target = m_target->transform().position();
  transform().LookAt(target);
  // Keeping the world pose leaves the grain where it was when it stuck, now moving with the piece.
  transform().SetParent(&m_target->transform(), true);
}

}  // namespace sundae
