#pragma once
// A sauce drop emitter (a particle emitter) of a sauce zone. The first time one of its drops
// hits a stack piece (layer 6) it raises OnPouringSauce; later hits raise nothing, so one
// emitter pours at most once in its life.
#include "level/PhysicsLayers.h"
#include "platform/ClassEvent.h"
#include "platform/Component.h"

namespace sundae {

class SauceData;

class Sauce : public Component {
 public:
  static constexpr int kPieceLayer = PhysicsLayers::kStackPiece;

  static inline const ClassEvent<Sauce&> OnPouringSauce;

  const SauceData* Data() const { return m_sauceData; }
  bool isCollideIcecream = false;

  void SetData(const SauceData* data) { m_sauceData = data; }
  void Reflect(FieldSink& f) override;

 protected:
  // A drop of this object's emitter touched `other`.
  void OnParticleCollision(GameObject& other) override;

 private:
  const SauceData* m_sauceData = nullptr;
};

}  // namespace sundae
