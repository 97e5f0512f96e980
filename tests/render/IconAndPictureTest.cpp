// Item icons drawn from templates and shown by sprites that are the "icon of" an asset;
// screenshots written as PNG files; textures read from PNG files; and the ad provider's
// adverts over the game.
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <filesystem>
#include <fstream>

#include "GlFixture.h"
#include "platform/Log.h"
#include "platform/content/AssetStore.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/Template.h"
#include "platform/services/LocalAdProvider.h"
#include "platform/services/OutsideServices.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiRect.h"
#include "render/AdLayout.h"
#include "render/IconBaker.h"
#include "render/TextureCache.h"

namespace sundae::test {
namespace {

// Each test fills the fixture's own world with assets, a canvas or an advert, has the renderer
// draw it, and checks single pixels or whole pictures read back from the window. SetUp puts one
// mesh and one material into the store, so a template written in a test can name them. The texture
// test skips the drawing and asks a TextureCache directly.
class IconAndPictureTest : public GlTest {
 protected:
  // Parses the template into the world's store under `path`. Faults in the JSON are added as
  // non-fatal failures, so the caller still gets the pointer and checks it before use.
  const Template* TemplateOf(const std::string& path, const std::string& json) {
    ContentReport report;
    AssetStore& store = world->Service<AssetStore>();
    const Template* t = ContentLoader::AddTemplate(store, path, json, report);
    for (auto& f : report.faults()) ADD_FAILURE() << f.ToString();
    return t;
  }
  void SetUp() override {
    GlTest::SetUp();
    ContentReport report;
    // Mint is black with an emission of #00FF80, so its look comes from the emission and not from
    // a light, of which these tests create none. That is why the ball is expected as 0, 255, 128.
    ContentLoader::AddAssets(world->Service<AssetStore>(), R"({"assets": [
      {"name": "Ball", "kind": "Mesh", "settings": {"parts": [{"shape": 1, "size": [0.5, 0.5, 0.5]}]}},
      {"name": "Mint", "kind": "Material", "settings": {"color": "#000000", "emission": "#00FF80"}}]})",
                             report);
    for (auto& f : report.faults()) ADD_FAILURE() << f.ToString();
  }
  // A screen canvas with one image of `sprite` in the middle, 400 units square.
  void ShowSprite(const Sprite& sprite) {
    GameObject& c = world->CreateObject("Canvas");
    c.AddComponent<Canvas>();
    GameObject& obj = world->CreateObject("Icon", &c.transform());
    obj.AddComponent<UiRect>().SetSizeDelta(Vec2(400, 400));
    obj.AddComponent<Image>().SetSprite(&sprite);
  }
};

TEST_F(IconAndPictureTest, AnIconIsTheTemplatesLookOnAClearBackground) {
  // A piece template whose root wakes nothing: only its child draws.
  const Template* piece = TemplateOf("Pieces/Mint", R"({"name": "Mint", "children": [
      {"name": "Look", "position": [3, 0, 0], "components": [
        {"type": "MeshRenderer", "settings": {"mesh": "Ball", "materials": ["Mint"]}}]}]})");
  const Template* empty = TemplateOf("Pieces/Nothing", R"({"name": "Nothing"})");
  ASSERT_TRUE(piece && empty);
  render::IconBaker& icons = renderer->icons();
  EXPECT_TRUE(icons.Bake("MintRecord", *piece));
  // A template that draws nothing is refused, and the refusal leaves no texture behind: Find gives
  // 0 for it below.
  EXPECT_FALSE(icons.Bake("NothingRecord", *empty));
  EXPECT_NE(icons.Find("MintRecord"), 0u);
  EXPECT_EQ(icons.Find("NothingRecord"), 0u);
  // Unknown assets have no icon, and the resolver is asked only once for each.
  int asked = 0;
  // The resolver finds nothing on purpose. Two lookups with one call counted show that a failed
  // answer is remembered too, not asked for anew at each draw.
  icons.SetResolver([&](const std::string&) {
    ++asked;
    return nullptr;
  });
  EXPECT_EQ(icons.Lookup("Unknown"), 0u);
  EXPECT_EQ(icons.Lookup("Unknown"), 0u);
  EXPECT_EQ(asked, 1);

  Sprite sprite;
  sprite.SetIconOf("MintRecord");
  ShowSprite(sprite);
  Draw();
  // The ball fills the middle of the icon (moved to the centre whatever its offset), and the
  // icon's corners let the background through.
  EXPECT_TRUE(Near(Center(), {0, 255, 128}, 10)) << Center();
  // 135, 240 is the middle of the 270 x 480 picture. The point 48 pixels left of it and 48 above
  // lies outside the round ball, so the background colour 26, 26, 31 has to come through there.
  EXPECT_TRUE(Near(At(135 - 48, 240 + 48), {26, 26, 31}, 10)) << At(135 - 48, 240 + 48);
}

TEST_F(IconAndPictureTest, ASpriteOfAnAssetWithoutAnIconShowsNothing) {
  Sprite sprite;
  sprite.SetIconOf("NoSuchRecord");
  ShowSprite(sprite);
  Draw();
  EXPECT_TRUE(Near(Center(), {26, 26, 31})) << Center();
}

TEST_F(IconAndPictureTest, AScreenshotIsThePictureAsPng) {
  Sprite disc;
  disc.SetShape(SpriteShape::Ellipse);
  disc.SetColor({1, 0.5f, 0, 1});
  ShowSprite(disc);
  Draw();
  // The process id in the name keeps test programs running at the same time from writing over each
  // other's file.
  const std::string file =
      (std::filesystem::temp_directory_path() / ("sundae-shot-" + std::to_string(::getpid()) + ".png")).string();
  std::string error;
  ASSERT_TRUE(render::SaveScreenshot(file, viewport, error)) << error;
  int w = 0, h = 0, n = 0;
  // The 4 asks for rgba whatever the file holds, which gives the layout of `pixels`. The
  // comparison below can then go byte by byte over width x height x 4 bytes.
  unsigned char* png = stbi_load(file.c_str(), &w, &h, &n, 4);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(w, viewport.width);
  EXPECT_EQ(h, viewport.height);
  EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), png)) << "the file holds what was drawn, top row first";
  stbi_image_free(png);
  std::filesystem::remove(file);
  EXPECT_FALSE(render::SaveScreenshot("/no/such/folder/shot.png", viewport, error));
  EXPECT_NE(error.find("/no/such/folder/shot.png"), std::string::npos) << error;
}

TEST_F(IconAndPictureTest, ATextureIsReadFromAPngFileAndAnyOtherFileIsNamedInTheLog) {
  namespace fs = std::filesystem;
  const fs::path content = fs::temp_directory_path() / ("sundae-textures-" + std::to_string(::getpid()));
  fs::create_directories(content);
  const unsigned char rgba[2 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  ASSERT_TRUE(stbi_write_png((content / "tile.png").c_str(), 2, 2, 4, rgba, 2 * 4));
  // The stream is a temporary, so the file is flushed and closed by the end of the statement,
  // before the cache reads it.
  const auto write = [&](const char* name, const std::string& bytes) {
    std::ofstream(content / name, std::ios::binary) << bytes;
  };
  // The length is given because the bytes contain zeros: without it the string would end at the
  // first one, after four bytes instead of 11.
  write("photo.jpg", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11));
  // The whole 8-byte PNG signature and two bytes more: enough to be taken for a PNG, too little to
  // decode, so it fails later than the JPEG does.
  write("cut.png", std::string("\x89PNG\r\n\x1a\n\x00\x00", 10));
  const struct {
    const char* name;
    bool read;
    const char* logged;
  } cases[] = {
      {"tile.png", true, nullptr},
      {"photo.jpg", false, "photo.jpg: not a PNG file"},
      {"cut.png", false, "cut.png: "},  // the reader's own reason follows
  };
  render::TextureCache textures(content.string());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied for each case, so that the single line expected below can only come from this file.
    Log::Clear();
    const render::TextureCache::Entry& e = textures.Get(c.name);
    EXPECT_EQ(e.texture != 0, c.read);
    if (c.read) {
      EXPECT_EQ(e.width, 2);
    }
    if (c.logged) {
      ASSERT_EQ(Log::Lines().size(), 1u);
      EXPECT_NE(Log::Lines()[0].find(c.logged), std::string::npos) << Log::Lines()[0];
    } else {
      EXPECT_TRUE(Log::Lines().empty());
    }
  }
  fs::remove_all(content);
}

TEST_F(IconAndPictureTest, TheAdProvidersBannerAndFullScreenAdvertShowOverTheGame) {
  LocalAdProvider* ads = world->Service<OutsideServices>().localAds();
  ASSERT_NE(ads, nullptr);
  ads->SetAutoClose(false);
  ads->CreateBanner("banner", AdMediationService::BannerPosition::BottomCenter);
  ads->ShowBanner("banner");
  Draw();
  // The same corner point is read three times in this test: first on the banner, then under the
  // advert, then under the paused advert.
  EXPECT_TRUE(Near(At(3, 3), {31, 31, 41}, 10)) << "banner strip: " << At(3, 3);
  EXPECT_TRUE(Near(Center(), {26, 26, 31}));
  ASSERT_TRUE(ShowAdvert(*world, *ads, true));
  Draw();
  EXPECT_TRUE(Near(At(3, 3), {26, 51, 89}, 10)) << "the advert covers everything: " << At(3, 3);
  // Paused, the advert stays as it is (no pause panel over it); its hint line says so.
  const std::vector<unsigned char> running = pixels;
  renderer->SetMessage("Paused", "Press Escape or tap to continue");
  Draw();
  EXPECT_TRUE(Near(At(3, 3), {26, 51, 89}, 10)) << "nothing dims the advert: " << At(3, 3);
  int changed = 0, changedInHint = 0;
  const Vec4 hint = render::LayoutAds(viewport, false).hint;
  for (int y = 0; y < viewport.height; ++y)
    for (int x = 0; x < viewport.width; ++x) {
      // y counts from the bottom, as the hint box does, while the rows of `pixels` run from the
      // top: in a picture 480 high, y = 0 reads row 479.
      const size_t i = (static_cast<size_t>(viewport.height - 1 - y) * viewport.width + x) * 4;
      // Only red and green are compared, and their differences are summed: 20 and 9 make 29 and
      // count as unchanged, 20 and 10 make 30 and count as a change.
      if (std::abs(pixels[i] - running[i]) + std::abs(pixels[i + 1] - running[i + 1]) < 30) continue;
      ++changed;
      changedInHint += render::BoxContains(hint, Vec2(x, y));
    }
  // Without this check the next one would also pass when nothing changed at all, as 0 equals 0.
  EXPECT_GT(changedInHint, 0) << "the hint line tells of the pause";
  EXPECT_EQ(changed, changedInHint) << "only the hint line changes (the title stays \"Rewarded video\")";
  renderer->SetMessage("", "");
}

}  // namespace
}  // namespace sundae::test
