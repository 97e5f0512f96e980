#pragma once
// A headless level scene built by hand: the three long-lived managers (data, ads on recording
// fakes, sound) as scene roots, and a level tree with the runner, both cameras, the shop
// shutter, a small interface, three customers, the level generator and the controller. The
// scene "Level" can be loaded again, as the game does after every level.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "data/DataManager.h"
#include "data/PlayerData.h"
#include "flow/Customer.h"
#include "flow/GameController.h"
#include "flow/Shop.h"
#include "level/Holder.h"
#include "level/Icecream.h"
#include "level/Powder.h"
#include "level/Sauce.h"
#include "level/StackEvents.h"
#include "platform/Log.h"
#include "platform/content/AssetStore.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/Template.h"
#include "platform/services/OutsideServices.h"
#include "runner/Player.h"
#include "tests/ads/FakeAdServices.h"
#include "tests/platform/WorldFixture.h"
#include "ui/UiController.h"

namespace sundae::test {

// The names tie the parts together: the customers' bodies use Skin and the cloth materials, and
// the data manager uses Progress. The progress starts at level 7 with 120 coins, and its unlocked
// names must match records listed here.
inline const char* kFlowRecords = R"({ "assets": [
  { "name": "Vanilla", "kind": "IcecreamData", "labels": ["Icecreams"],
    "settings": { "m_name": "Vanilla", "m_icecreamType": 0, "m_fruitType": -1, "m_color": 1 } },
  { "name": "Choco", "kind": "IcecreamData", "labels": ["Icecreams"],
    "settings": { "m_name": "Choco", "m_icecreamType": 2, "m_fruitType": -1, "m_color": 4 } },
  { "name": "Caramel", "kind": "SauceData", "labels": ["Sauces"], "settings": { "m_name": "Caramel", "m_color": 1 } },
  { "name": "Skin", "kind": "Material" },
  { "name": "ClothRed", "kind": "Material", "settings": { "color": [1, 0, 0, 1] } },
  { "name": "ClothBlue", "kind": "Material", "settings": { "color": [0, 0, 1, 1] } },
  { "name": "ClothGreen", "kind": "Material", "settings": { "color": [0, 1, 0, 1] } },
  { "name": "Progress", "kind": "PlayerData",
    "settings": { "m_unlockedIcecreamsName": ["Vanilla", "Choco"], "m_unlockedSaucesName": ["Caramel"],
                  "m_level": 7, "m_coins": 120 } }
] })";

// One customer: four faces, a hand, a bubble with four slots, a body with two materials.
inline std::string CustomerJson(const std::string& name, float x) {
  // Settings refer to objects by their path below the level's root. The customer must therefore
  // sit under "Customers" with this same name, or its faces, hand, bubble and body are not found.
  const std::string p = "Customers/" + name + "/";
  // Only x differs between customers. std::to_string writes -2 as -2.000000, which is still a
  // valid JSON number. At z 30 the customer stands 1 behind the serving point at z 29.
  return R"({ "name": ")" + name + R"(", "position": [)" + std::to_string(x) + R"(, 0, 30],
    "components": [
      { "type": "Customer", "settings": {
        "m_faces": ")" +
         p + R"(Faces", "m_hand": ")" + p + R"(Hand",
        "m_ordersParentBg": ")" +
         p + R"(Bubble/Bg", "m_ordersParent": ")" + p + R"(Bubble/Slots",
        "m_mesh": ")" +
         p + R"(Body", "m_clothsMaterials": ["ClothRed", "ClothBlue", "ClothGreen"] } },
      { "type": "Animator" } ],
    "children": [
      { "name": "Body", "components": [ { "type": "MeshRenderer", "settings": { "materials": ["Skin", "ClothRed"] } } ] },
      { "name": "Faces", "children": [ { "name": "Face0" }, { "name": "Face1" }, { "name": "Face2" }, { "name": "Face3" } ] },
      { "name": "Hand" },
      { "name": "Bubble", "components": [ { "type": "Canvas", "settings": { "worldSpace": true } } ],
        "children": [
          { "name": "Bg", "components": [ { "type": "UiRect" }, { "type": "Image" } ] },
          { "name": "Slots", "children": [
            { "name": "S0", "components": [ { "type": "UiRect" }, { "type": "Image" } ] },
            { "name": "S1", "components": [ { "type": "UiRect" }, { "type": "Image" } ] },
            { "name": "S2", "components": [ { "type": "UiRect" }, { "type": "Image" } ] },
            { "name": "S3", "components": [ { "type": "UiRect" }, { "type": "Image" } ] } ] } ] } ] })";
}

// The index goes into the name alone, so that siblings can be told apart by path: 2 gives "Slot2"
// with its tick at "Slot2/Tick". The place in the strip comes from the order in which the caller
// joins the slots.
inline std::string StripSlotJson(int i) {
  return R"({ "name": "Slot)" + std::to_string(i) +
         R"(", "components": [ { "type": "UiRect" }, { "type": "Image" }, { "type": "Order" } ],
    "children": [ { "name": "Tick", "components": [ { "type": "UiRect" }, { "type": "Image" } ] } ] })";
}

// The hand-made interface: start panel, level and coin labels, the reload, shop, settings and
// order-start buttons, and the order strip with four slots.
inline std::string HandMadeCanvasJson() {
  return R"({ "name": "Canvas", "components": [ { "type": "Canvas" }, { "type": "UiController", "settings": {
      "m_startPanel": "Canvas/StartPanel", "m_startBtn": "Canvas/StartPanel/StartBtn",
      "m_levelText": "Canvas/LevelText", "m_coinPanel": "Canvas/CoinPanel",
      "m_coinText": "Canvas/CoinPanel/CoinText", "m_reloadBtn": "Canvas/ReloadBtn",
      "m_shopBtn": "Canvas/ShopBtn", "m_orderStartBtn": "Canvas/OrderStartBtn",
      "m_ordersParent": "Canvas/Strip", "m_ordersParentBg": "Canvas/StripBg",
      "m_settingBtn": "Canvas/SettingBtn", "m_settingPanel": "Canvas/SettingPanel" } } ],
    "children": [
      { "name": "StartPanel", "components": [ { "type": "UiRect" } ], "children": [
        { "name": "StartBtn", "components": [ { "type": "UiRect" }, { "type": "Image" }, { "type": "Button" } ] } ] },
      { "name": "LevelText", "components": [ { "type": "UiRect" }, { "type": "Text" } ] },
      { "name": "CoinPanel", "components": [ { "type": "UiRect" } ], "children": [
        { "name": "CoinText", "components": [ { "type": "UiRect" }, { "type": "Text" } ] } ] },
      { "name": "ReloadBtn", "active": false, "components": [ { "type": "UiRect" }, { "type": "Image" }, { "type": "Button" } ] },
      { "name": "ShopBtn", "components": [ { "type": "UiRect" }, { "type": "Image" }, { "type": "Button" } ] },
      { "name": "SettingBtn", "components": [ { "type": "UiRect" }, { "type": "Image" }, { "type": "Button" } ] },
      { "name": "SettingPanel", "components": [ { "type": "UiRect" } ] },
      { "name": "OrderStartBtn", "components": [ { "type": "UiRect" }, { "type": "Image" }, { "type": "Button" } ] },
      { "name": "StripBg", "components": [ { "type": "UiRect" }, { "type": "Image" } ] },
      { "name": "Strip", "components": [ { "type": "UiRect" } ], "children": [ )" +
         StripSlotJson(0) + ", " + StripSlotJson(1) + ", " + StripSlotJson(2) + ", " + StripSlotJson(3) + R"( ] } ] })";
}

// What a test's level tree holds beyond the plain one, each a piece of JSON: more settings of
// the level controller, components of the runner before its Player and more Player settings,
// the finish line's object and the interface's object.
struct LevelTreeParts {
  std::string controllerSettings;  // each followed by a comma
  std::string runnerComponents;    // each followed by a comma
  std::string playerSettings;      // each followed by a comma
  std::string finish = R"({ "name": "Finish" })";
  std::string canvas = HandMadeCanvasJson();
};

// The level tree "Level": the controller, the runner with its stack parent, both cameras, the
// shop shutter, the generator with its finish, the serving point, three customers and the
// interface.
inline std::string LevelTreeJson(const LevelTreeParts& parts = {}) {
  return R"({ "name": "Level", "children": [
  { "name": "Controller", "components": [ { "type": "GameController", "settings": {
      "m_player": "Runner", "m_ui": "Canvas", "m_cam": "FollowCamera",
      "m_orderCam": "OrderCamera", "m_shop": "ShopWindow", )" +
         parts.controllerSettings + R"(
      "m_customers": ["Customers/Anna", "Customers/Bea", "Customers/Cleo"],
      "m_customerInfontPos": "ServingPoint" } } ] },
  { "name": "Runner", "position": [0, 0.5, 0], "components": [ )" +
         parts.runnerComponents + R"({ "type": "Player", "settings": { )" + parts.playerSettings + R"(
      "m_icecreamParent": "Runner/Stack", "m_moveSpeed": 2, "m_angularSpeed": 60 } } ],
    "children": [ { "name": "Stack" } ] },
  { "name": "OrderCamera", "tag": "MainCamera", "position": [0, 4, 26], "rotation": [10, 30, 0],
    "components": [ { "type": "Camera" } ] },
  { "name": "FollowCamera", "tag": "MainCamera", "active": false, "position": [0, 5.5, -6], "rotation": [20, 0, 0],
    "components": [ { "type": "Camera" }, { "type": "CameraController", "settings": {
      "m_target": "Runner", "m_offset": [0, 5, -6], "m_followSpeed": 5 } } ] },
  { "name": "ShopWindow", "components": [ { "type": "Shop", "settings": { "m_shopWindowShield": "ShopWindow/Shield" } } ],
    "children": [ { "name": "Shield", "position": [3, 1.4, 2] } ] },
  { "name": "Generator", "components": [ { "type": "LevelGenerator", "settings": { "FinishGirlObject": "Finish" } } ] },
  )" + parts.finish +
         R"(,
  { "name": "ServingPoint", "position": [0, 0, 29] },
  { "name": "Customers", "children": [ )" +
         CustomerJson("Anna", -2) + ", " + CustomerJson("Bea", 0) + ", " + CustomerJson("Cleo", 2) + R"( ] },
  )" + parts.canvas +
         R"(
] })";
}

class FlowTest : public WorldTest {
 protected:
  void SetUp() override {
    // Tests search the log for messages, so lines left by an earlier test would give false
    // matches.
    Log::Clear();
    // A fixed seed makes the draws the same in each run. Tests that depend on one certain draw
    // seed again themselves.
    world.random().Seed(11);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite and test name together keep tests apart that run at the same time. Parameterised tests
    // have slashes in their names, which would make nested folders: "All/Suite_Case/0" becomes
    // "All_Suite_Case_0".
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dataDir_ = std::filesystem::temp_directory_path() / ("sundae-flow-" + name);
    // A run that was broken off never reached TearDown, so its saved progress may still lie here
    // and would be loaded as this test's own.
    std::filesystem::remove_all(dataDir_);
    std::filesystem::create_directories(dataDir_);
    world.SetDataDir(dataDir_.string());
  }
  void TearDown() override { std::filesystem::remove_all(dataDir_); }

  AssetStore& store() { return world.Service<AssetStore>(); }
  OutsideServices& services() { return world.Service<OutsideServices>(); }
  // The cast is not checked at run time. It holds only once UseFakeAdServices has put the fake in
  // place.
  FakeAdService& fakeAds() { return static_cast<FakeAdService&>(services().ads()); }

  const Template& AddTemplate(const std::string& path, const std::string& json) {
    // The loader gathers faults in the report. Turning each into a failure with the template's
    // path shows which piece of JSON is wrong.
    ContentReport report;
    const Template* t = ContentLoader::AddTemplate(store(), path, json, report);
    for (const ContentFault& f : report.faults()) ADD_FAILURE() << path << ": " << f.ToString();
    EXPECT_NE(t, nullptr) << path;
    return *t;
  }

  // Records, the managers' and the level's templates, the sixteen (empty) track chunks, the
  // recording ad services and the scene "Level". Call before LoadLevel.
  void BuildContent() {
    ContentReport report;
    ContentLoader::AddAssets(store(), kFlowRecords, report);
    for (const ContentFault& f : report.faults()) ADD_FAILURE() << f.ToString();
    BuildLevelScene(LevelTreeJson());
  }

  // The sixteen (empty) track chunks, the managers' templates, the level's template from
  // `levelJson`, the recording ad services and the scene "Level" that builds them.
  void BuildLevelScene(const std::string& levelJson) {
    // Ten ice cream chunks here and two for each of the three other kinds below make the sixteen.
    // Their numbers start at 1.
    for (int i = 1; i <= 10; ++i) AddTemplate("HolderChunks/Icecreams/" + std::to_string(i), R"({ "name": "Chunk" })");
    for (const char* kind : {"Sauces", "Powders", "Items"})
      for (int i = 1; i <= 2; ++i)
        AddTemplate(std::string("HolderChunks/") + kind + "/" + std::to_string(i), R"({ "name": "Chunk" })");
    // The unlock chart starts empty, so a test that needs an item on offer has to set a row
    // itself.
    const Template& data = AddTemplate("Test/DataManager", R"({ "name": "DataManager", "components": [
      { "type": "DataManager", "settings": { "m_playerData": "Progress", "m_unlockChart": [] } } ] })");
    const Template& ads = AddTemplate("Test/Ads", R"({ "name": "Ads", "components": [ { "type": "AdsManager" } ] })");
    const Template& music =
        AddTemplate("Test/Music", R"({ "name": "Music", "components": [ { "type": "MusicManager" } ] })");
    const Template& level = AddTemplate("Test/Level", levelJson);

    // The ads manager is created when the scene loads, so the fakes are in place before it can
    // start.
    UseFakeAdServices();

    // The four names are references already, so the captures reach the templates in the store and
    // not locals of this call. The store must keep them in place for as long as the scene can be
    // loaded.
    world.RegisterScene("Level", [&data, &ads, &music, &level](World& w) {
      // This runs again at each load. The managers are made before the level, so that they exist
      // when the level's components look for them.
      Instantiate(w, data);
      Instantiate(w, ads);
      Instantiate(w, music);
      Instantiate(w, level);
    });
  }

  // Loads the level scene now (outside a frame), as the start of a run does.
  void LoadLevel() { world.LoadSceneImmediately("Level"); }
  // Steps frames until the progress record has called back (the first level of a run).
  void WaitForLoad(int maxFrames = 60) {
    for (int i = 0; i < maxFrames && !Progress().m_firstTimeLoadFile; ++i) Frames(1);
    ASSERT_TRUE(Progress().m_firstTimeLoadFile) << "the progress record never finished loading";
  }
  // Loads the active scene again by its index at the end of a frame, as the end of every
  // level does.
  void ReloadLevelScene() {
    world.LoadScene(world.activeSceneIndex());
    Frames(1);
  }
  // Opens a level until its load-completed sequence has run: the run's first (the scene loaded
  // now, then the progress record's load) or, when a level is open, the next one (the scene
  // loaded again). `beforeLoad` runs once the data manager is there, before the level has
  // taken its order.
  void OpenLevel(const std::function<void()>& beforeLoad = {}) {
    const bool first = !world.FindObjectOfType<GameController>();
    if (first) LoadLevel();
    if (beforeLoad) beforeLoad();
    if (first)
      WaitForLoad();
    else
      ReloadLevelScene();
  }

  GameController& Controller() {
    auto c = world.FindObjectOfType<GameController>();
    EXPECT_TRUE(c) << "no level controller";
    return *c;
  }
  DataManager& Manager() { return *world.FindObjectOfType<DataManager>(); }
  // Reached through the data manager, so it needs a loaded scene, as Runner does through the
  // controller.
  PlayerData& Progress() { return *Manager().PlayerData(); }
  Player& Runner() { return *Controller().player(); }
  // An object of the hand-made level tree by its path below the tree's root.
  GameObject& Obj(const std::string& path) { return Find("Level", path); }
  // An object by the name of its scene root and the path below it ("." for the root).
  GameObject& Find(const std::string& root, const std::string& path = ".") {
    // Keeps the first object with this name that has no parent. Children with the same name are
    // passed over, so root names should be unique.
    GameObject* top = nullptr;
    world.ForEachObject([&](GameObject& o) {
      if (!top && o.name() == root && !o.transform().parent()) top = &o;
    });
    EXPECT_NE(top, nullptr) << root;
    if (!top || path == ".") return *top;
    // The path is followed from the root's children and leaves out the root's own name:
    // Obj("Customers/Anna/Hand") starts at "Level".
    Transform* t = top->transform().Find(path);
    EXPECT_NE(t, nullptr) << root << "/" << path;
    return *t->gameObject();
  }
  // The recording ad services with valid build settings; install before the ads manager starts.
  void UseFakeAdServices() {
    // The four fakes write to one journal, so a test can count calls such as "ads.rv.show" in a
    // single place.
    services().UseAds(std::make_unique<FakeAdService>(journal));
    services().UseAttribution(std::make_unique<FakeAttribution>(journal));
    services().UseAnalytics(std::make_unique<FakeAnalytics>(journal));
    services().UseAppServicesCheck(std::make_unique<FakeAppServicesCheck>(journal));
    AdsSettings s;
    s.build.serviceKey = std::string(86, 'k');
    s.build.developerKey = std::string(22, '7');
    // The three ids differ, so an entry such as "ads.inter.show aaaaaaaaaaaaaaa1" also proves that
    // the right unit was used.
    s.build.bannerAdUnitId = "bbbbbbbbbbbbbbb1";
    s.build.interstitialAdUnitId = "aaaaaaaaaaaaaaa1";
    s.build.rewardedAdUnitId = "ccccccccccccccc1";
    services().Configure(s);
  }

  // Built from the base class's world, which exists by the time this member is made.
  Journal journal{world};
  std::filesystem::path dataDir_;
};

}  // namespace sundae::test
