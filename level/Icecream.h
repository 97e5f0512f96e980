#pragma once
// The stack piece: a scoop or a fruit slice, lying on the track in a holder slot (waiting to
// be collected, with an idle animation) or carried in the runner's stack (IsInFunnel), with
// what has been put on it: a sauce, a powder, a topping item. Every piece template has a
// sauce layer as its first child, a mesh collider (made a trigger on the first frame) and a
// box collider.
#include <vector>

#include "platform/ClassEvent.h"
#include "platform/Component.h"
#include "platform/tween/Sequence.h"

namespace sundae {

class Animator;
class IcecreamData;
class ItemData;
class Material;
class MeshCollider;
class MeshRenderer;
class PowderData;
class SauceData;

class Icecream : public Component {
 public:
  static constexpr float kFruitEnlargement = 1.3f;
  static constexpr float kIdleScoopScale = 1.2f;
  static constexpr float kIdleFruitLift = 0.1f;
  static constexpr float kIdleHalfPeriod = 0.5f;

  // Raised by every piece on its first frame, track piece or carried piece.
  static inline const ClassEvent<Icecream&> OnSpawn;

  const sundae::IcecreamData* IcecreamData() const { return m_icecreamData; }
  const sundae::SauceData* SauceData() const { return m_sauceData; }
  const sundae::PowderData* PowderData() const { return m_powderData; }
  const sundae::ItemData* ItemData() const { return m_itemData; }
  void SetIcecreamData(const sundae::IcecreamData* data) { m_icecreamData = data; }
  void SetSauceData(const sundae::SauceData* data) { m_sauceData = data; }
  void SetPowderData(const sundae::PowderData* data) { m_powderData = data; }
  void SetItemData(const sundae::ItemData* data) { m_itemData = data; }

  // Paints the piece with the material whose index is its colour number.
  void ChangeColor(const std::vector<const Material*>& materials);
  // Turns the animator (when there is one) on or off, and ends the idle animation either way.
  void DisableAnim(bool status);

  // The cached parts (null before the first frame).
  const Ref<MeshRenderer>& mesh() const { return m_mesh; }
  const Ref<MeshCollider>& meshCollider() const { return m_meshColider; }
  const Sequence& idleSequence() const { return mySequence; }

  // False on the track, true in the stack.
  bool IsInFunnel = false;

  void Reflect(FieldSink& f) override;

 protected:
  // First frame: caches its parts, makes the mesh collider a trigger; a track piece starts
  // its idle animation (a fruit grows 1.3 times first); then raises OnSpawn.
  void Start() override;
  // The idle animation may drive the holder slot, which outlives the piece: it ends here.
  void OnDestroy() override;

 private:
  void StartIdle();

  const sundae::IcecreamData* m_icecreamData = nullptr;
  const sundae::SauceData* m_sauceData = nullptr;
  const sundae::PowderData* m_powderData = nullptr;
  const sundae::ItemData* m_itemData = nullptr;
  Ref<MeshRenderer> m_mesh;
  Ref<MeshCollider> m_meshColider;
  Ref<Animator> m_animator;
  Sequence mySequence;
};

}  // namespace sundae
