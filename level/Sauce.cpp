/*
 * Turns particle hits into one event raised in this component's world.
 */
#include "level/Sauce.h"

#include "data/SauceData.h"
#include "platform/GameObject.h"
#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"

namespace sundae {

SUNDAE_REGISTER_COMPONENT(Sauce)

void Sauce::Reflect(FieldSink& f) { f.Field("m_sauceData", m_sauceData); }

void Sauce::OnParticleCollision(GameObject& other) {
  if (other.layer() != kPieceLayer || isCollideIcecream) return;
  // Set before the raise, so a hit during the handlers raises nothing more.
  isCollideIcecream = true;
  OnPouringSauce.In(world()).Raise(*this);
}

}  // namespace sundae
