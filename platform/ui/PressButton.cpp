/*
 * Hands the press to the first enabled button on the object; later buttons are not tried, even if
 * that one refuses it.
 */
#include "platform/ui/PressButton.h"

#include "platform/GameObject.h"
#include "platform/ui/Button.h"

namespace sundae {

bool PressButton(GameObject& obj) {
  if (obj.destroyed()) return false;
  for (auto& button : obj.GetComponents<Button>())
    if (button->enabled()) return button->Press();
  return false;
}

}  // namespace sundae
