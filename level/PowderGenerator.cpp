/*
 * Sprays powder grains from a nozzle that follows the stack height. Start launches an endless
 * routine that calls EmitGrain at the end of each frame, while the stack events only move the
 * nozzle's target and Update follows it. Each grain is linked to its generator, so TakeBack can
 * store a removed one, and EmitGrain reuses a stored grain before building a new one.
 */
#include "level/PowderGenerator.h"

#include "level/Holder.h"
#include "level/Powder.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"
#include "platform/content/Template.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace sundae {

SUNDAE_REGISTER_COMPONENT(PowderGenerator)

void PowderGenerator::Reflect(FieldSink& f) {
  f.Field("m_pipe", pipe_.m_pipe);
  // A grain reports to its generator through the Powder on its root.
  f.Field("m_particlePrefab", m_particlePrefab, FieldSink::Carries{{"Powder"}, {}, "a powder station's grain"});
  f.Field("m_flowRate", m_flowRate);
  f.Field("m_isColorful", m_isColorful);
  f.Field("m_materials", m_materials);
}

void PowderGenerator::OnGetIceCream() { pipe_.Retarget(kAxis, kUpStep); }

// Losing 3 pieces moves the target 3 x 0.7 = 2.1 down from the nozzle's current value, but not
// below its rest value.
void PowderGenerator::OnLooseIceCream(int looseIcecreamCount) {
  pipe_.Retarget(kAxis, -kDownStep * static_cast<float>(looseIcecreamCount));
}

void PowderGenerator::Start() {
  if (!m_particlePrefab) Log::Error("PowderGenerator on \"" + gameObject()->name() + "\" has no grain template");
  StartCoroutine(GenerateParticle());
}

void PowderGenerator::Update() { pipe_.Follow(world().deltaTime()); }

Routine PowderGenerator::GenerateParticle() {
  // The wait hands control back each frame; without it this loop would never return.
  for (;;) {
    co_await EndOfFrame();
    EmitGrain();
  }
}

void PowderGenerator::EmitGrain() {
  if (!m_particlePrefab) return;
  const Vec3 p = transform().position();
  const Vec3 forward(0, 0, 1), right(1, 0, 0);
  const Vec3 points[] = {p + forward * m_flowRate, p - forward * m_flowRate, p + right * m_flowRate,
                         p - right * m_flowRate, p};
  // The upper bound is left out, so the draw of 0 to 4 covers the five points.
  const Vec3 at = points[world().random().Range(0, 5)];

  GameObject* spare = Respray(at);
  GameObject& grain = spare ? *spare : Instantiate(world(), *m_particlePrefab, nullptr, at, math::Identity());
  // Taken from a newly built grain, so that Respray can undo a later change of scale.
  if (!spare) grainScale_ = grain.transform().localScale();
  if (Ref<Powder> powder = grain.GetComponent<Powder>()) powder->SetGenerator(*this);
  const Vec3 angles = grain.transform().eulerAngles();
  const int a = world().random().Range(kMinTilt, kMaxTilt + 1);
  const int b = world().random().Range(kMinTilt, kMaxTilt + 1);
  grain.transform().Rotate(Vec3(angles.x + static_cast<float>(a), 0, angles.z + static_cast<float>(b)));

  if (m_isColorful && !m_materials.empty()) {
    const Material* material =
        m_materials[static_cast<size_t>(world().random().Range(0, static_cast<int>(m_materials.size())))];
    if (Ref<MeshRenderer> renderer = grain.GetComponentInChildren<MeshRenderer>()) renderer->SetMaterial(material);
  }
}

GameObject* PowderGenerator::Respray(const Vec3& at) {
  while (!spare_.empty()) {
    Ref<Powder> powder = spare_.back();
    spare_.pop_back();
    if (!powder) continue;  // destroyed meanwhile (its scene went)
    GameObject& grain = *powder->gameObject();
    Transform& t = grain.transform();
    // Detached first, so that the local position set next is a world position.
    t.SetParent(nullptr, false);
    t.SetLocalPosition(at);
    t.SetLocalRotation(math::Identity());
    t.SetLocalScale(grainScale_);
    powder->Reset();
    if (Ref<Rigidbody> body = grain.GetComponent<Rigidbody>()) {
      body->SetKinematic(false);
      body->SetVelocity(Vec3(0));
      body->SetAngularVelocity(Vec3(0));
    }
    // Switched on last, once the old place, speed and contact state are cleared.
    grain.SetActive(true);
    return &grain;
  }
  return nullptr;
}

// A grain that has a parent is refused and left as it is.
bool PowderGenerator::TakeBack(Powder& grain) {
  if (destroyed() || grain.gameObject()->transform().parent()) return false;
  grain.gameObject()->SetActive(false);
  spare_.push_back(grain.Self<Powder>());
  return true;
}

std::optional<bool> PowderGenerator::GivesOrdered(const DataList&) const {
  // The order is not read: the name of the station or of an ancestor decides, and the answer is
  // never empty.
  for (const Transform* t = &gameObject()->transform(); t; t = t->parent())
    if (t->gameObject()->name() == Holder::kOrderSlots) return true;
  return false;
}

}  // namespace sundae
