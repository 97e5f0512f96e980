// Balls against boxes (Bullet's exact sphere-against-box test): resting on turned boxes,
// getting out of a box they start inside, and the same contact seen with the box moving.
#include <cmath>

#include "PhysicsFixture.h"

namespace sundae::test {
namespace {

class PhysicsSphereBoxTest : public PhysicsTest {
 protected:
  GameObject& Ball(const std::string& name, const Vec3& at, float radius) {
    GameObject& ball = Object(name, at);
    ball.AddComponent<SphereCollider>().SetRadius(radius);
    AddBody(ball).SetAngularDrag(5);  // so it does not roll away
    return ball;
  }
};

// A ball dropped on a box rests on the box's upper face, however the box is turned.
TEST_F(PhysicsSphereBoxTest, ABallRestsOnTheUpperFaceOfATurnedBox) {
  struct Case {
    const char* name;
    Vec3 size;
    Vec3 euler;
    float top;  // height of the upper face above the box's centre
  };
  const Case cases[] = {
      {"flat", Vec3(2, 0.4f, 2), Vec3(0, 0, 0), 0.2f},
      {"turned", Vec3(2, 0.4f, 2), Vec3(0, 45, 0), 0.2f},
      {"on its side", Vec3(0.6f, 2, 2), Vec3(0, 0, 90), 0.3f},
  };
  std::vector<std::pair<const Case*, GameObject*>> balls;
  float x = -6;
  for (const Case& c : cases) {
    GameObject& box = Object(std::string("box ") + c.name, Vec3(x, 1, 0));
    box.transform().SetEulerAngles(c.euler);
    AddBox(box, c.size);
    balls.push_back({&c, &Ball(std::string("ball ") + c.name, Vec3(x + 0.1f, 2.5f, 0.1f), 0.15f)});
    x += 6;
  }
  Seconds(3);
  for (auto& [c, ball] : balls) {
    SCOPED_TRACE(c->name);
    EXPECT_NEAR(ball->transform().position().y, 1 + c->top + 0.15f, 0.01f);
  }
}

// A ball that starts with its centre inside a box, near the upper face, leaves through that
// face and rests on it.
TEST_F(PhysicsSphereBoxTest, ABallStartedInsideABoxLeavesThroughTheNearestFace) {
  GameObject& box = Object("box", Vec3(0, 0, 0));
  AddBox(box, Vec3(2, 1, 2));
  GameObject& ball = Ball("ball", Vec3(0.2f, 0.4f, -0.1f), 0.2f);
  Seconds(2);
  EXPECT_NEAR(ball.transform().position().y, 0.5f + 0.2f, 0.01f);
}

// The contact of a box falling onto a resting ball is the same contact seen from the box's
// side: both sides hear it, at the ball's top, with the normal pointing at the box.
TEST_F(PhysicsSphereBoxTest, ABoxLandingOnABallMeetsItAtTheBallsTop) {
  GameObject& ball = Object("ball", Vec3(0, 0, 0));
  ball.AddComponent<SphereCollider>().SetRadius(1);
  Listen(ball);
  GameObject& box = Object("box", Vec3(0, 2, 0));
  AddBox(box, Vec3(0.4f, 0.4f, 0.4f));
  AddBody(box);
  ContactLog& heard = Listen(box);
  Seconds(0.6f);
  EXPECT_EQ(Count("box hit ball"), 1);
  EXPECT_EQ(Count("ball hit box"), 1);
  EXPECT_NEAR(heard.lastCollision.point.y, 1, 0.05f);
  EXPECT_NEAR(heard.lastCollision.normal.y, 1, 1e-3f);
}

}  // namespace
}  // namespace sundae::test
