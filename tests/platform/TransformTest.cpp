// World values derived through the parent chain, and that they follow every change of the
// object or an ancestor even after they have been read (they are cached between changes).
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/GameObject.h"
#include "tests/platform/VecExpect.h"
#include "tests/platform/WorldFixture.h"

namespace sundae {
namespace {

using test::ExpectNear;
using test::WorldTest;

class TransformTest : public WorldTest {
 protected:
  GameObject& root = world.CreateObject("Root");
  GameObject& middle = world.CreateObject("Middle", &root.transform());
  GameObject& leaf = world.CreateObject("Leaf", &middle.transform());
};

TEST_F(TransformTest, WorldValuesComposeThroughTheChain) {
  root.transform().SetLocalPosition({1, 0, 0});
  root.transform().SetLocalEulerAngles({0, 90, 0});
  middle.transform().SetLocalScale({2, 2, 2});
  middle.transform().SetLocalPosition({0, 0, 1});
  leaf.transform().SetLocalPosition({0, 0, 1});
  // Root turns +z onto +x; the middle sits one unit along it and doubles what is below.
  ExpectNear(middle.transform().position(), {2, 0, 0});
  ExpectNear(leaf.transform().position(), {4, 0, 0});
  ExpectNear(leaf.transform().lossyScale(), {2, 2, 2});
  ExpectNear(leaf.transform().forward(), {1, 0, 0});
  ExpectNear(leaf.transform().InverseTransformPoint({4, 0, 0}), {0, 0, 0});
}

// Each change is made after the leaf's world values were read, so a stale cache would show.
TEST_F(TransformTest, ReadValuesFollowEveryLaterChange) {
  Transform& l = leaf.transform();
  struct Case {
    const char* what;
    std::function<void()> change;
    Vec3 position, scale, forward;
  };
  const std::vector<Case> cases = {
      {"root moves",
       [&] {
         root.transform().SetLocalPosition({0, 5, 0});
       },
       {0, 5, 0},
       {1, 1, 1},
       {0, 0, 1}},
      {"middle turns",
       [&] {
         middle.transform().SetLocalEulerAngles({0, 180, 0});
       },
       {0, 5, 0},
       {1, 1, 1},
       {0, 0, -1}},
      {"root scales",
       [&] {
         root.transform().SetLocalScale({3, 3, 3});
       },
       {0, 5, 0},
       {3, 3, 3},
       {0, 0, -1}},
      {"leaf set in world",
       [&] {
         l.SetPosition({1, 2, 3});
       },
       {1, 2, 3},
       {3, 3, 3},
       {0, 0, -1}},
      {"root moves again",
       [&] {
         root.transform().Translate({0, 1, 0});
       },
       {1, 3, 3},
       {3, 3, 3},
       {0, 0, -1}},
      {"middle rotated in world",
       [&] { middle.transform().SetRotation(Quat(1, 0, 0, 0)); },
       {-1, 3, -3},
       {3, 3, 3},
       {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    (void)l.position();  // fill the caches before the change
    (void)middle.transform().worldToLocal();
    c.change();
    ExpectNear(l.position(), c.position);
    ExpectNear(l.lossyScale(), c.scale);
    ExpectNear(l.forward(), c.forward);
    // Back through the parent's inverse, which was asked for before the change too.
    ExpectNear(middle.transform().InverseTransformPoint(l.position()), l.localPosition(), 1e-4f);
  }
}

TEST_F(TransformTest, ReparentingKeepsOrMovesTheWorldPoseAndChildrenFollowTheNewParent) {
  GameObject& other = world.CreateObject("Other");
  other.transform().SetLocalPosition({10, 0, 0});
  other.transform().SetLocalScale({2, 2, 2});
  middle.transform().SetLocalPosition({0, 1, 0});
  leaf.transform().SetLocalPosition({0, 1, 0});
  ExpectNear(leaf.transform().position(), {0, 2, 0});

  middle.transform().SetParent(&other.transform(), true);  // world pose stays
  ExpectNear(middle.transform().position(), {0, 1, 0});
  ExpectNear(leaf.transform().position(), {0, 2, 0});
  ExpectNear(leaf.transform().lossyScale(), {1, 1, 1});
  other.transform().SetLocalPosition({20, 0, 0});
  ExpectNear(leaf.transform().position(), {10, 2, 0});

  leaf.transform().SetParent(&root.transform(), false);  // local values stay
  ExpectNear(leaf.transform().position(), {0, 1, 0});
  leaf.transform().SetParent(nullptr, false);
  root.transform().SetLocalPosition({0, 0, 7});
  ExpectNear(leaf.transform().position(), {0, 1, 0});
}

}  // namespace
}  // namespace sundae
