// Touch phases over frames as the game reads them, from what the window or the bot writes.
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/input/Input.h"

namespace sundae::test {
namespace {

const char* Name(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began:
      return "Began";
    case TouchPhase::Moved:
      return "Moved";
    case TouchPhase::Stationary:
      return "Stationary";
    case TouchPhase::Ended:
      return "Ended";
    case TouchPhase::Cancelled:
      return "Cancelled";
  }
  return "?";
}

// Writes down what its Update sees of the first touch, the way the level controller reads.
class FirstTouchReader : public Component {
 public:
  std::vector<std::string> seen;

 protected:
  void Update() override {
    Input& in = world().Service<Input>();
    if (in.touchCount() == 0) {
      seen.push_back("none");
      return;
    }
    const Touch t = in.GetTouch(0);
    seen.push_back(std::to_string(t.fingerId) + ":" + Name(t.phase));
  }
};

class InputTouchTest : public WorldTest {
 protected:
  Input& in = world.Service<Input>();
  std::string Phases() {
    std::string s;
    for (const Touch& t : in.touches()) s += (s.empty() ? "" : " ") + std::to_string(t.fingerId) + ":" + Name(t.phase);
    return s.empty() ? "none" : s;
  }
};

TEST_F(InputTouchTest, PressHoldMoveReleaseGoThroughThePhasesFrameByFrame) {
  in.Press(3, {100, 200});
  EXPECT_EQ(Phases(), "none");  // nothing changes before the next frame begins
  Frames(1);
  EXPECT_EQ(Phases(), "3:Began");
  EXPECT_EQ(in.GetTouch(0).position, Vec2(100, 200));
  EXPECT_EQ(in.GetTouch(0).deltaPosition, Vec2(0, 0));
  Frames(1);
  EXPECT_EQ(Phases(), "3:Stationary");
  in.Move(3, {130, 190});
  Frames(1);
  EXPECT_EQ(Phases(), "3:Moved");
  EXPECT_EQ(in.GetTouch(0).deltaPosition, Vec2(30, -10));
  Frames(1);
  EXPECT_EQ(Phases(), "3:Stationary");
  EXPECT_EQ(in.GetTouch(0).deltaPosition, Vec2(0, 0));
  in.Release(3, {140, 190});
  Frames(1);
  EXPECT_EQ(Phases(), "3:Ended");
  EXPECT_EQ(in.GetTouch(0).position, Vec2(140, 190));
  EXPECT_EQ(in.GetTouch(0).deltaPosition, Vec2(10, 0));
  Frames(1);
  EXPECT_EQ(Phases(), "none");
}

TEST_F(InputTouchTest, WritesBetweenTwoFramesStillShowEveryPhase) {
  // A tap written all at once: Began, then Ended, then gone.
  in.Press(1, {10, 10});
  in.Release(1);
  Frames(1);
  EXPECT_EQ(Phases(), "1:Began");
  Frames(1);
  EXPECT_EQ(Phases(), "1:Ended");
  Frames(1);
  EXPECT_EQ(Phases(), "none");

  // Press and drag at once: Began where the finger went down, then Moved by the drag.
  in.Press(2, {50, 50});
  in.Move(2, {60, 50});
  in.Move(2, {75, 55});  // merged with the previous move
  Frames(1);
  EXPECT_EQ(Phases(), "2:Began");
  EXPECT_EQ(in.GetTouch(0).position, Vec2(50, 50));
  Frames(1);
  EXPECT_EQ(Phases(), "2:Moved");
  EXPECT_EQ(in.GetTouch(0).deltaPosition, Vec2(25, 5));

  // Lift and press the same finger again at once: the old touch ends, the new one begins
  // one frame later.
  in.Release(2);
  in.Press(2, {300, 300});
  Frames(1);
  EXPECT_EQ(Phases(), "2:Ended");
  Frames(1);
  EXPECT_EQ(Phases(), "2:Began");
  EXPECT_EQ(in.GetTouch(0).position, Vec2(300, 300));
}

TEST_F(InputTouchTest, PhasesAdvanceBeforeTheFramesUpdates) {
  auto& reader = world.CreateObject("reader").AddComponent<FirstTouchReader>();
  Frames(1);
  in.Press(0, {1, 1});
  Frames(2);
  in.Release(0);
  Frames(2);
  EXPECT_EQ(reader.seen, (std::vector<std::string>{"none", "0:Began", "0:Stationary", "0:Ended", "none"}));
}

TEST_F(InputTouchTest, FirstTouchIsTheFingerDownLongest) {
  in.Press(7, {500, 500});
  Frames(1);
  in.Press(2, {100, 100});  // a lower id that came later is still the second touch
  Frames(1);
  EXPECT_EQ(Phases(), "7:Stationary 2:Began");
  EXPECT_EQ(in.GetTouch(0).fingerId, 7);
  in.Release(7);
  Frames(1);
  EXPECT_EQ(Phases(), "7:Ended 2:Stationary");  // the lifted finger stays first for its last frame
  Frames(1);
  EXPECT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).fingerId, 2);
}

TEST_F(InputTouchTest, CancelAllEndsEveryHeldFingerAsCancelled) {
  in.Press(0, {1, 1});
  in.Press(1, {2, 2});
  Frames(1);
  EXPECT_TRUE(in.IsHeld(0));
  in.CancelAll();
  EXPECT_FALSE(in.IsHeld(0));
  EXPECT_FALSE(in.IsHeld(1));
  Frames(1);
  EXPECT_EQ(Phases(), "0:Cancelled 1:Cancelled");
  Frames(1);
  EXPECT_EQ(Phases(), "none");
}

TEST_F(InputTouchTest, StrayWritesAndBadIndexesDoNoHarm) {
  in.Move(4, {5, 5});  // never pressed
  in.Release(5);
  Frames(1);
  EXPECT_EQ(Phases(), "none");
  in.Press(4, {5, 5});
  Frames(1);
  in.Press(4, {9, 5});  // pressed again while down: a move
  Frames(1);
  EXPECT_EQ(Phases(), "4:Moved");
  Log::Clear();
  const Touch none = in.GetTouch(3);
  EXPECT_EQ(none.fingerId, -1);
  EXPECT_EQ(none.phase, TouchPhase::Ended);
  EXPECT_TRUE(Log::Contains("no touch 3"));
}

}  // namespace
}  // namespace sundae::test
