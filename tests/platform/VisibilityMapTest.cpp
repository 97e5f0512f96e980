// The quick look of the visibility map against the exact one. The quick look tests only the
// cells a part's outline reaches and steps the rays of a part's cells from one worked out
// exactly; the exact look works every ray out on its own and tests it against every part.
// On scenes of every shape, turned, stretched, partly beyond the screen's edges, reaching
// behind the camera or wholly behind it, the two tell the same figures of every drawn object
// and every tree but where a ray grazes an edge (a cell or two, by the rounding of the rays).
// Through a perspective camera, a rolled one, an orthographic one and a projection whose rays
// do not step evenly (each ray worked out on its own then). A look without the covers tells
// the same of what shows of each shown tree as the look with them, and one without the trees
// wholly beyond the screen's edges the same shares of everything.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SeeThrough.h"
#include "platform/render/VisibilityMap.h"
#include "tests/platform/WorldFixture.h"

namespace sundae::test {
namespace {

// A small fixed random stream, the same on every machine.
class Draws {
 public:
  explicit Draws(uint32_t seed) : state_(seed) {}
  float Between(float lo, float hi) {
    state_ = state_ * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(state_ >> 8) / 16777216.0f;
  }
  int Below(int n) { return static_cast<int>(Between(0, static_cast<float>(n) - 0.001f)); }
  // x, then y, then z (in this order on every compiler).
  Vec3 Point(const Vec3& lo, const Vec3& hi) {
    const float x = Between(lo.x, hi.x);
    const float y = Between(lo.y, hi.y);
    return {x, y, Between(lo.z, hi.z)};
  }

 private:
  uint32_t state_;
};

struct View {
  const char* what;
  Mat4 view, projection;
};

std::vector<View> Views() {
  const float aspect = 540.0f / 960.0f;
  const Mat4 perspective = glm::perspectiveLH_NO(glm::radians(60.0f), aspect, 0.3f, 200.0f);
  const Mat4 ahead = glm::lookAtLH(Vec3(0, 3, -10), Vec3(0, 0, 10), Vec3(0, 1, 0));
  // The screen's x tips w a little: the rays no longer step evenly from cell to cell.
  Mat4 tipped(1.0f);
  tipped[0][3] = 0.001f;
  return {{"perspective", ahead, perspective},
          {"rolled", glm::lookAtLH(Vec3(2, 5, -12), Vec3(-1, 0, 8), Vec3(0.3f, 1, 0)), perspective},
          {"orthographic", ahead, glm::orthoLH_NO(-8 * aspect, 8 * aspect, -8.0f, 8.0f, 0.3f, 200.0f)},
          {"uneven rays", ahead, tipped * perspective}};
}

class VisibilityMapTest : public WorldTest, public ::testing::WithParamInterface<View> {
 protected:
  // A scene of `trees` marked trees of one to three drawn objects of one to three parts each,
  // and a few covers; a long plank under the camera, from behind it to far ahead.
  void Build(uint32_t seed, int trees) {
    Draws draw(seed);
    for (int t = 0; t < trees; ++t) {
      const bool cover = t % 6 == 5;
      GameObject& root = Object("Tree" + std::to_string(t), nullptr);
      root.AddComponent<SeeThrough>().cover = cover;
      root.transform().SetPosition(draw.Point(Vec3(-9, -1, -14), Vec3(9, 5, 45)));
      const int drawn = 1 + draw.Below(3);
      for (int d = 0; d < drawn; ++d) {
        GameObject& obj = Object("Drawn" + std::to_string(d), &root);
        obj.transform().SetLocalPosition(draw.Point(Vec3(-1), Vec3(1)));
        obj.transform().SetLocalRotation(Quat(draw.Point(Vec3(-3), Vec3(3))));
        obj.transform().SetLocalScale(draw.Point(Vec3(0.5f), Vec3(2)));
        auto& mesh = *meshes_.emplace_back(std::make_unique<Mesh>());
        const int parts = 1 + draw.Below(3);
        for (int p = 0; p < parts; ++p) {
          MeshPart part;
          part.shape = static_cast<MeshShape>(draw.Below(7));
          part.size = draw.Point(Vec3(0.2f), Vec3(2.5f));
          part.offset = draw.Point(Vec3(-0.5f), Vec3(0.5f));
          part.rotation = Quat(draw.Point(Vec3(-3), Vec3(3)));
          mesh.parts.push_back(part);
        }
        obj.AddComponent<MeshRenderer>().SetMesh(&mesh);
        drawn_.push_back(&obj);
      }
      roots_.push_back(&root);
    }
    GameObject& plank = Object("Plank", nullptr);
    plank.AddComponent<SeeThrough>();
    auto& board = *meshes_.emplace_back(std::make_unique<Mesh>());
    board.parts.push_back({MeshShape::Box, Vec3(3, 0.2f, 40), Vec3(0, 0, 0), Quat(1, 0, 0, 0), 0});
    plank.AddComponent<MeshRenderer>().SetMesh(&board);
    plank.transform().SetPosition(Vec3(0.5f, 0, 5));
    roots_.push_back(&plank);
  }
  GameObject& Object(const std::string& name, GameObject* parent) {
    GameObject& obj = world.CreateObject(name);
    if (parent) obj.transform().SetParent(&parent->transform(), false);
    return obj;
  }
  void Look(VisibilityMap& map) {
    const View& v = GetParam();
    map.Begin(v.view, v.projection);
    map.AddWorld(world);
    map.Finish();
  }

  std::vector<std::unique_ptr<Mesh>> meshes_;
  std::vector<GameObject*> roots_, drawn_;
};

// Where a ray grazes an edge the rounding may tip a cell either way.
constexpr int kGrazed = 2;

void ExpectNear(const VisibilityMap::Seen& quick, const VisibilityMap::Seen& exact, const std::string& what) {
  EXPECT_NEAR(quick.projected, exact.projected, kGrazed) << what;
  EXPECT_NEAR(quick.inView, exact.inView, kGrazed) << what;
  EXPECT_NEAR(quick.clear, exact.clear, kGrazed) << what;
  EXPECT_NEAR(quick.covered, exact.covered, kGrazed) << what;
  EXPECT_NEAR(quick.throughCover, exact.throughCover, kGrazed) << what;
}

TEST_P(VisibilityMapTest, TheQuickLookTellsWhatTheExactOneTells) {
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    for (GameObject* root : roots_) world.Destroy(root);
    Frames(1);  // the last scene leaves
    roots_.clear();
    drawn_.clear();
    Build(seed, 30);
    VisibilityMap quick(54, 96), exact(54, 96, {.exact = true});
    Look(quick);
    Look(exact);
    int shown = 0, differing = 0;
    auto compare = [&](const GameObject& obj, const std::string& what) {
      const VisibilityMap::Seen q = quick.Of(obj), e = exact.Of(obj);
      ExpectNear(q, e, what);
      shown += e.clear + e.throughCover > 0;
      differing += !(q == e);
      EXPECT_NEAR(quick.ScreenShare(obj) * 54 * 96, exact.ScreenShare(obj) * 54 * 96, kGrazed) << what;
    };
    for (const GameObject* root : roots_) compare(*root, "seed " + std::to_string(seed) + ", " + root->name());
    for (const GameObject* obj : drawn_)
      compare(*obj, "seed " + std::to_string(seed) + ", " + obj->transform().parent()->gameObject()->name() + "/" +
                        obj->name());
    // The scenes are worth comparing: most things show, and grazed edges stay rare.
    EXPECT_GT(shown, 20) << "seed " << seed;
    EXPECT_LE(differing, shown / 4) << "seed " << seed;
    for (int row = 0; row < quick.rows(); row += 7)
      for (int column = 0; column < quick.columns(); column += 5)
        for (const GameObject* root : roots_)
          if (quick.ThroughCoverAt(column, row, *root) != exact.ThroughCoverAt(column, row, *root)) ++differing;
    EXPECT_LE(differing, shown / 4) << "seed " << seed << ", with the silhouettes";
  }
}

TEST_P(VisibilityMapTest, WithoutTheCoversWhatShowsOfEachShownTreeStaysTheSame) {
  Build(7, 30);
  // And a wide cover between the camera and the middle of the scene.
  GameObject& wall = Object("Wall", nullptr);
  wall.AddComponent<SeeThrough>().cover = true;
  auto& board = *meshes_.emplace_back(std::make_unique<Mesh>());
  board.parts.push_back({MeshShape::Box, Vec3(6, 3, 0.5f), Vec3(0, 0, 0), Quat(1, 0, 0, 0), 0});
  wall.AddComponent<MeshRenderer>().SetMesh(&board);
  wall.transform().SetPosition(Vec3(0, 1.5f, 2));
  VisibilityMap all(54, 96), shownOnly(54, 96, {.covers = false});
  Look(all);
  Look(shownOnly);
  int hidden = 0;
  for (const GameObject* obj : drawn_) {
    if (SeeThrough::RoleOf(*obj) != SeeThrough::Role::Shown) {
      EXPECT_EQ(shownOnly.Of(*obj), VisibilityMap::Seen{}) << "a cover has no figures";
      continue;
    }
    const VisibilityMap::Seen a = all.Of(*obj), s = shownOnly.Of(*obj);
    EXPECT_EQ(s.projected, a.projected) << obj->name();
    EXPECT_EQ(s.inView, a.inView) << obj->name();
    EXPECT_EQ(s.clear + s.throughCover, a.clear + a.throughCover) << obj->name();
    EXPECT_EQ(s.covered, 0) << obj->name();
    hidden += a.throughCover;
  }
  EXPECT_GT(hidden, 0) << "some of the scene shows only through a cover";
}

TEST_P(VisibilityMapTest, LeavingOutTheTreesBeyondTheEdgesChangesNoShare) {
  Build(11, 40);
  VisibilityMap all(54, 96), onScreen(54, 96, {.beyondEdges = false});
  Look(all);
  Look(onScreen);
  int beyond = 0;
  auto compare = [&](const GameObject& obj) {
    const VisibilityMap::Seen a = all.Of(obj), s = onScreen.Of(obj);
    EXPECT_EQ(s.InViewShare(), a.InViewShare()) << obj.name();
    EXPECT_EQ(s.UncoveredShare(), a.UncoveredShare()) << obj.name();
    EXPECT_EQ(s.ShownShare(), a.ShownShare()) << obj.name();
    EXPECT_EQ(onScreen.ScreenShare(obj), all.ScreenShare(obj)) << obj.name();
    if (a.inView > 0) {
      EXPECT_EQ(s, a) << obj.name() << " shows on the screen";
    } else if (a.projected > 0 && s.projected == 0) {
      ++beyond;
    }
  };
  for (const GameObject* root : roots_) compare(*root);
  for (const GameObject* obj : drawn_) compare(*obj);
  EXPECT_GT(beyond, 0) << "some of the scene lies wholly beyond the screen's edges";
}

INSTANTIATE_TEST_SUITE_P(Views, VisibilityMapTest, ::testing::ValuesIn(Views()),
                         [](const ::testing::TestParamInfo<View>& info) {
                           std::string name = info.param.what;
                           for (char& c : name)
                             if (c == ' ') c = '_';
                           return name;
                         });

}  // namespace
}  // namespace sundae::test
