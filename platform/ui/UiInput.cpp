/*
 * Turns touches into button holds and presses during the Physics phase. A touch that begins on a
 * button records that button in held_ under its finger id. When the finger lifts, the button is
 * pressed only if the point still leads to the same button. Movement in between is ignored, so a
 * finger may slide off and come back.
 */
#include "platform/ui/UiInput.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiHitTest.h"

namespace sundae {

UiInput::UiInput(World& world) : world_(world) { world.Service<Input>(); }

void UiInput::OnPhase(FramePhase phase, float) {
  if (phase == FramePhase::Physics) Process();
}

void UiInput::Process() {
  std::vector<Ref<Button>> presses;
  for (const Touch& touch : world_.Service<Input>().touches()) {
    auto held = std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.fingerId == touch.fingerId; });
    switch (touch.phase) {
      case TouchPhase::Began: {
        if (held != held_.end()) held_.erase(held);
        auto button = UiHitTest::ButtonAt(world_, touch.position);
        if (!button) break;
        button->SetHeld(true);
        held_.push_back({touch.fingerId, button});
        break;
      }
      case TouchPhase::Ended:
      case TouchPhase::Cancelled: {
        if (held == held_.end()) break;
        // The button is moved out first because the erase on the next line invalidates the
        // iterator.
        Ref<Button> button = std::move(held->button);
        held_.erase(held);
        // A cancelled touch releases the hold as well, but only an ended one can go on to press.
        if (button.Get()) button->SetHeld(false);
        if (touch.phase == TouchPhase::Ended && button && UiHitTest::ButtonAt(world_, touch.position) == button)
          presses.push_back(button);
        break;
      }
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        break;
    }
  }
  // Listeners may change the screen (or load a scene): run them after the touches are read.
  for (auto& button : presses) button->Press();
}

void UiInput::OnObjectSwept(GameObject& obj) {
  std::erase_if(held_, [&](const Held& h) { return h.button.Life() == obj.life(); });
}

}  // namespace sundae
