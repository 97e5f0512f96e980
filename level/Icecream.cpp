/*
 * Sets up a piece on its first frame, runs its endless idle motion and lets other code repaint or
 * still it. Start fetches the components, starts the idle only for a piece outside the funnel, and
 * raises OnSpawn last, so listeners meet a piece that is already set up. ChangeColor and
 * DisableAnim may run before Start, so they look up the component themselves when it is not yet
 * stored.
 */
#include "level/Icecream.h"

#include "data/IcecreamData.h"
#include "data/ItemData.h"
#include "data/PowderData.h"
#include "data/SauceData.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/anim/Animator.h"
#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"

namespace sundae {

SUNDAE_REGISTER_COMPONENT(Icecream)

void Icecream::Reflect(FieldSink& f) {
  f.Field("m_icecreamData", m_icecreamData);
  f.Field("m_sauceData", m_sauceData);
  f.Field("m_powderData", m_powderData);
  f.Field("m_itemData", m_itemData);
  f.Field("IsInFunnel", IsInFunnel);
}

void Icecream::Start() {
  m_animator = gameObject()->GetComponent<Animator>();
  m_mesh = gameObject()->GetComponent<MeshRenderer>();
  m_meshColider = gameObject()->GetComponent<MeshCollider>();
  if (m_meshColider) m_meshColider->SetTrigger(true);

  if (!IsInFunnel) {
    const bool fruit = m_icecreamData && m_icecreamData->Category() == IcecreamData::CATEGORY::Fruit;
    // Multiplying the present scale keeps the proportions the piece already has.
    if (fruit) transform().SetLocalScale(transform().localScale() * kFruitEnlargement);
    StartIdle();
  }
  OnSpawn.In(world()).Raise(*this);
}

void Icecream::StartIdle() {
  Tweens& tweens = world().Service<Tweens>();
  const bool fruit = m_icecreamData && m_icecreamData->Category() == IcecreamData::CATEGORY::Fruit;
  Tween cycle;
  if (fruit) {
    // A fruit bobs its slot up and down; a piece without a slot has nothing to bob.
    Transform* slot = transform().parent();
    if (!slot) return;
    // The lift follows the slot's own up direction, so a tilted slot bobs along its tilt. The slot
    // moves, and the fruit is carried as its child.
    const Vec3 top = slot->position() + slot->up() * kIdleFruitLift;
    cycle = tweens.Move(*slot->gameObject(), top, kIdleHalfPeriod);
  } else {
    cycle = tweens.Scale(*gameObject(), kIdleScoopScale, kIdleHalfPeriod);
  }
  mySequence = tweens.CreateSequence();
  // -1 repeats without end, and Yoyo plays every second pass backwards, so a full cycle takes
  // twice kIdleHalfPeriod.
  mySequence.Append(cycle).SetLoops(-1, LoopType::Yoyo);
}

// The endless cycle would otherwise go on driving the piece or its slot after the piece is gone.
void Icecream::OnDestroy() { mySequence.Kill(); }

void Icecream::ChangeColor(const std::vector<const Material*>& materials) {
  if (!m_icecreamData) return;
  const int c = static_cast<int>(m_icecreamData->Color());
  // The colour number is the index into `materials`: with 5 given, 0 to 4 are valid, while -1 or 5
  // is logged and the old material stays.
  if (c < 0 || c >= static_cast<int>(materials.size())) {
    Log::Error("Icecream \"" + gameObject()->name() + "\": no material for colour number " + std::to_string(c) + " (" +
               std::to_string(materials.size()) + " given)");
    return;
  }
  // Also before the first frame (a piece painted as it is created).
  Ref<MeshRenderer> mesh = m_mesh ? m_mesh : gameObject()->GetComponent<MeshRenderer>();
  if (mesh) mesh->SetMaterial(materials[static_cast<size_t>(c)]);
}

void Icecream::DisableAnim(bool status) {
  // Also before the first frame: the stack calls it on a piece it has just created.
  Ref<Animator> animator = m_animator ? m_animator : gameObject()->GetComponent<Animator>();
  // The flag goes to SetEnabled as it is, so false switches the animator off. The idle cycle ends
  // with either value.
  if (animator) animator->SetEnabled(status);
  mySequence.Kill();
}

}  // namespace sundae
