#include "level/SauceGenerator.h"

#include "data/SauceData.h"
#include "level/Sauce.h"
#include "platform/World.h"
#include "platform/content/ContentRequirements.h"
#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"

namespace sundae {

SUNDAE_REGISTER_COMPONENT(SauceGenerator)

namespace {

// Chunks place sauce zones by path: the runner enters one through the box on its root and
// finds its generator below it; the drops it pours report through their Sauce.
[[maybe_unused]] const bool kZonesCarry = ContentRequirements::RequireCarried(
    "Stations/SauceZones/", FieldSink::Carries{{"BoxCollider"}, {"SauceGenerator", "Sauce"}, "a sauce zone"},
    "SauceGenerator");

}  // namespace

void SauceGenerator::Reflect(FieldSink& f) { f.Field("m_pipe", pipe_.m_pipe); }

void SauceGenerator::OnGetIceCream() { pipe_.Retarget(kAxis, kUpStep); }

void SauceGenerator::OnLooseIceCream(int looseIcecreamCount) {
  // Three lost pieces give -0.6 * 3 = -1.8.
  pipe_.Retarget(kAxis, -kDownStep * static_cast<float>(looseIcecreamCount));
}

void SauceGenerator::Update() { pipe_.Follow(world().deltaTime()); }

std::optional<bool> SauceGenerator::GivesOrdered(const DataList& order) const {
  GameObject* contact = ContactObject();
  const Ref<Sauce> drops = contact ? contact->GetComponentInChildren<Sauce>() : Ref<Sauce>();
  if (!drops) return std::nullopt;
  return InOrder(order, drops->Data());
}

}  // namespace sundae
