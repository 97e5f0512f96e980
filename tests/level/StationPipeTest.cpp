// Pipe following of the stations: the axis and the steps of each kind, the target taken from
// where the pipe is, the other components pulled to 0, and events missed while disabled.
#include <functional>

#include "LevelFixture.h"
#include "level/Gate.h"
#include "level/PowderGenerator.h"
#include "level/ProgMechine.h"
#include "level/SauceGenerator.h"
#include "level/StackEvents.h"

namespace sundae::test {
namespace {

struct PipeCase {
  const char* station;
  int axis;
  float up;
  float down;
  std::function<PipeState&(GameObject&)> add;
};

template <class T>
PipeState& AddStation(GameObject& obj) {
  return obj.AddComponent<T>().pipe();
}

std::vector<PipeCase> Cases() {
  return {
      {"Gate", 1, 0.5f, 0.5f, AddStation<Gate>},
      {"SauceGenerator", 2, 0.6f, 0.6f, AddStation<SauceGenerator>},
      {"PowderGenerator", 2, 0.7f, 0.7f, AddStation<PowderGenerator>},
      {"ProgMechine", 1, 0.8f, 1.0f, AddStation<ProgMechine>},
  };
}

class StationPipeTest : public LevelTest {
 protected:
  // A station whose pipe rests at `rest` (local).
  PipeState& Station(const PipeCase& c, const Vec3& rest) {
    GameObject& station = world.CreateObject(c.station);
    station.transform().SetPosition(Vec3(0.5f, 0, 12));
    GameObject& pipe = world.CreateObject("Pipe", &station.transform());
    pipe.transform().SetLocalPosition(rest);
    PipeState& state = c.add(station);
    state.m_pipe = pipe.Self();
    return state;
  }
  static Vec3 Local(const PipeState& s) { return s.m_pipe->transform().localPosition(); }
  static Vec3 OnAxis(int axis, float value) {
    Vec3 v(0, 0, 0);
    v[axis] = value;
    return v;
  }
};

// Pipe at 1 on its axis: one scoop settles it within 0.1 of 1 + up; a crash with n pieces then
// aims at where it is minus n down-steps, but never below where it rested.
TEST_F(StationPipeTest, ClimbsPerScoopAndDropsPerLostPieceDownToItsRest) {
  for (const PipeCase& c : Cases()) {
    SCOPED_TRACE(c.station);
    PipeState& pipe = Station(c, OnAxis(c.axis, 1.0f));
    Seconds(1);
    EXPECT_EQ(Local(pipe), OnAxis(c.axis, 1.0f)) << "still before the first stack event";

    StackEvents::OnGetIceCream.In(world).Raise();
    EXPECT_EQ(pipe.m_targetHeightPos, OnAxis(c.axis, 1.0f + c.up));
    for (int scoop = 0; scoop < 3; ++scoop) {
      if (scoop > 0) StackEvents::OnGetIceCream.In(world).Raise();
      Seconds(3);
    }
    EXPECT_LE(glm::distance(Local(pipe), pipe.m_targetHeightPos), 0.1f);

    const float settled = Local(pipe)[c.axis];
    StackEvents::OnLooseIceCream.In(world).Raise(1);
    EXPECT_NEAR(pipe.m_targetHeightPos[c.axis], settled - c.down, 1e-5f);
    Seconds(3);
    EXPECT_LE(glm::distance(Local(pipe), pipe.m_targetHeightPos), 0.1f);

    // Three steps up were counted short of three full steps; losing all three from here
    // would take the pipe under its rest.
    ASSERT_LT(Local(pipe)[c.axis] - 2 * c.down, 1.0f);
    StackEvents::OnLooseIceCream.In(world).Raise(2);
    EXPECT_EQ(pipe.m_targetHeightPos, OnAxis(c.axis, 1.0f));
    for (int crash = 0; crash < 5; ++crash) StackEvents::OnLooseIceCream.In(world).Raise(4);
    EXPECT_EQ(pipe.m_targetHeightPos, OnAxis(c.axis, 1.0f));
  }
}

// The target keeps only the axis value, so a pipe resting off the axis swings onto it.
TEST_F(StationPipeTest, OtherComponentsAreDrawnToZero) {
  for (const PipeCase& c : Cases()) {
    SCOPED_TRACE(c.station);
    Vec3 rest(0.4f, 0.3f, 0.3f);
    rest[c.axis] = 1.0f;
    PipeState& pipe = Station(c, rest);
    StackEvents::OnGetIceCream.In(world).Raise();
    Seconds(3);
    EXPECT_LE(glm::distance(Local(pipe), OnAxis(c.axis, 1.0f + c.up)), 0.1f);
  }
}

// A second scoop while the pipe is still on its way is counted from where the pipe is.
TEST_F(StationPipeTest, TargetIsTakenFromThePipeNotTheOldTarget) {
  const PipeCase c = Cases().front();
  PipeState& pipe = Station(c, Vec3(0, 1, 0));
  StackEvents::OnGetIceCream.In(world).Raise();
  Frames(3);
  const float between = Local(pipe).y;
  ASSERT_GT(between, 1.0f);
  StackEvents::OnGetIceCream.In(world).Raise();
  EXPECT_NEAR(pipe.m_targetHeightPos.y, between + 0.5f, 1e-5f);
  EXPECT_LT(pipe.m_targetHeightPos.y, 2.0f);
}

// Each frame the pipe moves by the spherical interpolation at 5 × frame time, and stops
// within 0.1 of the target.
TEST_F(StationPipeTest, ApproachesBySphericalStepsAndStopsWithinATenth) {
  const PipeCase c = Cases().front();
  PipeState& pipe = Station(c, Vec3(0, 1, 0));
  StackEvents::OnGetIceCream.In(world).Raise();
  Frames(1);
  EXPECT_NEAR(Local(pipe).y, 1.0f + 0.5f * 5.0f * kStep, 1e-5f);
  Seconds(5);
  const Vec3 settled = Local(pipe);
  EXPECT_GT(glm::distance(settled, Vec3(0, 1.5f, 0)), 0.09f) << "it stops as soon as it is within 0.1";
  Frames(10);
  EXPECT_EQ(Local(pipe), settled);
}

TEST_F(StationPipeTest, DisabledStationMissesStackEvents) {
  GameObject& obj = world.CreateObject("Gate");
  Gate& gate = obj.AddComponent<Gate>();
  GameObject& pipeObj = world.CreateObject("Pipe", &obj.transform());
  pipeObj.transform().SetLocalPosition(Vec3(0, 1, 0));
  gate.pipe().m_pipe = pipeObj.Self();
  EXPECT_EQ(StackEvents::OnGetIceCream.In(world).Count(), 1u);

  gate.SetEnabled(false);
  EXPECT_EQ(StackEvents::OnGetIceCream.In(world).Count(), 0u);
  EXPECT_EQ(StackEvents::OnLooseIceCream.In(world).Count(), 0u);
  StackEvents::OnGetIceCream.In(world).Raise();
  gate.SetEnabled(true);
  Seconds(1);
  EXPECT_FALSE(gate.pipe().m_canIncreaseHeight);
  EXPECT_EQ(pipeObj.transform().localPosition(), Vec3(0, 1, 0));

  world.Destroy(&obj);
  Frames(1);
  EXPECT_EQ(StackEvents::OnGetIceCream.In(world).Count(), 0u);
}

}  // namespace
}  // namespace sundae::test
