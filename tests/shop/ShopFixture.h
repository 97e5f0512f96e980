#pragma once
// The shop, headless, on the shipped content: a boot scene with the two managers that outlive
// scene loads (the data manager with the progress record loaded and the catalogs in, and the
// ads manager on recording fakes), then either the shipped shop scene "ShopNew" or a small
// shop "MiniShop" made here, whose views overlap and name an item the shop does not sell.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "data/DataManager.h"
#include "data/IcecreamData.h"
#include "data/ItemData.h"
#include "data/PlayerData.h"
#include "data/PowderData.h"
#include "data/SauceData.h"
#include "platform/Log.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PressButton.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "runner/Player.h"
#include "shop/ShopController.h"
#include "tests/flow/FlowFixture.h"

namespace sundae::test {

// Casual: two owned scoops, a fruit, a sauce, a powder, an item and the bad "Poop", which
// the shop catalog does not hold. Legendary: two legendary items and ChocolateScoop, which
// the casual view offers too.
inline std::string MiniShopEntry(const std::string& name, int i) {
  return R"({ "template": "Shop/Entry", "name": ")" + name + R"(", "position": [)" + std::to_string(i * 140) +
         R"(, 0, 0] })";
}

inline std::string MiniShopJson() {
  const std::vector<std::string> casual = {"VanillaScoop",     "ChocolateScoop", "Strawberry", "StrawberrySauce",
                                           "RainbowSprinkles", "Candy",          "Poop"};
  const std::vector<std::string> legendary = {"GoldenScoop", "Umbrella", "ChocolateScoop"};
  auto views = [](const std::string& panel, const std::vector<std::string>& names) {
    std::string entries, data;
    for (size_t i = 0; i < names.size(); ++i) {
      entries += (i ? ", " : "") + MiniShopEntry(names[i], static_cast<int>(i));
      data += std::string(i ? ", " : "") + R"({ "image": "UI/)" + panel + "/" + names[i] + R"(/Icon", "data": ")" +
              names[i] + R"(" })";
    }
    return std::make_pair(entries, data);
  };
  const auto [casualEntries, casualData] = views("Casual", casual);
  const auto [legendaryEntries, legendaryData] = views("Legendary", legendary);
  auto button = [](const std::string& name) { return R"({ "template": "Shop/Button", "name": ")" + name + R"(" })"; };
  return R"({ "name": "MiniShop", "children": [
    { "name": "Controller", "components": [ { "type": "ShopController", "settings": {
        "m_lockImg": "ShopFrameLocked", "m_unlockImg": "ShopFrameUnlocked", "m_selectImg": "ShopFrameSelected",
        "m_casualView": [ )" +
         casualData + R"( ], "m_casualViewParent": "UI/Casual", "m_casualBtn": "UI/CasualTab",
        "m_legendaryView": [ )" +
         legendaryData + R"( ], "m_legendaryViewParent": "UI/Legendary", "m_legendaryBtn": "UI/LegendaryTab",
        "m_randomUnlockBtn": "UI/Unlock", "m_getCoinsBtn": "UI/Coins", "m_randomLegendaryUnlockBtn": "UI/LegendaryUnlock",
        "m_backBtn": "UI/Back", "m_coinText": "UI/CoinText",
        "m_icecreamShowHolder": "Track/ScoopPlace", "m_sauceShowHolder": "Track/SaucePlace",
        "m_powderShowHolder": "Track/PowderPlace", "m_itemShowHolder": "Track/ItemPlace",
        "m_player": "Track/Player", "m_regularIcecreamPrefab": "Pieces/VanillaScoop" } } ] },
    { "name": "Track", "rotation": [0, -90, 0], "children": [
      { "name": "ScoopPlace", "position": [3, 0.8, 0], "rotation": [0, 90, 0] },
      { "name": "SaucePlace", "position": [3, 0, 0], "rotation": [0, 90, 0] },
      { "name": "PowderPlace", "position": [3.6, 0, 0], "rotation": [0, 90, 0] },
      { "name": "ItemPlace", "position": [3.6, 0, 0], "rotation": [0, 90, 0] },
      { "template": "Runner/Player", "name": "Player", "position": [0.5, 0.5, 0], "rotation": [0, 90, 0] } ] },
    { "name": "UI", "components": [ { "type": "Canvas" } ], "children": [
      )" +
         button("CasualTab") + ", " + button("LegendaryTab") + ", " + button("Unlock") + ", " + button("Coins") + ", " +
         button("LegendaryUnlock") + ", " + button("Back") + R"(,
      { "name": "CoinText", "components": [ { "type": "UiRect" }, { "type": "Text" } ] },
      { "name": "Casual", "components": [ { "type": "UiRect" } ], "children": [ )" +
         casualEntries + R"( ] },
      { "name": "Legendary", "components": [ { "type": "UiRect" } ], "children": [ )" +
         legendaryEntries + R"( ] } ] }
  ] })";
}

class ShopTest : public FlowTest {
 protected:
  static constexpr const char* kShopScene = "ShopNew";
  static constexpr const char* kMiniShop = "MiniShop";
  static constexpr const char* kLevelScene = "GeneratorChristmas";

  void SetUp() override {
    FlowTest::SetUp();
    ContentReport report = ContentLoader::Load(world, std::string(SUNDAE_SOURCE_DIR) + "/content");
    for (const ContentFault& f : report.faults()) ADD_FAILURE() << f.ToString();
    if (localAds_) {
      // The game's own stand-in service: videos fill, run their course and reward by themselves.
      AdsSettings settings;
      settings.build.serviceKey = std::string(86, 'k');
      settings.build.developerKey = std::string(22, '7');
      settings.build.bannerAdUnitId = "bbbbbbbbbbbbbbb1";
      settings.build.interstitialAdUnitId = "aaaaaaaaaaaaaaa1";
      settings.build.rewardedAdUnitId = "ccccccccccccccc1";
      settings.local.fillRate = localFillRate_;
      settings.local.loadLatency = 0.5f;
      settings.local.initLatency = 0.25f;
      settings.local.showDuration = 2.0f;
      services().Configure(settings);
    } else {
      UseFakeAdServices();
    }
    const Template& mini = AddTemplate("Test/MiniShop", MiniShopJson());
    world.RegisterScene(kMiniShop, [&mini](World& w) { Instantiate(w, mini); });
    world.RegisterScene("Boot", [](World& w) {
      if (const Template* managers = LoadTemplate(w, "Managers/DataManager")) Instantiate(w, *managers);
      w.CreateObject("AdsManager").AddComponent<AdsManager>();
    });
  }

  // The start of a run: both managers, the progress loaded, the catalogs in, the ad service
  // ready. Then the progress record gets `coins`, the switch and exactly `unlocked`.
  void Boot(int coins, bool noAds = false,
            std::initializer_list<const char*> unlocked = {"VanillaScoop", "StrawberryScoop", "ChocolateScoop"}) {
    world.LoadSceneImmediately("Boot");
    Progress().LoadDataFromFile([] {});
    WaitForLoad();
    Frames(2);
    if (localAds_) {
      Seconds(1.5f);  // the service starts and the first video loads
    } else {
      fakeAds().OnInitialized.Raise();
      Frames(1);
    }
    Progress().SetCoins(coins);
    Progress().SetNoAds(noAds);
    Progress().ClearUnlocked();
    for (const char* name : unlocked) Unlock(name);
    journal.Clear();
    Log::Clear();
  }
  // Adds a catalog record to the player's unlocked items, as an earlier unlock would have.
  void Unlock(const std::string& name) {
    const IData* d = Record(name);
    ASSERT_NE(d, nullptr) << name;
    if (auto* i = dynamic_cast<const IcecreamData*>(d)) Progress().AddIcecreamData(i);
    if (auto* s = dynamic_cast<const SauceData*>(d)) Progress().AddSauceData(s);
    if (auto* p = dynamic_cast<const PowderData*>(d)) Progress().AddPowderData(p);
    if (auto* t = dynamic_cast<const ItemData*>(d)) Progress().AddItemData(t);
  }
  void UnlockAllOf(const DataList& records) {
    for (const IData* d : records)
      if (!Owns(d->assetName())) Unlock(d->assetName());
  }
  const IData* Record(const std::string& name) {
    for (const IData* d : Manager().AllData())
      if (d && d->assetName() == name) return d;
    for (const IData* d : Manager().BadDatas())
      if (d && d->assetName() == name) return d;
    return nullptr;
  }
  bool Owns(const std::string& name) {
    const DataList all = Progress().AllData();
    return std::any_of(all.begin(), all.end(), [&](const IData* d) { return d->assetName() == name; });
  }
  std::vector<std::string> OwnedNames() {
    std::vector<std::string> names;
    for (const IData* d : Progress().AllData()) names.push_back(d->assetName());
    return names;
  }

  // Opens a shop scene as the level's shop button does and runs its first frame.
  void Open(const std::string& scene = kMiniShop) {
    world.LoadScene(scene);
    Frames(2);
    ASSERT_EQ(world.activeSceneName(), scene);
    ASSERT_TRUE(world.FindObjectOfType<ShopController>());
  }

  ShopController& Shop() { return *world.FindObjectOfType<ShopController>(); }
  Player& Runner() { return *Shop().player(); }

  bool Press(const Ref<Button>& button) { return button && PressButton(*button->gameObject()); }
  bool PressEntry(const ShopController::CasualData& entry) {
    auto button = entry.image->gameObject()->GetComponentInParent<Button>();
    return button && PressButton(*button->gameObject());
  }
  static const ShopController::CasualData& Entry(const std::vector<ShopController::CasualData>& view,
                                                 const std::string& name) {
    for (const auto& e : view)
      if (e.data && e.data->assetName() == name) return e;
    ADD_FAILURE() << "no entry " << name;
    return view.front();
  }
  const ShopController::CasualData& Casual(const std::string& name) { return Entry(Shop().casualView(), name); }
  const ShopController::CasualData& Legendary(const std::string& name) { return Entry(Shop().legendaryView(), name); }
  static Image& FrameOf(const ShopController::CasualData& e) {
    return *e.image->transform().parent()->gameObject()->GetComponent<Image>();
  }
  static bool Shown(const Ref<Button>& b) { return b->gameObject()->activeInHierarchy(); }
  static bool Shown(const Ref<GameObject>& o) { return o->activeInHierarchy(); }

  // Interactable state of the random unlock, legendary unlock and coin buttons.
  std::vector<bool> ButtonsOn() {
    return {Shop().randomUnlockBtn()->interactable(), Shop().randomLegendaryUnlockBtn()->interactable(),
            Shop().getCoinsBtn()->interactable()};
  }
  const std::vector<bool> kAllOn{true, true, true};
  const std::vector<bool> kAllOff{false, false, false};

  // The ad service grants the reward of the video shown under `placement`.
  void Reward(const std::string& placement) {
    AdInfo info;
    info.placement = placement;
    fakeAds().OnRewardedRewardReceived.Raise("ccccccccccccccc1", info);
  }
  // Set before SetUp: the local stand-in ad service instead of the recording fakes.
  bool localAds_ = false;
  float localFillRate_ = 1.0f;

  int Saves() { return static_cast<int>(std::count(Log::Lines().begin(), Log::Lines().end(), std::string("SAVE"))); }
};

}  // namespace sundae::test
