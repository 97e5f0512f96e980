// The shop controller's lifecycle, event wiring, tabs, back button and view set-up.
#include "shop/ShopController.h"

#include <algorithm>

#include "ads/AdsManager.h"
#include "data/DataManager.h"
#include "data/PlayerData.h"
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
constexpr const char* kLevelScene = "GeneratorChristmas";
[[maybe_unused]] const bool kNeedsLevelScene = ContentRequirements::RequireScene(kLevelScene, "ShopController");
}  // namespace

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
  f.Field("m_casualViewParent", m_casualViewParent);
  f.Field("m_casualBtn", m_casualBtn);
  f.Field("m_legendaryView", m_legendaryView);
  f.Field("m_legendaryViewParent", m_legendaryViewParent);
  f.Field("m_legendaryBtn", m_legendaryBtn);
  f.Field("m_randomUnlockBtn", m_randomUnlockBtn);
  f.Field("m_getCoinsBtn", m_getCoinsBtn);
  f.Field("m_randomLegendaryUnlockBtn", m_randomLegendaryUnlockBtn);
  f.Field("m_backBtn", m_backBtn);
  f.Field("m_coinText", m_coinText);
  f.Field("m_previewNameText", m_previewNameText);
  f.Field("m_icecreamShowHolder", m_icecreamShowHolder);
  f.Field("m_sauceShowHolder", m_sauceShowHolder);
  f.Field("m_powderShowHolder", m_powderShowHolder);
  f.Field("m_itemShowHolder", m_itemShowHolder);
  f.Field("m_player", m_player);
  f.Field("m_regularIcecreamPrefab", m_regularIcecreamPrefab);
}

// ---------------------------------------------------------------- lifecycle

void ShopController::Awake() {
  if (m_player) m_player->DeActiveMovement(0, true, true);
  // Find-by-type returns the earliest created: the managers kept across scene loads, not
  // copies in this scene that are removing themselves.
  m_dataManager = world().FindObjectOfType<DataManager>();
  m_ads = world().FindObjectOfType<AdsManager>();
  if (!m_dataManager || !m_dataManager->PlayerData())
    Log::Error("ShopController: no data manager with a progress record; the shop shows nothing to unlock");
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
  if (Player* p = m_player.Get()) {
    link(p->OnGetIcecream, &ShopController::OnGetIcecream);
    link(p->OnEnterPowerZone, &ShopController::OnEnterPowerZone);
    link(p->OnEnterSauceZone, &ShopController::OnEnterSauceZone);
    link(p->OnExitSauceZone, &ShopController::OnExitSauceZone);
    link(p->OnEnterProgMechine, &ShopController::OnEnterProgMechine);
    link(p->OnEnterGate, &ShopController::OnEnterGate);
    link(p->OnEnterFinishLine, &ShopController::OnEnterFinishLine);
  }
  link(Powder::OnPouringPowder.In(world()), &ShopController::OnPouringPowder);
  link(Sauce::OnPouringSauce.In(world()), &ShopController::OnPouringSauce);
  if (AdsManager* ads = m_ads.Get()) {
    link(ads->OnRewardedAdLoad, &ShopController::OnRewardedAdLoad);
    link(ads->OnRewardedAdError, &ShopController::OnRewardedAdError);
  }
}

void ShopController::Start() {
  // 1. Both views.
  const DataList none;
  const DataList shopCatalog = m_dataManager ? m_dataManager->ShopDatas() : none;
  const DataList fullCatalog = m_dataManager ? m_dataManager->AllData() : none;
  SetupView(m_casualView, shopCatalog);
  SetupView(m_legendaryView, fullCatalog);

  // 2. The buttons.
  auto listen = [this](const Ref<Button>& button, const char* field, void (ShopController::*handler)()) {
    if (Button* b = button.Get())
      b->onClick.Add(this, handler);
    else
      Log::Error(std::string("ShopController: ") + field + " is not set in the scene");
  };
  listen(m_randomUnlockBtn, "m_randomUnlockBtn", &ShopController::UnlockRandom);
  listen(m_randomLegendaryUnlockBtn, "m_randomLegendaryUnlockBtn", &ShopController::UnlockRandomLegendary);
  listen(m_getCoinsBtn, "m_getCoinsBtn", &ShopController::GetCoins);
  listen(m_casualBtn, "m_casualBtn", &ShopController::OnCasualBtnClick);
  listen(m_legendaryBtn, "m_legendaryBtn", &ShopController::OnLegendaryBtnClick);
  listen(m_backBtn, "m_backBtn", &ShopController::OnBackBtnClick);

  // 3. The casual unlock needs its price.
  const PlayerData* progress = m_dataManager ? m_dataManager->PlayerData() : nullptr;
  const int coins = progress ? progress->Coins() : 0;
  if (coins < kCasualUnlockPrice && m_randomUnlockBtn) m_randomUnlockBtn->SetInteractable(false);

  // 4. The coins, 5. the casual tab (its selected look comes from the scene).
  ShowCoins();
  screen::SetShown(m_casualViewParent, true);
  screen::SetShown(m_legendaryViewParent, false);
  screen::SetShown(m_randomUnlockBtn, true);
  screen::SetShown(m_getCoinsBtn, true);
  screen::SetShown(m_randomLegendaryUnlockBtn, false);
}

// ---------------------------------------------------------------- tabs and back

namespace {
void SetTabAlpha(const Ref<Button>& tab, float alpha) {
  if (!tab) return;
  if (auto image = tab->gameObject()->GetComponent<Image>()) image->SetColor(Color{1, 1, 1, alpha});
}
}  // namespace

void ShopController::OnCasualBtnClick() {
  screen::SetShown(m_casualViewParent, true);
  screen::SetShown(m_legendaryViewParent, false);
  SetTabAlpha(m_casualBtn, kSelectedTabAlpha);
  SetTabAlpha(m_legendaryBtn, kUnselectedTabAlpha);
  screen::SetShown(m_randomUnlockBtn, true);
  screen::SetShown(m_randomLegendaryUnlockBtn, false);
  screen::SetShown(m_getCoinsBtn, true);
}

void ShopController::OnLegendaryBtnClick() {
  screen::SetShown(m_casualViewParent, false);
  screen::SetShown(m_legendaryViewParent, true);
  SetTabAlpha(m_casualBtn, kUnselectedTabAlpha);
  SetTabAlpha(m_legendaryBtn, kSelectedTabAlpha);
  screen::SetShown(m_randomUnlockBtn, false);
  screen::SetShown(m_randomLegendaryUnlockBtn, true);
  screen::SetShown(m_getCoinsBtn, false);
}

// Leaving ends a running shuffle with the scene: nothing is unlocked or saved then.
void ShopController::OnBackBtnClick() { world().LoadScene(kLevelScene); }

// ---------------------------------------------------------------- views

Image* ShopController::FrameOf(const CasualData& entry) {
  Image* icon = entry.image.Get();
  Transform* parent = icon ? icon->transform().parent() : nullptr;
  return parent ? parent->gameObject()->GetComponent<Image>().Get() : nullptr;
}

void ShopController::SetupView(std::vector<CasualData>& view, const DataList& source) {
  const PlayerData* progress = m_dataManager ? m_dataManager->PlayerData() : nullptr;
  const DataList unlocked = progress ? progress->AllData() : DataList{};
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
        if (self && self->m_player) self->ShowDataInHolder(view[i].data, *self->m_player);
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

void ShopController::ShowCoins() {
  const PlayerData* progress = m_dataManager ? m_dataManager->PlayerData() : nullptr;
  if (m_coinText) m_coinText->SetText(screen::Digits(progress ? progress->Coins() : 0));
}

void ShopController::SetButtonsInteractable(bool on) {
  for (const Ref<Button>* b : {&m_randomUnlockBtn, &m_randomLegendaryUnlockBtn, &m_getCoinsBtn})
    if (Button* button = b->Get()) button->SetInteractable(on);
}

}  // namespace sundae
