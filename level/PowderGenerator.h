#pragma once
// A powder zone: from its first frame on it sprays one powder grain at the end of every
// frame, from its own position or 'm_flowRate' away from it along world x or z; the grains
// fall and stick by their own rules (Powder). Its nozzle follows the stack height along
// local z: 0.7 per scoop or fruit, 0.7 per lost piece.
#include <vector>

#include "level/Machine.h"
#include "level/PipeState.h"
#include "platform/Routine.h"

namespace sundae {

class Material;
class Powder;
class Template;

class PowderGenerator : public Machine {
 public:
  static constexpr int kAxis = 2;
  static constexpr float kUpStep = 0.7f;
  static constexpr float kDownStep = 0.7f;
  // Each grain is tilted by a whole number of degrees drawn from this range, per axis.
  static constexpr int kMinTilt = -70, kMaxTilt = 69;

  void OnGetIceCream() override;
  void OnLooseIceCream(int looseIcecreamCount) override;
  // A powder zone holds no record of its own: its holder shows the order's powder in its
  // order slots and the others beside them.
  std::optional<bool> GivesOrdered(const DataList& order) const override;

  // The emission routine: one grain at the end of every frame, for as long as the
  // generator is active.
  Routine GenerateParticle();

  // Template settings (and tests).
  PipeState& pipe() { return pipe_; }
  void SetParticlePrefab(const Template* grain) { m_particlePrefab = grain; }
  void SetFlowRate(float rate) { m_flowRate = rate; }
  void SetColorful(bool on, std::vector<const Material*> materials) {
    m_isColorful = on;
    m_materials = std::move(materials);
  }
  // A removed grain of this generator: switched off, it waits to be sprayed again (a grain put
  // back at the nozzle costs far less than a new one). False when the generator cannot take it.
  bool TakeBack(Powder& grain);
  size_t spareCount() const { return spare_.size(); }
  void Reflect(FieldSink& f) override;

 protected:
  // First frame: starts the emission.
  void Start() override;
  // Every frame: the nozzle approaches its target.
  void Update() override;

 private:
  void EmitGrain();
  // A spare grain made ready at `at` as if just created, or null when there is none.
  GameObject* Respray(const Vec3& at);

  PipeState pipe_;
  const Template* m_particlePrefab = nullptr;
  float m_flowRate = 0.05f;
  bool m_isColorful = false;
  std::vector<const Material*> m_materials;
  std::vector<Ref<Powder>> spare_;  // removed grains, switched off
  Vec3 grainScale_{1, 1, 1};        // a new grain's own scale
};

}  // namespace sundae
