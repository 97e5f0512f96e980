// The shop controller's lifecycle, event wiring, tabs, back button and view set-up.
#include "shop/ShopController.h"

#include <algorithm>

#include "ads/AdsManager.h"
#include "data/DataManager.h"
#include "data/PlayerData.h"
#include "data/Scenes.h"
#include "level/Gate.h"
#include "level/Icecream.h"
#include "level/Powder.h"
#include "level/PowderGenerator.h"
#include "level/ProgMechine.h"
#include "level/Sauce.h"
#include "level/SauceGenerator.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/content/ContentRequirements.h"
#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"
#include "platform/content/SettingRules.h"
#include "platform/content/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "runner/Player.h"
#include "ui/ScreenSteps.h"

namespace sundae {

SUNDAE_REGISTER_COMPONENT(ShopController)

namespace {
// The back button returns to the level scene.
[[maybe_unused]] const bool kNeedsLevelScene = ContentRequirements::RequireScene(Scenes::kLevel, "ShopController");

// A scene reference the shop cannot run without.
template <class T>
void Needed(FieldSink& f, const char* name, T& field, const char* what) {
  f.Field(name, field);
  f.Require(name, static_cast<bool>(field), std::string("the shop needs ") + what);
}
}  // namespace

// isListed is left out because SetupView works it out. SetupView also overwrites isUnlocked for
// each entry that has an icon, so the scene's value does not last beyond Start.
void ShopController::CasualData::Reflect(FieldSink& f) {
  f.Field("image", image);
  f.Field("data", data);
  f.Field("isUnlocked", isUnlocked);
}

void ShopController::Reflect(FieldSink& f) {
  f.Field("m_lockImg", m_lockImg);
  f.Field("m_unlockImg", m_unlockImg);
  f.Field("m_selectImg", m_selectImg);
  f.Field("m_casualView", m_casualView);
  Needed(f, "m_casualViewParent", m_casualViewParent, "the casual view's panel");
  Needed(f, "m_casualBtn", m_casualBtn, "the casual tab (a Button)");
  f.Field("m_legendaryView", m_legendaryView);
  Needed(f, "m_legendaryViewParent", m_legendaryViewParent, "the legendary view's panel");
  Needed(f, "m_legendaryBtn", m_legendaryBtn, "the legendary tab (a Button)");
  Needed(f, "m_randomUnlockBtn", m_randomUnlockBtn, "the random unlock button");
  Needed(f, "m_getCoinsBtn", m_getCoinsBtn, "the coin reward button");
  Needed(f, "m_randomLegendaryUnlockBtn", m_randomLegendaryUnlockBtn, "the legendary unlock button");
  Needed(f, "m_backBtn", m_backBtn, "the back button");
  Needed(f, "m_coinText", m_coinText, "the coin label (a Text)");
  f.Field("m_previewNameText", m_previewNameText);
  Needed(f, "m_icecreamShowHolder", m_icecreamShowHolder, "the preview place of a scoop or fruit");
  Needed(f, "m_sauceShowHolder", m_sauceShowHolder, "the preview place of a sauce");
  Needed(f, "m_powderShowHolder", m_powderShowHolder, "the preview place of a powder");
  Needed(f, "m_itemShowHolder", m_itemShowHolder, "the preview place of an item");
  Needed(f, "m_player", m_player, "its runner (an object with a Player)");
  // The preview stack's scoops carry their record in the Icecream on their root.
  f.Field("m_regularIcecreamPrefab", m_regularIcecreamPrefab,
          FieldSink::Carries{{"Icecream"}, {}, "a scoop of the shop's preview stack"});
  f.Require("m_regularIcecreamPrefab", m_regularIcecreamPrefab != nullptr,
            "the shop needs the scoop template of the preview stack");
}

// ---------------------------------------------------------------- lifecycle

void ShopController::Awake() {
  // Find-by-type returns the earliest created: the managers kept across scene loads, not
  // copies in this scene that are removing themselves.
  m_dataManager = world().FindObjectOfType<DataManager>();
  m_ads = world().FindObjectOfType<AdsManager>();
  // The scene's references are the rules of Reflect, which the content check tests before the
  // game starts; a shop built by code meets them here.
  if (!RequirePartners("ShopController",
                       {{"a data manager with a progress record", m_dataManager && m_dataManager->PlayerData()},
                        {"an ads manager", m_ads},
                        {"the runner's stack parent", !m_player || m_player->Icecreams()}},
                       SettingRules::Broken(*this)))
    return;
  stack_ = StackRules(m_player, kStationPauses);
  m_player->DeActiveMovement(0, true, true);
}

void ShopController::OnEnable() { Subscribe(true); }

void ShopController::OnDisable() { Subscribe(false); }

void ShopController::Subscribe(bool add) {
  auto link = [this, add](auto& event, auto handler) {
    if (add)
      event.Add(this, handler);
    else
      event.Remove(this, handler);
  };
  Player& p = *m_player;
  link(p.OnGetIcecream, &ShopController::OnGetIcecream);
  link(p.OnEnterPowerZone, &ShopController::OnEnterPowerZone);
  link(p.OnEnterSauceZone, &ShopController::OnEnterSauceZone);
  link(p.OnExitSauceZone, &ShopController::OnExitSauceZone);
  link(p.OnEnterProgMechine, &ShopController::OnEnterProgMechine);
  link(p.OnEnterGate, &ShopController::OnEnterGate);
  link(p.OnEnterFinishLine, &ShopController::OnEnterFinishLine);
  link(Powder::OnPouringPowder.In(world()), &ShopController::OnPouringPowder);
  link(Sauce::OnPouringSauce.In(world()), &ShopController::OnPouringSauce);
  link(m_ads->OnRewardedAdLoad, &ShopController::OnRewardedAdLoad);
  link(m_ads->OnRewardedAdError, &ShopController::OnRewardedAdError);
}

void ShopController::Start() {
  // 1. Both views.
  SetupView(m_casualView, m_dataManager->ShopDatas());
  SetupView(m_legendaryView, m_dataManager->AllData());

  // 2. The buttons.
  m_randomUnlockBtn->onClick.Add(this, &ShopController::UnlockRandom);
  m_randomLegendaryUnlockBtn->onClick.Add(this, &ShopController::UnlockRandomLegendary);
  m_getCoinsBtn->onClick.Add(this, &ShopController::GetCoins);
  m_casualBtn->onClick.Add(this, &ShopController::OnCasualBtnClick);
  m_legendaryBtn->onClick.Add(this, &ShopController::OnLegendaryBtnClick);
  m_backBtn->onClick.Add(this, &ShopController::OnBackBtnClick);

  // 3. The casual unlock needs its price.
  if (m_dataManager->PlayerData()->Coins() < kCasualUnlockPrice) m_randomUnlockBtn->SetInteractable(false);

  // 4. The coins, 5. the casual tab (its selected look comes from the scene).
  ShowCoins();
  screen::SetShown(m_casualViewParent, true);
  screen::SetShown(m_legendaryViewParent, false);
  m_legendaryTab = false;
  ShowTabButtons();
}

void ShopController::Update() { ShowTabButtons(); }

// The casual tab shows the casual unlock and the coin reward, the legendary tab the legendary
// unlock. A button that offers a rewarded video shows only while pressing it gets what it
// offers: at once with the no-adverts switch on, else with a video ready under its placement
// (loaded, and not held back by the ad service's caps).
void ShopController::ShowTabButtons() {
  auto offered = [this](const std::string& placement) {
    return m_dataManager->PlayerData()->NoAds() || m_ads->IsRVAdReady(placement);
  };
  screen::SetShown(m_randomUnlockBtn, !m_legendaryTab);
  screen::SetShown(m_getCoinsBtn, !m_legendaryTab && offered(m_ads->ShopCoins));
  screen::SetShown(m_randomLegendaryUnlockBtn, m_legendaryTab && offered(m_ads->LegendaryUnlockUnitId));
}

// ---------------------------------------------------------------- tabs and back

namespace {
void SetTabAlpha(const Ref<Button>& tab, float alpha) {
  if (auto image = tab->gameObject()->GetComponent<Image>()) image->SetColor(Color{1, 1, 1, alpha});
}
}  // namespace

void ShopController::OnCasualBtnClick() {
  screen::SetShown(m_casualViewParent, true);
  screen::SetShown(m_legendaryViewParent, false);
  SetTabAlpha(m_casualBtn, kSelectedTabAlpha);
  SetTabAlpha(m_legendaryBtn, kUnselectedTabAlpha);
  m_legendaryTab = false;
  ShowTabButtons();
}

void ShopController::OnLegendaryBtnClick() {
  screen::SetShown(m_casualViewParent, false);
  screen::SetShown(m_legendaryViewParent, true);
  SetTabAlpha(m_casualBtn, kUnselectedTabAlpha);
  SetTabAlpha(m_legendaryBtn, kSelectedTabAlpha);
  m_legendaryTab = true;
  ShowTabButtons();
}

// Leaving ends a running shuffle with the scene: nothing is unlocked or saved then.
void ShopController::OnBackBtnClick() { world().LoadScene(Scenes::kLevel); }

// ---------------------------------------------------------------- views

Image* ShopController::FrameOf(const CasualData& entry) {
  // Looks exactly one level up. The result is null without an icon, a parent or an Image on that
  // parent, so callers must test it.
  Image* icon = entry.image.Get();
  Transform* parent = icon ? icon->transform().parent() : nullptr;
  return parent ? parent->gameObject()->GetComponent<Image>().Get() : nullptr;
}

void ShopController::SetupView(std::vector<CasualData>& view, const DataList& source) {
  const DataList unlocked = m_dataManager->PlayerData()->AllData();
  auto ownsName = [&unlocked](const std::string& name) {
    return std::any_of(unlocked.begin(), unlocked.end(), [&](const IData* d) { return d && d->assetName() == name; });
  };

  std::vector<CasualList> status;
  status.reserve(source.size());
  for (const IData* item : source)
    if (item) status.push_back({item, ownsName(item->assetName())});

  const Ref<ShopController> self = Self<ShopController>();
  int unlisted = 0;
  for (size_t i = 0; i < view.size(); ++i) {
    CasualData& entry = view[i];
    Image* icon = entry.image.Get();
    if (!icon) continue;

    // Pressing the entry previews whatever item the entry holds at that moment.
    if (auto button = icon->gameObject()->GetComponentInParent<Button>()) {
      button->onClick.Clear();
      button->onClick.Add(this, [self, &view, i] {
        if (self) self->ShowDataInHolder(view[i].data, *self->m_player);
      });
    }

    const CasualList* row = nullptr;
    if (entry.data)
      for (const CasualList& r : status)
        if (r.data->assetName() == entry.data->assetName()) {
          row = &r;
          break;
        }

    // An entry whose item is not in the view's catalog cannot be owned or unlocked here:
    // it is hidden rather than shown as a lock that never opens.
    entry.isListed = row != nullptr;
    if (Transform* frameObject = icon->transform().parent()) frameObject->gameObject()->SetActive(entry.isListed);
    if (!row) {
      entry.isUnlocked = false;
      ++unlisted;
      continue;
    }

    if (Image* frame = FrameOf(entry)) frame->SetSprite(row->isUnlocked ? m_unlockImg : m_lockImg);
    icon->SetColor(Color{1, 1, 1, row->isUnlocked ? kUnlockedIconAlpha : kLockedIconAlpha});
    entry.isUnlocked = row->isUnlocked;
    icon->SetSprite(screen::IconOf(row->data));
  }
  if (unlisted > 0)
    Log::Warning("ShopController: " + std::to_string(unlisted) + " of " + std::to_string(view.size()) +
                 " entries name no item of their view's catalog; they are hidden");
}

void ShopController::ShowCoins() { m_coinText->SetText(screen::Digits(m_dataManager->PlayerData()->Coins())); }

void ShopController::SetButtonsInteractable(bool on) {
  for (Button* button : {m_randomUnlockBtn.Get(), m_randomLegendaryUnlockBtn.Get(), m_getCoinsBtn.Get()})
    button->SetInteractable(on);
}

}  // namespace sundae
