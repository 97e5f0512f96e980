/*
 * Ties a stored preference to a sliding knob. Start reads the key and goes through SwitchIt, while
 * a press flips the key itself; both paths set isOn and then start Slide, which moves the slider
 * frame by frame and finishes with the picture and the button. Slide takes its direction from
 * isOn, so isOn has to be set before the coroutine starts.
 */
#include "ui/Switch.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"
#include "platform/prefs/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace sundae {

SUNDAE_REGISTER_COMPONENT(Switch)

namespace {
// The knob crosses the whole range in a tenth of a second.
constexpr float kSlideSpeed = 10;
// What a missing key reads as: on.
constexpr int kDefaultOn = 1;
}  // namespace

const char* Switch::KeyOf(TYPE type) {
  switch (type) {
    case TYPE::Music:
      return "Music";
    case TYPE::Sound:
      return "Sound";
  }
  return nullptr;
}

void Switch::Reflect(FieldSink& f) {
  f.Field("switchHandle", switchHandle);
  f.Field("switchOn", switchOn);
  f.Field("switchOff", switchOff);
  f.Field("isOn", isOn);
  f.Field("m_text", m_text);
  f.Field("m_type", m_type);
}

void Switch::FindParts() {
  _button = gameObject()->GetComponent<Button>();
  Transform& own = transform();
  // Without a child the reference is emptied; Slide then skips its loop and still sets the picture
  // and enables the button.
  _slider = own.childCount() > 0 ? own.GetChild(0)->gameObject()->GetComponent<Slider>() : Ref<Slider>();
}

void Switch::Start() {
  FindParts();
  if (Button* b = _button.Get())
    b->onClick.Add(this, &Switch::OnClickSwitchButton);
  else
    Log::Error("Switch on \"" + gameObject()->name() + "\" has no button on its object");
  if (!_slider.Get()) Log::Error("Switch on \"" + gameObject()->name() + "\" has no slider on its first child");

  const char* key = KeyOf(m_type);
  if (!key) return;
  const bool on = world().Service<Preferences>().GetInt(key, kDefaultOn) != 0;
  if (Text* t = m_text.Get()) t->SetText(on ? "On" : "Off");
  SwitchIt(on);
}

void Switch::SwitchIt(bool status) {
  // Looked up again because SwitchIt is public and may be called before Start has run.
  FindParts();
  isOn = status;
  StartCoroutine(Slide());
}

void Switch::OnClickSwitchButton() {
  if (const char* key = KeyOf(m_type)) {
    Preferences& prefs = world().Service<Preferences>();
    // The press flips the stored value, not isOn: SwitchIt can change isOn without writing the
    // key, so the two may differ.
    const bool wasOn = prefs.GetInt(key, kDefaultOn) != 0;
    prefs.SetInt(key, wasOn ? 0 : 1);
    if (Text* t = m_text.Get()) t->SetText(wasOn ? "Off" : "On");
    isOn = !wasOn;
  }
  // Turned off before the slide starts, since Slide turns it on again as its last step.
  if (Button* b = _button.Get()) b->SetEnabled(false);
  StartCoroutine(Slide());
}

Routine Switch::Slide() {
  // Target, picture and direction are read once, so a later change of isOn does not turn a slide
  // that is already under way.
  const float target = isOn ? 1.0f : 0.0f;
  const Sprite* picture = isOn ? switchOn : switchOff;
  const bool up = isOn;
  // The slider clamps to its range, so the value lands exactly on the end it moves to.
  while (_slider.Get() && _slider->value() != target) {
    // At 60 frames a second a step is 10 / 60, about 0.17, so the knob needs about six frames.
    const float step = kSlideSpeed * world().smoothDeltaTime();
    _slider->SetValue(_slider->value() + (up ? step : -step));
    co_await NextFrame();
  }
  if (Image* knob = switchHandle.Get()) knob->SetSprite(picture);
  co_await EndOfFrame();
  if (Button* b = _button.Get()) b->SetEnabled(true);
}

}  // namespace sundae
