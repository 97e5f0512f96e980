/*
 * Lets a sauce gate's pipe follow the size of the runner's stack: the two stack events only move
 * the pipe's target, and the frame update brings the pipe towards it.
 */
#include "level/Gate.h"

#include "data/SauceData.h"
#include "platform/World.h"
#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"

namespace sundae {

SUNDAE_REGISTER_COMPONENT(Gate)

void Gate::Reflect(FieldSink& f) {
  f.Field("m_pipe", pipe_.m_pipe);
  f.Field("m_sauceData", m_sauceData);
}

void Gate::OnGetIceCream() { pipe_.Retarget(kAxis, kUpStep); }

void Gate::OnLooseIceCream(int looseIcecreamCount) {
  // Losing 3 pieces at once asks for a move of -1.5.
  pipe_.Retarget(kAxis, -kDownStep * static_cast<float>(looseIcecreamCount));
}

void Gate::Update() { pipe_.Follow(world().deltaTime()); }

std::optional<bool> Gate::GivesOrdered(const DataList& order) const { return InOrder(order, m_sauceData); }

}  // namespace sundae
