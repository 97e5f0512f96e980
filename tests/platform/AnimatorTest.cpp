// Animator: bool and trigger parameters driving transitions, the current state's clock,
// enabling, simple motions and broken controllers.
#include <cmath>

#include "WorldFixture.h"
#include "platform/Log.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/content/AssetStore.h"
#include "platform/content/ContentLoader.h"

namespace sundae::test {
namespace {

AnimatorTransition Move(std::string from, std::string to, std::vector<AnimatorCondition> conditions) {
  AnimatorTransition t;
  t.from = std::move(from);
  t.to = std::move(to);
  t.conditions = std::move(conditions);
  return t;
}

// A customer-like controller: walk while "Walk" holds, react on triggers, then stand again.
AnimatorController CustomerController() {
  AnimatorController c;
  c.parameters = {{"Walk", false, false}, {"PickUp", true, false}, {"Happy", true, false}};
  c.states = {{"Idle", 2.0f, true, 1.0f, {}},
              {"Walk", 0.5f, true, 1.0f, {}},
              {"PickUp", 1.0f, false, 1.0f, {}},
              {"Happy", 1.0f, false, 1.0f, {}}};
  c.transitions = {Move("Idle", "Walk", {{"Walk", true}}), Move("Walk", "Idle", {{"Walk", false}}),
                   Move("*", "PickUp", {{"PickUp", true}}),
                   // "Happy" only leads out of Idle, so elsewhere it waits.
                   Move("Idle", "Happy", {{"Happy", true}})};
  AnimatorTransition back = Move("PickUp", "Idle", {});
  back.hasExitTime = true;
  back.exitTime = 1.0f;
  c.transitions.push_back(back);
  return c;
}

class AnimatorTest : public WorldTest {
 protected:
  void SetUp() override { Log::Clear(); }
  Animator& MakeAnimator(const AnimatorController* controller, const std::string& name = "customer") {
    auto& a = world.CreateObject(name).AddComponent<Animator>();
    a.SetController(controller);
    return a;
  }
  // A controller as the content folder gives it; the loader's faults fail the test.
  const AnimatorController& Load(const std::string& name, const std::string& settings) {
    ContentReport report;
    ContentLoader::AddAssets(
        world.Service<AssetStore>(),
        R"({"assets": [{"name": ")" + name + R"(", "kind": "AnimatorController", "settings": )" + settings + "}]}",
        report);
    for (auto& f : report.faults()) ADD_FAILURE() << f.ToString();
    return *world.Service<AssetStore>().Find<AnimatorController>(name);
  }
  AnimatorController controller = CustomerController();
};

TEST_F(AnimatorTest, BoolHoldsItsValueAndDrivesTransitionsBothWays) {
  Animator& a = MakeAnimator(&controller);
  EXPECT_TRUE(a.IsInState("Idle"));
  a.SetBool("Walk", true);
  Frames(1);
  EXPECT_TRUE(a.IsInState("Walk"));
  Frames(30);
  EXPECT_TRUE(a.GetBool("Walk"));  // no transition consumes a bool
  EXPECT_TRUE(a.IsInState("Walk"));
  a.SetBool("Walk", false);
  Frames(1);
  EXPECT_TRUE(a.IsInState("Idle"));
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionItFires) {
  Animator& a = MakeAnimator(&controller);
  a.SetTrigger("PickUp");
  EXPECT_TRUE(a.GetBool("PickUp"));
  Frames(1);
  EXPECT_TRUE(a.IsInState("PickUp"));
  EXPECT_FALSE(a.GetBool("PickUp"));
  // The single play ends, the exit-time transition returns to Idle and PickUp is not re-entered.
  Seconds(1.1f);
  EXPECT_TRUE(a.IsInState("Idle"));
  Frames(10);
  EXPECT_TRUE(a.IsInState("Idle"));
}

TEST_F(AnimatorTest, TriggerWaitsUntilATransitionCanUseItOrItIsReset) {
  Animator& a = MakeAnimator(&controller);
  a.SetBool("Walk", true);
  Frames(1);
  a.SetTrigger("Happy");
  Frames(20);
  EXPECT_TRUE(a.IsInState("Walk"));
  EXPECT_TRUE(a.GetBool("Happy"));
  a.SetBool("Walk", false);
  Frames(2);  // back to Idle, then the waiting trigger fires
  EXPECT_TRUE(a.IsInState("Happy"));
  EXPECT_FALSE(a.GetBool("Happy"));

  Animator& b = MakeAnimator(&controller, "other");
  b.SetTrigger("PickUp");
  b.ResetTrigger("PickUp");
  Frames(1);
  EXPECT_TRUE(b.IsInState("Idle"));
}

TEST_F(AnimatorTest, NormalizedTimeGrowsByFrameTimeTimesSpeedOverLength) {
  struct Case {
    float animatorSpeed, stateSpeed, length, seconds, expected;
  };
  const Case cases[] = {
      {1, 1, 2, 1, 0.5f},    {2, 1, 2, 1, 1.0f},
      {1, 0.5f, 1, 1, 0.5f}, {1, 1, 0.5f, 1.25f, 2.5f},  // a loop keeps counting: the fractional part is the position
      {0, 1, 1, 1, 0.0f},                                // speed 0 freezes it
  };
  for (const Case& c : cases) {
    AnimatorController meter;
    meter.states = {{"Sweep", c.length, true, c.stateSpeed, {}}};
    World w;
    auto& a = w.CreateObject("meter").AddComponent<Animator>();
    a.SetController(&meter);
    a.SetSpeed(c.animatorSpeed);
    const int frames = static_cast<int>(std::lround(c.seconds / kStep));
    for (int i = 0; i < frames; ++i) w.Step(kStep);
    EXPECT_NEAR(a.normalizedTime(), c.expected, 1e-4)
        << "speed " << c.animatorSpeed << " x " << c.stateSpeed << ", length " << c.length;
  }
}

TEST_F(AnimatorTest, FrozenSpeedKeepsTheNeedleWhereItStopped) {
  AnimatorController meter;
  meter.states = {{"Sweep", 1.0f, true, 1.0f, {}}};
  Animator& a = MakeAnimator(&meter, "meter");
  Frames(45);
  a.SetSpeed(0);
  const float stopped = a.normalizedTime();
  Frames(60);
  EXPECT_FLOAT_EQ(a.normalizedTime(), stopped);
  EXPECT_NEAR(stopped - std::floor(stopped), 0.75f, 1e-4);
}

TEST_F(AnimatorTest, DisabledAnimatorNeitherAdvancesNorTransitions) {
  Animator& a = MakeAnimator(&controller);
  Frames(30);
  const float before = a.normalizedTime();
  a.SetEnabled(false);
  a.SetTrigger("PickUp");
  Frames(30);
  EXPECT_FLOAT_EQ(a.normalizedTime(), before);
  EXPECT_TRUE(a.IsInState("Idle"));
  EXPECT_TRUE(a.GetBool("PickUp"));
  a.SetEnabled(true);
  Frames(1);
  EXPECT_TRUE(a.IsInState("PickUp"));
}

TEST_F(AnimatorTest, MotionsOffsetTheirTargetOnTopOfOtherMovement) {
  AnimatorController c;
  c.parameters = {{"Happy", true, false}};
  AnimatorMotion jump;
  jump.target = "Body";
  jump.keys = {{0, Vec3(0)}, {0.5f, Vec3(0, 1, 0)}, {1, Vec3(0)}};
  AnimatorMotion pulse;  // a scale wave on the animator's own object
  pulse.property = MotionProperty::Scale;
  pulse.amplitude = Vec3(0.2f);
  c.states = {{"Idle", 1, true, 1, {}}, {"Happy", 1, true, 1, {jump, pulse}}};
  c.transitions = {Move("Idle", "Happy", {{"Happy", true}})};
  AnimatorTransition back = Move("Happy", "Idle", {});
  back.hasExitTime = true;
  back.exitTime = 2;
  c.transitions.push_back(back);

  Animator& a = MakeAnimator(&c);
  GameObject& body = world.CreateObject("Body", &a.transform());
  body.transform().SetLocalPosition(Vec3(0, 2, 0));
  a.SetTrigger("Happy");
  Frames(1);  // enters Happy at time 0
  Seconds(0.25f);
  // Game code moves the body meanwhile; the motion adds only its own change.
  body.transform().SetLocalPosition(body.transform().localPosition() + Vec3(3, 0, 0));
  Seconds(0.25f);
  EXPECT_NEAR(body.transform().localPosition().x, 3.0f, 1e-4);
  EXPECT_NEAR(body.transform().localPosition().y, 3.0f, 1e-3);  // 2 + the key at the middle
  Seconds(0.25f);
  EXPECT_NEAR(a.transform().localScale().x, 1.0f - 0.2f, 1e-3);  // three quarters of a sine wave

  Seconds(1.3f);  // two loops pass, back to Idle: the offsets are taken away again
  ASSERT_TRUE(a.IsInState("Idle"));
  EXPECT_NEAR(body.transform().localPosition().y, 2.0f, 1e-4);
  EXPECT_NEAR(a.transform().localScale().x, 1.0f, 1e-4);
}

TEST_F(AnimatorTest, UndeclaredParameterIsKeptAndNamedOnce) {
  AnimatorController runner;
  runner.states = {{"Run", 1, true, 1, {}}};
  Animator& a = MakeAnimator(&runner, "runner");
  a.SetBool("Reverse", !a.GetBool("Reverse"));
  EXPECT_TRUE(a.GetBool("Reverse"));
  a.SetBool("Reverse", !a.GetBool("Reverse"));
  EXPECT_FALSE(a.GetBool("Reverse"));
  int warnings = 0;
  for (const std::string& l : Log::Lines()) warnings += l.find("\"Reverse\"") != std::string::npos;
  EXPECT_EQ(warnings, 1);

  Animator& bare = MakeAnimator(nullptr, "bare");  // no controller at all: values still kept
  bare.SetBool("Walk", true);
  Frames(3);
  EXPECT_TRUE(bare.GetBool("Walk"));
  EXPECT_EQ(bare.normalizedTime(), 0.0f);
  EXPECT_FALSE(bare.IsInState("Idle"));
}

TEST_F(AnimatorTest, BrokenControllerIsNamedInTheLogAndStillPlays) {
  const AnimatorController& bad = Load("Broken", R"({
    "parameters": [{"name": "Go", "trigger": true}],
    "defaultState": "Missing",
    "states": [{"name": "A", "length": 0}, {"name": "B"}],
    "transitions": [{"from": "A", "to": "Nowhere", "conditions": [{"parameter": "Go"}]},
                    {"from": "A", "to": "B", "conditions": [{"parameter": "Unknown"}]},
                    {"from": "A", "to": "B", "conditions": [{"parameter": "Go"}]}]
  })");
  Animator& a = MakeAnimator(&bad, "machine");
  EXPECT_TRUE(a.IsInState("A"));  // the first state stands in for the missing default
  for (const char* fragment :
       {"default state \"Missing\"", "no state \"Nowhere\"", "no parameter \"Unknown\"", "state \"A\" has length 0"})
    EXPECT_TRUE(Log::Contains(fragment)) << fragment;
  Frames(30);
  EXPECT_NEAR(a.normalizedTime(), 0.5f, 1e-4);  // an invalid length plays as 1 s
  a.SetTrigger("Go");
  Frames(1);
  EXPECT_TRUE(a.IsInState("B"));  // the sound transition still works
}

TEST_F(AnimatorTest, ControllerReadFromContentPlays) {
  const AnimatorController& machine = Load("ItemMachine", R"({
    "parameters": [{"name": "MoveDown", "trigger": true}],
    "states": [{"name": "Wait"},
               {"name": "Down", "length": 0.5, "loop": false,
                "motions": [{"target": "Arm", "keys": [{"time": 0, "value": [0, 0, 0]},
                                                       {"time": 1, "value": [0, -1, 0]}]}]}],
    "transitions": [{"from": "Wait", "to": "Down", "conditions": [{"parameter": "MoveDown"}]}]
  })");
  Animator& a = MakeAnimator(&machine, "machine");
  GameObject& arm = world.CreateObject("Arm", &a.transform());
  a.SetTrigger("MoveDown");
  Frames(1);
  Seconds(1);
  EXPECT_TRUE(a.IsInState("Down"));
  EXPECT_NEAR(arm.transform().localPosition().y, -1.0f, 1e-4);  // a single play holds its end
  EXPECT_GT(a.normalizedTime(), 1.0f);
}

}  // namespace
}  // namespace sundae::test
