/*
 * Keeps two movements apart: stack events retarget pipe_ and Update carries it along, while
 * lowering moves m_holder and then hands m_holdedObject to a new parent. MoveDown does this with a
 * tween, MoveDownAnim with a coroutine that steps once per frame. Start has to find the runner
 * first, since neither does anything while player is null.
 */
#include "level/ProgMechine.h"

#include "data/IcecreamData.h"
#include "data/ItemData.h"
#include "level/Icecream.h"
#include "level/StackCarrier.h"
#include "platform/World.h"
#include "platform/anim/Animator.h"
#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"
#include "platform/tween/Tweens.h"

namespace sundae {

SUNDAE_REGISTER_COMPONENT(ProgMechine)

namespace {

// A piece without an Icecream component or without data counts as not fruit, so it gets the scoop
// clearance.
bool IsFruit(const GameObject& piece) {
  Ref<Icecream> icecream = piece.GetComponent<Icecream>();
  const IcecreamData* data = icecream ? icecream->IcecreamData() : nullptr;
  return data && data->Category() == IcecreamData::CATEGORY::Fruit;
}

}  // namespace

void ProgMechine::Reflect(FieldSink& f) {
  f.Field("m_pipe", pipe_.m_pipe);
  f.Field("m_holder", m_holder);
  f.Field("m_holdedObject", m_holdedObject);
  f.Field("m_itemData", m_itemData);
}

void ProgMechine::Start() {
  m_animator = gameObject()->GetComponentInChildren<Animator>();
  player = world().FindObjectOfType<StackCarrier>();
}

void ProgMechine::Update() { pipe_.Follow(world().deltaTime()); }

void ProgMechine::OnGetIceCream() { pipe_.Retarget(kAxis, kUpStep); }

void ProgMechine::OnLooseIceCream(int looseIcecreamCount) {
  // The loss arrives as one call with a count, so three lost pieces pass -3.0, whereas gains come
  // one by one at 0.8 each.
  pipe_.Retarget(kAxis, -kDownStep * static_cast<float>(looseIcecreamCount));
}

void ProgMechine::MoveDown() {
  GameObject* top = player ? player->TopPiece() : nullptr;
  if (!top || !m_holder) return;
  // Read once, before the tween starts: with the top piece at y 2.0 the arm goes to 2.8 over a
  // scoop and 2.7 over fruit.
  const float height = top->transform().position().y + (IsFruit(*top) ? kAboveFruit : kAboveScoop);
  Ref<GameObject> topRef = top->Self();
  Ref<ProgMechine> self = Self<ProgMechine>();
  // The callback runs a second later, when the machine or the piece may be gone, so it holds
  // handles and tests them again.
  world().Service<Tweens>().MoveY(*m_holder, height, kLowerTime).OnComplete([self, topRef] {
    if (self && topRef && self->m_holdedObject) self->m_holdedObject->transform().SetParent(&topRef->transform(), true);
  });
}

void ProgMechine::AttachObjectToPlayer() {
  GameObject* runner = player ? player->RunnerObject() : nullptr;
  if (runner && m_holdedObject) m_holdedObject->transform().SetParent(&runner->transform(), true);
}

void ProgMechine::MoveDownAnim() {
  GameObject* top = player ? player->TopPiece() : nullptr;
  if (!top) return;
  StartCoroutine(MoveDownAnimSteps(top->transform().position()));
}

Routine ProgMechine::MoveDownAnimSteps(Vec3 topPosition) {
  co_await EndOfFrame();
  // The target is the position captured at the start. An item that moves with the arm and starts
  // 1.0 straight above it needs about 77 frames to come within 0.23.
  while (m_holdedObject && m_holder &&
         glm::distance(m_holdedObject->transform().position(), topPosition) > kAnimReach) {
    m_holder->transform().Translate(Vec3(0, -kAnimStep, 0));
    co_await EndOfFrame();
  }
  AttachObjectToPlayer();
  if (m_animator) {
    m_animator->SetEnabled(true);
    m_animator->SetTrigger("MoveDown");
  }
}

std::optional<bool> ProgMechine::GivesOrdered(const DataList& order) const { return InOrder(order, m_itemData); }

}  // namespace sundae
