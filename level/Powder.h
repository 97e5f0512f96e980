#pragma once
// One powder grain sprayed by a powder generator. It falls under physics, reports the first
// stack piece (layer 6) it lands on, can be told to stick to that piece, and is destroyed
// when it touches a surface on layer 8.
#include "level/PhysicsLayers.h"
#include "platform/ClassEvent.h"
#include "platform/Component.h"
#include "platform/GameObject.h"

namespace sundae {

class Icecream;
class PowderData;
class PowderGenerator;
class Rigidbody;

class Powder : public Component {
 public:
  static constexpr int kPieceLayer = PhysicsLayers::kStackPiece;
  static constexpr int kRemovalLayer = PhysicsLayers::kGrainRemover;
  // A grain sticks only when its centre is this close to the piece's origin.
  static constexpr float kStickDistance = 0.28f;

  // A grain has landed on a stack piece; the piece is null when the object carries none.
  static inline const ClassEvent<Powder&, Icecream*> OnPouringPowder;

  const PowderData* Data() const { return m_powderData; }

  // Remembers the piece and tries to stick to it after `delay` seconds (the timed call
  // "AttachToIcecream").
  void AttachToIcecream(Icecream& icecream, float delay);

  bool isCollide() const { return m_isCollide; }
  void SetData(const PowderData* data) { m_powderData = data; }
  // The generator that sprayed the grain: a removed grain goes back to it to be sprayed again
  // (switched off until then) instead of being destroyed.
  void SetGenerator(PowderGenerator& generator);
  // Sprayed again: as it was created, before any contact.
  void Reset();
  void Reflect(FieldSink& f) override;

 protected:
  // First frame: caches the grain's rigid body.
  void Start() override;
  // At the sweep that removes the grain: lets go of the cached body, so the grain's memory is
  // reclaimed at once instead of being held by its own handle until the scene unloads.
  void OnDestroy() override;
  // Trigger and solid contacts are handled alike.
  void OnTriggerEnter(Collider& other) override;
  void OnCollisionEnter(Collision& collision) override;

 private:
  void OnTouch(GameObject& other);
  // Touched a removal surface: gone, with any sticking it was asked for.
  void Remove();
  // The timed call: sticks to the target when close enough, else falls on.
  void AttachToIcecream();

  const PowderData* m_powderData = nullptr;
  Ref<Rigidbody> m_rigid;
  bool m_isCollide = false;
  Ref<GameObject> m_target;
  Ref<PowderGenerator> generator_;
};

}  // namespace sundae
