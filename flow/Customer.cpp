/*
 * Changes a customer's look by switching child objects on and off and swapping one material. Show
 * activates the object, settles the cloth index and passes it to SetCloth; ShowFace and
 * ShowOrderUI act on the faces and the bubble, and Start gives both their first state. A cloth or
 * face index out of range is logged and not thrown.
 */
#include "flow/Customer.h"

#include <string>

#include "platform/Log.h"
#include "platform/World.h"
#include "platform/anim/Animator.h"
#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UiRect.h"

namespace sundae {

SUNDAE_REGISTER_COMPONENT(Customer)

void Customer::Reflect(FieldSink& f) {
  f.Field("m_faces", m_faces);
  f.Field("m_hand", m_hand);
  f.Field("m_ordersParentBg", m_ordersParentBg);
  f.Field("m_ordersParent", m_ordersParent);
  f.Field("m_mesh", m_mesh);
  f.Field("m_clothsMaterials", m_clothsMaterials);
}

void Customer::SetParts(Ref<GameObject> faces, Ref<GameObject> hand, Ref<UiRect> ordersParentBg,
                        Ref<GameObject> ordersParent, Ref<MeshRenderer> mesh) {
  m_faces = std::move(faces);
  m_hand = std::move(hand);
  m_ordersParentBg = std::move(ordersParentBg);
  m_ordersParent = std::move(ordersParent);
  m_mesh = std::move(mesh);
}

Ref<Animator> Customer::BodyAnimator() const { return gameObject()->GetComponentInChildren<Animator>(true); }

void Customer::Start() {
  ShowOrderUI(false);
  ShowFace(kNeutralFace);
}

int Customer::Show(int clothIndex) {
  gameObject()->SetActive(true);
  // Drawn even when clothIndex is given, so both cases make the same random calls and later draws
  // do not depend on which one it was.
  const int drawn = world().random().Range(0, static_cast<int>(m_clothsMaterials.size()));
  m_clothIndex = clothIndex == -1 ? drawn : clothIndex;
  SetCloth(m_clothIndex);
  return m_clothIndex;
}

void Customer::SetCloth(int index) {
  if (index < 0 || static_cast<size_t>(index) >= m_clothsMaterials.size()) {
    Log::Error("Customer " + gameObject()->name() + ": no cloth material " + std::to_string(index) + " (it has " +
               std::to_string(m_clothsMaterials.size()) + ")");
    return;
  }
  // Slot 1 exists only with two or more materials; this check keeps the write below inside the
  // list.
  if (!m_mesh || m_mesh->materials().size() <= kClothSlot) {
    Log::Error("Customer " + gameObject()->name() + ": the body renderer has no cloth slot (material 1)");
    return;
  }
  // Edits a copy of the list and sets it as a whole, so the other slots keep their materials.
  std::vector<const Material*> materials = m_mesh->materials();
  materials[kClothSlot] = m_clothsMaterials[static_cast<size_t>(index)];
  m_mesh->SetMaterials(std::move(materials));
}

void Customer::ShowFace(int index) {
  if (!m_faces) return;
  Transform& faces = m_faces->transform();
  // The faces are hidden before the index is checked, so a bad index leaves none showing.
  for (Transform* face : faces.children()) face->gameObject()->SetActive(false);
  if (index < 0 || static_cast<size_t>(index) >= faces.childCount()) {
    Log::Error("Customer " + gameObject()->name() + ": no face " + std::to_string(index) + " (it has " +
               std::to_string(faces.childCount()) + ")");
    return;
  }
  faces.GetChild(static_cast<size_t>(index))->gameObject()->SetActive(true);
}

void Customer::ShowOrderUI(bool status) {
  // Either part may be unset; the other is still switched.
  if (m_ordersParentBg) m_ordersParentBg->gameObject()->SetActive(status);
  if (m_ordersParent) m_ordersParent->SetActive(status);
}

}  // namespace sundae
