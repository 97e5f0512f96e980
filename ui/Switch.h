#pragma once
// An on/off switch of the settings panel. It keeps its state in the preferences under
// "Music" or "Sound" (1 on, 0 off, 1 when absent), labels itself "On" or "Off" and slides its
// knob to the matching end. A switch of any other type slides, but touches no key and no label.
//
// The switch sits on an object with a button; its first child carries the slider whose value
// runs from 0 (off) to 1 (on). While the knob slides the button is off, so presses cannot
// overlap.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Routine.h"

namespace sundae {

class Button;
class FieldSink;
class Image;
class Slider;
class Sprite;
class Text;

class Switch : public Component {
 public:
  enum class TYPE : int32_t { Music = 1, Sound = 2 };

  // The preference key of a type; null for a type that has none.
  static const char* KeyOf(TYPE type);

  // Finds the button and slider again, takes the state and slides the knob there. Changes no
  // key and no label.
  void SwitchIt(bool status);

  bool isOn = false;
  TYPE m_type = TYPE::Music;

  void Reflect(FieldSink& f) override;

 protected:
  // First frame: hooks up the button, finds the slider and shows the stored state.
  void Start() override;

 private:
  void OnClickSwitchButton();
  void FindParts();
  Routine Slide();

  Ref<Image> switchHandle;
  const Sprite* switchOn = nullptr;
  const Sprite* switchOff = nullptr;
  Ref<Text> m_text;
  Ref<Button> _button;
  Ref<Slider> _slider;
};

}  // namespace sundae
