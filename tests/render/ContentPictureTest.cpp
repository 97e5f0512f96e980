// Pictures of the real content as a player sees them: the customers' faces (the sad mouth
// curves down at its corners, the others do not) and the item icons (every item's icon differs
// from every other's, and sauces and powders are told apart by their colour).
#include <algorithm>
#include <map>

#include "GlFixture.h"
#include "data/IData.h"
#include "data/PowderData.h"
#include "data/SauceData.h"
#include "platform/content/AssetStore.h"
#include "platform/content/ContentLoader.h"
#include "platform/render/Light.h"
#include "platform/ui/Sprite.h"
#include "render/Gl.h"
#include "render/IconBaker.h"
#include "window/WindowIcons.h"

namespace sundae::test {
namespace {

class ContentPictureTest : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    const ContentReport report = ContentLoader::Load(*world, std::string(SUNDAE_SOURCE_DIR) + "/content");
    for (const auto& f : report.faults()) ADD_FAILURE() << f.ToString();
  }
  AssetStore& store() { return world->Service<AssetStore>(); }
};

// Where the mouth bends: its middle's height minus its corners' height, in pixels (positive:
// the corners are lower, a frown), from the red pixels of a face seen from the front.
float MouthBend(const std::vector<unsigned char>& px, int w, int h) {
  std::map<int, std::pair<double, int>> columns;  // x: sum of y, count
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = &px[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
      if (p[0] > p[1] + 20 && p[0] > p[2] + 8) {
        columns[x].first += y;
        columns[x].second += 1;
      }
    }
  if (columns.size() < 6) return 0;
  const int x0 = columns.begin()->first, x1 = columns.rbegin()->first;
  double middle = 0, ends = 0;
  int nm = 0, ne = 0;
  for (auto& [x, c] : columns) {
    const float at = static_cast<float>(x - x0) / static_cast<float>(x1 - x0);
    const double mean = c.first / c.second;
    if (at > 0.4f && at < 0.6f) middle += mean, ++nm;
    if (at < 0.15f || at > 0.85f) ends += mean, ++ne;
  }
  return nm && ne ? static_cast<float>(middle / nm - ends / ne) : 0;
}

TEST_F(ContentPictureTest, TheSadMouthCurvesDownAndNoOtherDoes) {
  // The face as the order camera sees a customer: from the front, lit by the level's sun.
  Camera& camera = CameraAt(*world, Vec3(0, -0.03f, -1), Vec3(0), 40);
  camera.SetBackgroundColor({0.9f, 0.9f, 0.9f, 1});
  GameObject& sun = world->CreateObject("Sun");
  sun.transform().SetEulerAngles(Vec3(50, -30, 0));
  sun.AddComponent<Light>();
  const std::vector<const Material*> materials = {store().Find<Material>("CustomerEyes"),
                                                  store().Find<Material>("CustomerMouth")};
  struct Face {
    const char* mesh;
    bool sad;
  };
  for (const Face& f : {Face{"CustomerFaceNeutral", false}, Face{"CustomerFaceHappy", false},
                        Face{"CustomerFaceDelighted", false}, Face{"CustomerFaceSad", true}}) {
    SCOPED_TRACE(f.mesh);
    const Mesh* mesh = store().Find<Mesh>(f.mesh);
    ASSERT_NE(mesh, nullptr);
    GameObject& face = Drawn(*world, "Face", *mesh, materials, Vec3(0));
    face.transform().SetEulerAngles(Vec3(0, 180, 0));
    Draw();
    world->Destroy(&face);
    world->Step(0);
    const float bend = MouthBend(pixels, viewport.width, viewport.height);
    if (f.sad)
      EXPECT_GT(bend, 2.0f) << "the corners of a sad mouth turn down";
    else
      EXPECT_LE(bend, 0.5f) << "only the sad mouth turns down";
  }
}

// An icon's picture, brought down to 32 x 32 (rgba, 0..1).
std::vector<Vec4> Small(unsigned texture, int size) {
  std::vector<unsigned char> px(static_cast<size_t>(size) * size * 4);
  glBindTexture(GL_TEXTURE_2D, texture);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  constexpr int kSmall = 32;
  const int step = size / kSmall;
  std::vector<Vec4> out(static_cast<size_t>(kSmall) * kSmall, Vec4(0));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const unsigned char* p = &px[(static_cast<size_t>(y) * size + x) * 4];
      out[(y / step) * kSmall + x / step] += Vec4(p[0], p[1], p[2], p[3]) / (255.0f * step * step);
    }
  return out;
}

TEST_F(ContentPictureTest, EveryItemHasItsOwnIconAndSaucesAndPowdersDifferInColour) {
  BakeCatalogIcons(*world, renderer->icons());
  struct Icon {
    const IData* record;
    std::vector<Vec4> picture;
    Vec3 colour{0};  // mean colour of what the icon shows
  };
  std::vector<Icon> icons;
  for (const std::string& label : store().Labels())
    for (const Asset* asset : store().WithLabel(label)) {
      const auto* record = dynamic_cast<const IData*>(asset);
      if (!record || std::any_of(icons.begin(), icons.end(), [&](const Icon& i) { return i.record == record; }))
        continue;
      ASSERT_NE(record->Icon(), nullptr) << record->assetName() << " has no icon";
      const unsigned texture = renderer->icons().Lookup(record->Icon()->iconOf());
      ASSERT_NE(texture, 0u) << record->assetName() << ": its icon shows nothing";
      Icon icon{record, Small(texture, renderer->icons().pixelSize())};
      float shown = 0;
      for (const Vec4& p : icon.picture) {
        icon.colour += Vec3(p);
        shown += p.a;
      }
      icon.colour /= std::max(shown, 1e-3f);
      icons.push_back(std::move(icon));
    }
  ASSERT_GT(icons.size(), 20u);
  for (size_t i = 0; i < icons.size(); ++i)
    for (size_t j = i + 1; j < icons.size(); ++j) {
      float difference = 0;
      for (size_t k = 0; k < icons[i].picture.size(); ++k)
        difference += glm::length(icons[i].picture[k] - icons[j].picture[k]);
      difference /= static_cast<float>(icons[i].picture.size());
      EXPECT_GT(difference, 0.02f) << icons[i].record->assetName() << " and " << icons[j].record->assetName()
                                   << " have the same icon";
      const bool sameKind =
          (dynamic_cast<const SauceData*>(icons[i].record) && dynamic_cast<const SauceData*>(icons[j].record)) ||
          (dynamic_cast<const PowderData*>(icons[i].record) && dynamic_cast<const PowderData*>(icons[j].record));
      if (sameKind) {
        EXPECT_GT(glm::length(icons[i].colour - icons[j].colour), 0.08f)
            << icons[i].record->assetName() << " and " << icons[j].record->assetName() << " look alike in colour";
      }
    }
}

}  // namespace
}  // namespace sundae::test
