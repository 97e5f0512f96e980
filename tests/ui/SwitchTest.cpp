// The music and sound switches of the settings panel: their preference keys, labels and the
// knob's slide.
#include "ScreenFixture.h"
#include "platform/prefs/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/PressButton.h"
#include "platform/ui/Slider.h"
#include "ui/Switch.h"

namespace sundae::test {
namespace {

// Checks the settings panel's two switches through the stored preference, the label, the slider
// with its knob sprite, and the button. A press writes the key and label at once and starts a
// slide that keeps the button off until it ends. SwitchIt alone only changes the state and slides.
// OpenSettings must come after any preference a test wants the switches to start from.
class SwitchTest : public ScreenTest {
 protected:
  static constexpr const char* kMusic = "SettingPanel/Card/MusicSwitch";
  static constexpr const char* kSound = "SettingPanel/Card/SoundSwitch";

  Preferences& prefs() { return world.Service<Preferences>(); }
  // The interface with its settings panel open, so the switches can be pressed.
  void OpenSettings() {
    OpenInterface();
    Obj("SettingPanel").SetActive(true);
    Frames(10);  // the opening slides are done
  }
  Switch& SwitchAt(const char* path) { return On<Switch>(path); }
  Slider& SliderOf(const char* path) { return On<Slider>(std::string(path) + "/Slider"); }
  Button& ButtonOf(const char* path) { return On<Button>(path); }
  const std::string& Label(const char* path) { return TextAt(std::string(path) + "/State"); }
  const Sprite* Knob(const char* path) { return ImageAt(std::string(path) + "/Slider/HandleArea/Handle").sprite(); }
  const Sprite* SpriteNamed(const char* name) { return store().Find<Sprite>(name); }
};

TEST_F(SwitchTest, StoredValueDecidesTheStateAndAPressWritesTheOpposite) {
  // Anything but 0 counts as on; a press from on always writes 0, from off always 1.
  struct Case {
    bool stored;
    int value;
    bool on;
    int afterPress;
  };
  // An absent key counts as on, so its first press writes 0. The stored values 7 and -1 are on as
  // well, and a press turns them into 0 instead of flipping the number.
  const Case cases[] = {
      {false, 0, true, 0}, {true, 1, true, 0}, {true, 0, false, 1}, {true, 7, true, 0}, {true, -1, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? std::to_string(c.value) : "absent");
    for (const char* key : {"Music", "Sound"}) {
      if (c.stored)
        prefs().SetInt(key, c.value);
      else
        prefs().DeleteKey(key);
    }
    // Each case builds a new interface after setting the keys, so the switches start from this
    // case's values and not from the last press.
    OpenSettings();
    for (const char* path : {kMusic, kSound}) {
      EXPECT_EQ(SwitchAt(path).isOn, c.on) << path;
      EXPECT_EQ(Label(path), c.on ? "On" : "Off") << path;
      EXPECT_EQ(SliderOf(path).value(), c.on ? 1 : 0) << path;
      EXPECT_EQ(Knob(path), SpriteNamed(c.on ? "UiKnobOn" : "UiKnobOff")) << path;
    }
    // Opening the panel reads the keys but writes none.
    EXPECT_EQ(prefs().HasKey("Music"), c.stored);

    ASSERT_TRUE(PressButton(Obj(kMusic)));
    // The fallback of -99 tells a missing key from a stored 0. No frame has run since the press,
    // so key, label and state must change within the press itself, ahead of the slide.
    EXPECT_EQ(prefs().GetInt("Music", -99), c.afterPress);
    EXPECT_EQ(Label(kMusic), c.afterPress ? "On" : "Off");
    EXPECT_EQ(SwitchAt(kMusic).isOn, c.afterPress == 1);
    EXPECT_EQ(prefs().HasKey("Sound"), c.stored);  // the other switch's key is untouched
    world.Destroy(ui);
    Frames(1);
  }
}

TEST_F(SwitchTest, KnobSlidesInSixFramesWithTheButtonOffMeanwhile) {
  OpenSettings();
  ASSERT_TRUE(PressButton(Obj(kSound)));
  EXPECT_FALSE(ButtonOf(kSound).enabled());
  int frames = 0;
  float last = SliderOf(kSound).value();
  // The limit of 20 frames ends the loop if the slider gets stuck, and the frame count is then
  // checked against six.
  while (SliderOf(kSound).value() > 0 && frames < 20) {
    Frames(1);
    ++frames;
    EXPECT_LT(SliderOf(kSound).value(), last);
    last = SliderOf(kSound).value();
    if (SliderOf(kSound).value() > 0) {
      EXPECT_FALSE(ButtonOf(kSound).enabled());
      EXPECT_FALSE(PressButton(Obj(kSound)));  // presses cannot overlap
    }
  }
  EXPECT_LE(frames, 6);
  EXPECT_EQ(SliderOf(kSound).value(), 0);
  // The button and the knob sprite are checked two frames after the slider reaches its end, so
  // they need not change in the very same frame.
  Frames(2);
  EXPECT_TRUE(ButtonOf(kSound).enabled());
  EXPECT_EQ(Knob(kSound), SpriteNamed("UiKnobOff"));
  EXPECT_EQ(prefs().GetInt("Sound", -99), 0);

  ASSERT_TRUE(PressButton(Obj(kSound)));
  Frames(8);
  EXPECT_EQ(SliderOf(kSound).value(), 1);
  EXPECT_EQ(Knob(kSound), SpriteNamed("UiKnobOn"));
  EXPECT_EQ(prefs().GetInt("Sound", -99), 1);
}

// The label still reads "On" although the state is now off: updating label and key belongs to the
// press, not to SwitchIt.
TEST_F(SwitchTest, SwitchItSlidesWithoutTouchingKeyOrLabel) {
  OpenSettings();
  SwitchAt(kMusic).SwitchIt(false);
  Frames(8);
  EXPECT_EQ(SliderOf(kMusic).value(), 0);
  EXPECT_FALSE(SwitchAt(kMusic).isOn);
  EXPECT_EQ(Label(kMusic), "On");
  EXPECT_FALSE(prefs().HasKey("Music"));
}

TEST_F(SwitchTest, SwitchOfAnotherTypeSlidesButTouchesNoKeyAndNoLabel) {
  MakeInterface();
  // The type has to change before the switch's first frame, so MakeInterface is used here instead
  // of OpenSettings, which would already run frames.
  SwitchAt(kMusic).m_type = static_cast<Switch::TYPE>(3);
  Frames(1);
  Obj("SettingPanel").SetActive(true);
  Frames(1);  // the switches' first frame
  const std::string label = Label(kMusic);
  const bool wasOn = SwitchAt(kMusic).isOn;

  ASSERT_TRUE(PressButton(Obj(kMusic)));
  EXPECT_FALSE(ButtonOf(kMusic).enabled());
  Frames(8);
  EXPECT_TRUE(ButtonOf(kMusic).enabled());
  // The press ran the slide and turned the button off and on again, yet without a known type the
  // state stays as it was.
  EXPECT_EQ(SwitchAt(kMusic).isOn, wasOn);
  EXPECT_EQ(Label(kMusic), label);
  EXPECT_FALSE(prefs().HasKey("Music"));
  EXPECT_FALSE(prefs().HasKey("Sound"));
  // A type without a preference key gives a null pointer, so callers must check the result before
  // using it as a key.
  EXPECT_EQ(Switch::KeyOf(static_cast<Switch::TYPE>(0)), nullptr);
}

}  // namespace
}  // namespace sundae::test
