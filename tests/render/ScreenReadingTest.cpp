// Every screen of the game, in its window with the real content, read as a new player reads it
// (ScreenReader): labels that show, inside their boxes and with enough contrast, no button
// under the advert banner or under another element, nothing outside the safe area; on the
// phone shapes no caption below 12 CSS pixels and no touch target below 44 (a 360- or 390-wide
// phone at a pixel ratio of 1.5). The shapes: the window's default 9:16 phone, a 3:4 window or
// tablet, the tall phones of 9:19.5 and 9:21, the tall phone with a notch's and a home bar's
// insets, and a landscape window (the game's portrait column between bars). Every button a
// screen offers is also pressed at its centre, by a touch, and must do what it says. Also where the order bubble and
// the served customer appear: the bubble by its customer and clear of the title, the customer and the stack in view
// when the end screens come up.
//
// With SUNDAE_SCREENS_DIR set, each screen is also written there as a PNG (the README's
// pictures come from here).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "ScreenReader.h"
#include "data/IData.h"
#include "flow/Customer.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/content/AssetStore.h"
#include "platform/services/LocalAdProvider.h"
#include "platform/services/OutsideServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PressButton.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiRect.h"
#include "render/AdLayout.h"
#include "render/Renderer.h"
#include "render/Screenshot.h"
#include "runner/Player.h"
#include "ui/UiController.h"
#include "window/WindowGame.h"

namespace sundae {
namespace {

namespace fs = std::filesystem;
using test::PixelBox;

struct Shape {
  const char* name;  // pictures of the default shape have no suffix, the others "-name"
  int width, height;
  float pixelRatio;   // device pixels per CSS pixel; 0: a desktop window, no size minimums
  Vec4 insetsCss{0};  // safe-area insets: left, bottom, right, top
};

const Shape kShapes[] = {
    {"", 540, 960, 1.5f},                            // 360 x 640
    {"720", 720, 960, 0},                            // 3:4
    {"tall", 585, 1266, 1.5f},                       // 390 x 844, 9:19.5
    {"tall21", 540, 1260, 1.5f},                     // 360 x 840, 9:21
    {"notch", 585, 1266, 1.5f, Vec4(0, 34, 0, 47)},  // with the insets of a notched phone
    {"landscape", 1266, 585, 0},                     // a wide, short window
};

class ScreenReadingTest : public ::testing::TestWithParam<Shape> {
 protected:
  fs::path data = fs::temp_directory_path() / ("sundae-screens-" + std::to_string(::getpid()));
  std::unique_ptr<WindowGame> game;

  void SetUp() override {
    AppOptions app;
    app.contentDir = SUNDAE_SOURCE_DIR "/content";
    app.dataDir = data.string();
    app.seed = 5;
    WindowOptions window;
    window.width = GetParam().width;
    window.height = GetParam().height;
    game = std::make_unique<WindowGame>(app, window);
    std::string error;
    ASSERT_TRUE(game->Start(error)) << error;
    const float ratio = GetParam().pixelRatio > 0 ? GetParam().pixelRatio : 1;
    game->SetSafeInsets(GetParam().insetsCss * ratio);
    ASSERT_EQ(game->viewport().height, GetParam().height) << "the window did not open at its size";
  }
  void TearDown() override {
    game.reset();
    fs::remove_all(data);
  }
  World& world() { return game->world(); }

  // Steps until `done` holds (false if it never did within `frames`).
  bool RunUntil(const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      game->RunFrames(1);
    }
    return done();
  }
  GameObject* Ui(const std::string& path) {
    auto ui = world().FindObjectOfType<UiController>();
    if (!ui) return nullptr;
    Transform* t = ui->transform().Find(path);
    return t ? t->gameObject() : nullptr;
  }
  bool Shown(const std::string& path) {
    GameObject* obj = Ui(path);
    return obj && obj->activeInHierarchy();
  }
  void Press(const std::string& path) {
    GameObject* obj = Ui(path);
    ASSERT_NE(obj, nullptr) << path;
    ASSERT_TRUE(PressButton(*obj)) << path;
  }
  // A finger put down at the centre of the element's box and lifted again, as a player taps.
  // The mouse's left button pressed and let go at a point of the game's screen (pixels from
  // its bottom-left), through the window's own input.
  void Click(Vec2 at) {
    const auto& vp = game->viewport();
    SDL_Event e{};
    e.button.x = static_cast<int>(at.x) + vp.x;
    e.button.y = vp.height - 1 - static_cast<int>(at.y);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = 0;
    e.type = SDL_MOUSEBUTTONDOWN;
    game->HandleEvent(e);
    game->RunFrames(2);
    e.type = SDL_MOUSEBUTTONUP;
    game->HandleEvent(e);
    game->RunFrames(2);
  }
  void Tap(GameObject* obj, const std::string& what) {
    ASSERT_NE(obj, nullptr) << what;
    ASSERT_TRUE(obj->activeInHierarchy()) << what << " is not on the screen";
    Click(test::ScreenBoxOf(*obj).Center());
  }
  // An interstitial that came up is closed with its close button, as a player does.
  void CloseAnyAdvert() {
    LocalAdProvider* ads = world().Service<OutsideServices>().localAds();
    if (!ads) return;
    RunUntil([&] { return ads->showing() != nullptr; }, 60);
    if (!ads->showing()) return;
    const Vec4 close = render::LayoutAds(game->viewport(), false, world().Service<Screen>().safeInsets()).closeButton;
    Click({(close.x + close.z) / 2, (close.y + close.w) / 2});
    EXPECT_EQ(ads->showing(), nullptr) << "the advert's close button does not close it";
  }
  void Tap(const std::string& path) { Tap(Ui(path), path); }
  // Steps until the level scene has a new interface (it was loaded again).
  bool UntilReloaded(const Ref<UiController>& old) {
    return RunUntil(
        [&] {
          auto ui = world().FindObjectOfType<UiController>();
          return !old && ui;
        },
        300);
  }
  // The level up to the moment the customer's order is on offer in the bubble.
  void UntilOrderShown() {
    auto offered = [&] {
      Ref<Customer> c = TheCustomer();
      Transform* bg = c ? c->transform().Find("Bubble/Bg") : nullptr;
      return world().frameCount() > 2 && Shown("OrderStartBtn") && bg && bg->gameObject()->activeInHierarchy();
    };
    ASSERT_TRUE(RunUntil(offered, 900)) << "the order was never offered";
  }

  // Reads the screen as drawn now, and keeps its picture when asked to.
  void ExpectReadable(const std::string& screen) {
    game->RunFrames(1);
    test::ScreenReader reader(world(), game->renderer(), game->viewport());
    if (const float ratio = GetParam().pixelRatio; ratio > 0) reader.SetMinimumSizes(12 * ratio, 44 * ratio);
    const std::vector<std::string> faults = reader.Faults();
    EXPECT_GT(reader.labelsRead(), 0) << screen << ": no label at all";
    for (const std::string& f : faults) ADD_FAILURE() << screen << ": " << f;
    if (const char* dir = std::getenv("SUNDAE_SCREENS_DIR")) {
      game->renderer().Draw(world(), game->viewport().width, game->viewport().height, game->viewport());
      std::string error;
      fs::create_directories(dir);
      const std::string shape = *GetParam().name ? std::string("-") + GetParam().name : "";
      EXPECT_TRUE(game->SaveScreenshot((fs::path(dir) / (screen + shape + ".png")).string(), error)) << error;
    }
  }

  // Where a point of the 3D world shows on the screen (z < 0: behind the camera).
  Vec3 OnScreen(Vec3 worldPoint) {
    auto camera = Camera::Main(world());
    return camera ? camera->WorldToScreenPoint(worldPoint) : Vec3(-1);
  }
  bool InView(Vec3 p) {
    const auto& vp = game->viewport();
    return p.z > 0 && p.x >= 0 && p.y >= 0 && p.x < vp.width && p.y < vp.height;
  }
  Ref<Customer> TheCustomer() {
    for (auto& c : world().FindObjectsOfType<Customer>())
      if (c->gameObject()->activeInHierarchy()) return c;
    return {};
  }
  // The customer's face, hand and the served stack are on screen and no end card covers them.
  void ExpectServingInView(const std::string& screen, bool withStack) {
    Ref<Customer> customer = TheCustomer();
    ASSERT_TRUE(customer) << screen;
    std::vector<std::pair<std::string, Vec3>> points = {{"face", customer->transform().Find("Model/Faces")->position()},
                                                        {"hand", customer->transform().Find("Model/Hand")->position()}};
    if (withStack)
      if (auto player = world().FindObjectOfType<Player>())
        points.push_back({"served stack", player->transform().position()});
    for (const char* card : {"WinPanel/Card", "LosePanel/Card", "RevivePanel/Card"}) {
      if (!Shown(card)) continue;  // (an absent card is not shown either)
      const PixelBox box = test::ScreenBoxOf(*Ui(card));
      for (auto& [what, at] : points) {
        const Vec3 p = OnScreen(at);
        EXPECT_TRUE(InView(p)) << screen << ": the customer's " << what << " is out of view";
        EXPECT_FALSE(p.x > box.x0 && p.x < box.x1 && p.y > box.y0 && p.y < box.y1)
            << screen << ": " << card << " covers the customer's " << what << " (at " << p.x << ", " << p.y
            << "; the card reaches up to " << box.y1 << ")";
      }
    }
  }
  const IData* Record(const std::string& name) {
    const IData* d = world().Service<AssetStore>().Find<IData>(name);
    EXPECT_NE(d, nullptr) << name;
    return d;
  }
};

TEST_P(ScreenReadingTest, TheStartScreenShowsTheOrderBubbleByTheCustomerClearOfTheTitle) {
  UntilOrderShown();
  game->RunFrames(40);  // the bubble's shake has settled
  ExpectReadable("start");
  Ref<Customer> customer = TheCustomer();
  ASSERT_TRUE(customer);
  GameObject* bg = customer->transform().Find("Bubble/Bg")->gameObject();
  ASSERT_TRUE(bg->activeInHierarchy());
  // The bubble's corners as the camera sees them.
  const UiFrame frame = UiLayout::FrameOf(*bg);
  auto canvas = UiLayout::CanvasOf(*bg);
  ASSERT_TRUE(canvas);
  PixelBox bubble{1e9f, 1e9f, -1e9f, -1e9f};
  for (Vec2 corner :
       {frame.min(), frame.max(), Vec2(frame.min().x, frame.max().y), Vec2(frame.max().x, frame.min().y)}) {
    Vec2 s;
    ASSERT_TRUE(canvas->CanvasToScreen(Vec3(frame.toCanvas * Vec4(corner, 0, 1)), s));
    bubble = {std::min(bubble.x0, s.x), std::min(bubble.y0, s.y), std::max(bubble.x1, s.x), std::max(bubble.y1, s.y)};
  }
  const auto& vp = game->viewport();
  EXPECT_TRUE(bubble.x0 >= 0 && bubble.y0 >= 0 && bubble.x1 <= vp.width && bubble.y1 <= vp.height) << "off screen";
  for (const char* title : {"StartPanel/Card", "StartPanel/Title", "StartPanel/Hint"}) {
    GameObject* obj = Ui(title);
    ASSERT_NE(obj, nullptr) << title;
    EXPECT_FALSE(bubble.Overlaps(test::ScreenBoxOf(*obj))) << "under " << title;
  }
  const Vec3 face = OnScreen(customer->transform().Find("Model/Faces")->position());
  // (Narrow phones see less of the world's width: the same step aside is a larger part of it.)
  EXPECT_LT(std::abs(bubble.Center().x - face.x), vp.width * 0.4f) << "the bubble is far from its customer";
  EXPECT_TRUE(face.y > bubble.y0 - vp.height * 0.05f && face.y < bubble.y1 + vp.height * 0.05f)
      << "the bubble is not at the customer's head height";
}

TEST_P(ScreenReadingTest, TheRunAndItsEndScreensReadWellAndShowTheServedCustomer) {
  UntilOrderShown();
  Tap("OrderStartBtn");
  ASSERT_FALSE(Shown("OrderStartBtn")) << "tapped, Go! does not start the run";
  game->RunFrames(150);
  ExpectReadable("run");
  // Straight ahead without steering, to whatever the customer makes of it.
  auto ended = [&] { return Shown("RevivePanel") || Shown("WinPanel") || Shown("LosePanel"); };
  ASSERT_TRUE(RunUntil(ended, 3600)) << "the run never ended";
  game->RunFrames(20);  // the panel's shake has settled
  if (Shown("RevivePanel")) {
    ExpectReadable("revive");
    ExpectServingInView("revive", true);
    Tap("RevivePanel/Card/ReviveCancelBtn");
    ASSERT_TRUE(RunUntil([&] { return Shown("LosePanel"); }, 600)) << "No, thanks does not end the level";
    game->RunFrames(20);
  }
  const bool won = Shown("WinPanel");
  const std::string screen = won ? "win" : "lose";
  ExpectReadable(screen + "-served");
  ExpectServingInView(screen, false);
  // Each end screen's button, tapped, does what it says.
  const Ref<UiController> level = world().FindObjectOfType<UiController>();
  if (won) {
    Tap("WinPanel/Card/WinBtn");
    ASSERT_TRUE(RunUntil([&] { return Shown("NewItemPanel/Card/ClaimBtn"); }, 900)) << "No, thanks pays nothing";
    game->RunFrames(200);  // the unlock progress has filled
    Tap("NewItemPanel/Card/ClaimBtn");
  } else {
    Tap("LosePanel/Card/LoseBtn");
  }
  EXPECT_TRUE(UntilReloaded(level)) << "the last button of the " << screen << " screen does not go on to a level";
}

TEST_P(ScreenReadingTest, EveryButtonOfTheStartSettingsAndShopScreensTappedAtItsCentreDoesWhatItSays) {
  UntilOrderShown();
  Tap("SettingBtn");
  ASSERT_TRUE(Shown("SettingPanel")) << "Settings does not open the settings";
  Text* music = Ui("SettingPanel/Card/MusicSwitch/State")->GetComponent<Text>().Get();
  ASSERT_NE(music, nullptr);
  const std::string before = music->text();
  Tap("SettingPanel/Card/MusicSwitch");
  EXPECT_TRUE(RunUntil([&] { return music->text() != before; }, 120)) << "the music switch does not switch";
  // The switch takes presses again once it has slid over.
  Button* musicButton = Ui("SettingPanel/Card/MusicSwitch")->GetComponent<Button>().Get();
  ASSERT_TRUE(RunUntil([&] { return musicButton->IsPressable(); }, 120));
  Tap("SettingPanel/Card/MusicSwitch");
  EXPECT_TRUE(RunUntil([&] { return music->text() == before; }, 120)) << "the music switch does not switch back";
  Tap("SettingPanel/Card/SettingCloseBtn");
  ASSERT_FALSE(Shown("SettingPanel")) << "Close does not close the settings";
  Tap("StartPanel/StartBtn");
  EXPECT_FALSE(Shown("StartPanel")) << "Start does not take the start card away";
  ASSERT_TRUE(Shown("ReloadBtn")) << "Start does not offer Retry";
  const Ref<UiController> level = world().FindObjectOfType<UiController>();
  Tap("ReloadBtn");
  ASSERT_TRUE(UntilReloaded(level)) << "Retry does not start the level again";
  CloseAnyAdvert();
  UntilOrderShown();
  Tap("ShopBtn");
  ASSERT_TRUE(RunUntil([&] { return world().activeSceneName() == "ShopNew"; }, 120)) << "Shop does not open the shop";
  game->RunFrames(30);
  auto shown = [&](const char* name) {
    GameObject* obj = world().FindObjectByName(name);
    return obj && obj->activeInHierarchy();
  };
  Tap(world().FindObjectByName("LegendaryBtn"), "LegendaryBtn");
  EXPECT_TRUE(shown("LegendaryView") && !shown("CasualView")) << "the Legendary tab does not show its items";
  Tap(world().FindObjectByName("CasualBtn"), "CasualBtn");
  EXPECT_TRUE(shown("CasualView") && !shown("LegendaryView")) << "the Casual tab does not show its items";
  auto runner = world().FindObjectOfType<Player>();
  ASSERT_TRUE(runner);
  Tap(world().FindObjectByName("StrawberryScoop"), "StrawberryScoop");
  const float from = runner->transform().position().z;
  game->RunFrames(30);
  EXPECT_GT(runner->transform().position().z, from + 0.1f) << "an item tapped in the shop shows no preview run";
  Tap(world().FindObjectByName("BackBtn"), "BackBtn");
  EXPECT_TRUE(RunUntil([&] { return world().activeSceneName() == "GeneratorChristmas"; }, 120))
      << "Back does not return to the level";
}

TEST_P(ScreenReadingTest, TheResultRowsAndEndPanelsReadWellWithTheLongestRows) {
  UntilOrderShown();
  Press("OrderStartBtn");
  auto ui = world().FindObjectOfType<UiController>();
  ASSERT_TRUE(ui);
  const DataList order = {Record("VanillaScoop"), Record("StrawberrySauce"), Record("PastelSprinkles"),
                          Record("Candy")};
  const DataList correct = {order[0], order[1], order[3]};
  const DataList wrong = {Record("ChocolateScoop"), Record("Banana"), Record("Poop")};
  ui->ShowResult(true, 35, order, correct, wrong);
  game->RunFrames(30);
  ExpectReadable("win");
  ui->ShowResultItemPanel(90, 130, Record("MintSauce"));
  game->RunFrames(60);
  ExpectReadable("new-item");
}

TEST_P(ScreenReadingTest, TheLoseReviveAndSettingsScreensReadWell) {
  UntilOrderShown();
  ExpectReadable("start-order");
  Press("SettingBtn");
  ExpectReadable("settings");
  Press("SettingPanel/Card/SettingCloseBtn");
  Press("OrderStartBtn");
  auto ui = world().FindObjectOfType<UiController>();
  ASSERT_TRUE(ui);
  ui->ShowRevivePanel(true);
  game->RunFrames(70);  // the countdown shows its first number
  ExpectReadable("revive-countdown");
  ui->ShowRevivePanel(false);
  const DataList order = {Record("VanillaScoop"), Record("ChocolateSauce")};
  ui->ShowResult(false, 0, order, {}, {Record("Pepper")});
  game->RunFrames(30);
  ExpectReadable("lose");
}

TEST_P(ScreenReadingTest, TheShopReadsWellAndItsSelectedTabStandsOut) {
  world().LoadScene("ShopNew");
  game->RunFrames(90);
  ExpectReadable("shop");
  GameObject* casual = world().FindObjectByName("CasualBtn");
  GameObject* legendary = world().FindObjectByName("LegendaryBtn");
  ASSERT_TRUE(casual && legendary);
  // A tab's fill, sampled beside its caption.
  auto fill = [&](GameObject& tab) {
    game->renderer().Draw(world(), game->viewport().width, game->viewport().height, game->viewport());
    const std::vector<unsigned char> px = render::ReadPixels(game->viewport());
    const PixelBox box = test::ScreenBoxOf(tab);
    const int x = static_cast<int>(box.x0 + (box.x1 - box.x0) * 0.1f), y = static_cast<int>(box.Center().y);
    const size_t i = (static_cast<size_t>(game->viewport().height - 1 - y) * game->viewport().width + x) * 4;
    return Vec3(px[i], px[i + 1], px[i + 2]) / 255.0f;
  };
  EXPECT_GT(test::ContrastRatio(fill(*casual), fill(*legendary)), 1.3f) << "the selected tab does not stand out";
  ASSERT_TRUE(PressButton(*legendary));
  ExpectReadable("shop-legendary");
  EXPECT_GT(test::ContrastRatio(fill(*legendary), fill(*casual)), 1.3f) << "the selected tab does not stand out";
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenReadingTest, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                           return *info.param.name ? std::string(info.param.name) : std::string("phone");
                         });

}  // namespace
}  // namespace sundae
