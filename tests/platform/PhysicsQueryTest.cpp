// Ray and segment queries against colliders.
#include "PhysicsFixture.h"

namespace sundae::test {
namespace {

class PhysicsQueryTest : public PhysicsTest {};

TEST_F(PhysicsQueryTest, RayFindsTheNearestColliderOnItsLayers) {
  GameObject& near = Object("near", Vec3(0, 0, 3), 6);
  AddBox(near, Vec3(1));
  GameObject& far = Object("far", Vec3(0, 0, 6), 8);
  AddBox(far, Vec3(1));
  GameObject& zone = Object("zone", Vec3(0, 0, 1.5f));
  AddBox(zone, Vec3(1), true);

  // The direction has length 2, yet the distance is expected in world units: near's box is 1 wide
  // around z = 3, so its front face is at 2.5. The zone is closer, with its face at z = 1, but
  // counts only when the last argument asks for it, as in the third cast.
  auto hit = physics().Raycast(Vec3(0), Vec3(0, 0, 2), 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject.Get(), &near);
  EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
  EXPECT_NEAR(hit->point.z, 2.5f, 1e-3f);
  EXPECT_NEAR(hit->normal.z, -1, 1e-3f);

  // The mask holds only bit 8, far's layer, so the ray passes through near on layer 6.
  hit = physics().Raycast(Vec3(0), Vec3(0, 0, 1), 100, 1u << 8);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject.Get(), &far);
  hit = physics().Raycast(Vec3(0), Vec3(0, 0, 1), 100, PhysicsWorld::kAllLayers, true);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject.Get(), &zone);
  EXPECT_FALSE(physics().Raycast(Vec3(0), Vec3(0, 0, 1), 2.0f));   // too short
  EXPECT_FALSE(physics().Raycast(Vec3(0), Vec3(0), 10));           // no direction
  EXPECT_FALSE(physics().Linecast(Vec3(0, 5, 0), Vec3(0, 5, 9)));  // passes above

  world.Destroy(&near);  // absent at once, though swept only at the end of the frame
  hit = physics().Raycast(Vec3(0), Vec3(0, 0, 1), 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject.Get(), &far);
}

TEST_F(PhysicsQueryTest, RaySeesColliderJoinedThisFrameAndTheChildOfACompound) {
  GameObject& body = Object("body", Vec3(0, 0, 5));
  AddBox(body, Vec3(1));
  auto& side = AddBox(body, Vec3(1));
  // The shift puts this box at x = 3 while the body stays at z = 5, so its face is at z = 4.5. No
  // step runs before the query.
  side.SetCenter(Vec3(3, 0, 0));
  AddBody(body, true);
  auto hit = physics().Linecast(Vec3(3, 0, 0), Vec3(3, 0, 10));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider.Get(), &side);
  EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
}

}  // namespace
}  // namespace sundae::test
