#pragma once
// Small steps the screens repeat: showing and hiding the objects of scene references that
// may be empty, and the two colours the screens use most.
#include <string>

#include "data/IData.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

namespace sundae::screen {

inline const Color kTransparentWhite{1, 1, 1, 0};
inline const Color kOpaqueWhite{1, 1, 1, 1};

// Shows or hides an object; an empty reference is left alone.
inline void SetShown(const Ref<GameObject>& obj, bool shown) {
  if (GameObject* o = obj.Get()) o->SetActive(shown);
}
// Shows or hides the object a component sits on.
template <class T>
void SetShown(const Ref<T>& component, bool shown) {
  if (T* c = component.Get()) c->gameObject()->SetActive(shown);
}

// The picture of a catalog record; none when the record has no sprite for an icon.
inline const Sprite* IconOf(const IData* data) { return data ? dynamic_cast<const Sprite*>(data->Icon()) : nullptr; }

// The image on the object of a transform, or on its child at `childIndex` (-1: itself).
inline Image* ImageOn(Transform& t, int childIndex = -1) {
  Transform* at = &t;
  if (childIndex >= 0) {
    if (static_cast<size_t>(childIndex) >= t.childCount()) return nullptr;
    at = t.GetChild(static_cast<size_t>(childIndex));
  }
  return at->gameObject()->GetComponent<Image>().Get();
}

// A whole number in decimal digits, with a leading minus sign when negative.
inline std::string Digits(int value) { return std::to_string(value); }

}  // namespace sundae::screen
