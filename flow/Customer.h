#pragma once
// A customer character of the level scene: the body with its cloth variants, the faces it
// shows as it reacts, the hand that takes the served stack and the speech bubble in which it
// shows its order. The level controller chooses one customer per level, dresses it and
// walks it in.
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace sundae {

class Animator;
class Material;
class MeshRenderer;
class UiRect;

class Customer : public Component {
 public:
  // Face variants by child index of the faces object.
  static constexpr int kNeutralFace = 0;
  static constexpr int kHappyFace = 1;
  static constexpr int kSadFace = 2;
  static constexpr int kDelightedFace = 3;
  // The body renderer's material slot that carries the cloth.
  static constexpr size_t kClothSlot = 1;

  // Shows the customer and dresses it: -1 picks a random cloth (the draw is made in any
  // case). Returns the cloth index used.
  int Show(int clothIndex);
  // Puts cloth material `index` on the body; the other material slots stay.
  void SetCloth(int index);
  // Shows face variant `index` and hides the others.
  void ShowFace(int index);
  // Shows or hides the speech bubble and its background.
  void ShowOrderUI(bool status);

  const Ref<GameObject>& Hand() const { return m_hand; }
  const Ref<UiRect>& OrdersParentBg() const { return m_ordersParentBg; }
  const Ref<GameObject>& OrdersParent() const { return m_ordersParent; }
  // The animator that plays the walk and the reactions (on the character or below it).
  Ref<Animator> BodyAnimator() const;

  int clothIndex() const { return m_clothIndex; }
  const Ref<GameObject>& faces() const { return m_faces; }
  const Ref<MeshRenderer>& mesh() const { return m_mesh; }
  const std::vector<const Material*>& clothsMaterials() const { return m_clothsMaterials; }

  // Scene settings (and tests).
  void SetParts(Ref<GameObject> faces, Ref<GameObject> hand, Ref<UiRect> ordersParentBg, Ref<GameObject> ordersParent,
                Ref<MeshRenderer> mesh);
  void SetClothsMaterials(std::vector<const Material*> materials) { m_clothsMaterials = std::move(materials); }
  void Reflect(FieldSink& f) override;

 protected:
  // First frame: the bubble is hidden and the neutral face shown.
  void Start() override;

 private:
  Ref<GameObject> m_faces;
  Ref<GameObject> m_hand;
  Ref<UiRect> m_ordersParentBg;
  Ref<GameObject> m_ordersParent;
  Ref<MeshRenderer> m_mesh;
  std::vector<const Material*> m_clothsMaterials;
  int m_clothIndex = 0;
};

}  // namespace sundae
