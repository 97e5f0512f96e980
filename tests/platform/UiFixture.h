#pragma once
// A headless world with a screen canvas and helpers to hang rectangles and buttons on it.
#include <string>

#include "WorldFixture.h"
#include "platform/GameObject.h"
#include "platform/camera/Screen.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace sundae::test {

class UiTest : public WorldTest {
 protected:
  Canvas& MakeCanvas(const std::string& name = "Canvas") { return world.CreateObject(name).AddComponent<Canvas>(); }
  // A fixed-size rectangle with centred anchors and pivot, its centre `pos` from the
  // parent's centre.
  GameObject& MakeRect(const std::string& name, Component& parent, Vec2 size, Vec2 pos = {0, 0}) {
    GameObject& obj = world.CreateObject(name, &parent.transform());
    obj.AddComponent<UiRect>().SetSizeDelta(size);
    obj.transform().SetLocalPosition(Vec3(pos, 0));
    return obj;
  }
  GameObject& MakeRect(const std::string& name, GameObject& parent, Vec2 size, Vec2 pos = {0, 0}) {
    GameObject& obj = world.CreateObject(name, &parent.transform());
    obj.AddComponent<UiRect>().SetSizeDelta(size);
    obj.transform().SetLocalPosition(Vec3(pos, 0));
    return obj;
  }
  // A rectangle with an image and a button that counts its presses into `presses`.
  template <class Parent>
  Button& MakeButton(const std::string& name, Parent& parent, Vec2 size, Vec2 pos, int& presses) {
    GameObject& obj = MakeRect(name, parent, size, pos);
    obj.AddComponent<Image>();
    Button& b = obj.AddComponent<Button>();
    b.onClick.Add(&presses, [&presses] { ++presses; });
    return b;
  }
  Input& input() { return world.Service<Input>(); }
  // Screen pixel of a canvas point on the default 1080×1920 screen (canvas scale 1).
  static Vec2 Px(Vec2 canvasPoint) { return canvasPoint + Vec2(540, 960); }
  void Tap(Vec2 screen, int finger = 0) {
    input().Press(finger, screen);
    input().Release(finger, screen);
    Frames(2);
  }
};

}  // namespace sundae::test
