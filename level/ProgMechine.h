#pragma once
// An item machine: when the runner stops under it, its arm lowers the topping item it holds
// onto the top piece of the stack (MoveDown, called by the level or shop controller). Its
// arm mount follows the stack height along local y: 0.8 per scoop or fruit, 1.0 per lost
// piece.
#include "level/Machine.h"
#include "level/PipeState.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"

namespace sundae {

class Animator;
class ItemData;
class StackCarrier;

class ProgMechine : public Machine {
 public:
  static constexpr int kAxis = 1;
  static constexpr float kUpStep = 0.8f;
  static constexpr float kDownStep = 1.0f;
  // How far above the top piece the arm stops.
  static constexpr float kAboveScoop = 0.8f;
  static constexpr float kAboveFruit = 0.7f;
  static constexpr float kLowerTime = 1.0f;
  // The frame-by-frame variant lowers the arm this much per frame until the item is close.
  static constexpr float kAnimStep = 0.01f;
  static constexpr float kAnimReach = 0.23f;

  const ItemData* Data() const { return m_itemData; }
  std::optional<bool> GivesOrdered(const DataList& order) const override;

  void OnGetIceCream() override;
  void OnLooseIceCream(int looseIcecreamCount) override;

  // Lowers the arm to just above the top piece over 1 s, then hands the item over to that
  // piece (it rides on the stack). Does nothing with an empty stack.
  void MoveDown();

  // Template settings (and tests).
  PipeState& pipe() { return pipe_; }
  void SetArm(Ref<GameObject> arm, Ref<GameObject> heldItem) {
    m_holder = std::move(arm);
    m_holdedObject = std::move(heldItem);
  }
  void SetData(const ItemData* item) { m_itemData = item; }
  void Reflect(FieldSink& f) override;

 protected:
  // First frame: finds the machine's animator and the runner.
  void Start() override;
  // Every frame: the arm mount approaches its target.
  void Update() override;

 private:
  // Other ways of handing the item over; the level flow uses MoveDown.
  void AttachObjectToPlayer();
  void MoveDownAnim();
  Routine MoveDownAnimSteps(Vec3 topPosition);

  PipeState pipe_;
  Ref<GameObject> m_holder;
  Ref<GameObject> m_holdedObject;
  const ItemData* m_itemData = nullptr;
  Ref<Animator> m_animator;
  Ref<StackCarrier> player;

  friend class ProgMechineTestAccess;
};

}  // namespace sundae
