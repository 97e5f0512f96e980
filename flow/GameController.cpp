// The level controller's start-up, event wiring, the order-start press and touch steering.
#include "flow/GameController.h"

#include "ads/AdsManager.h"
#include "data/DataManager.h"
#include "data/PlayerData.h"
#include "flow/Customer.h"
#include "flow/Shop.h"
#include "level/Gate.h"
#include "level/Holder.h"
#include "level/Icecream.h"
#include "level/LevelGenerator.h"
#include "level/Pit.h"
#include "level/Powder.h"
#include "level/PowderGenerator.h"
#include "level/ProgMechine.h"
#include "level/Sauce.h"
#include "level/SauceGenerator.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/camera/Camera.h"
#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"
#include "platform/content/SettingRules.h"
#include "platform/content/Template.h"
#include "platform/input/Input.h"
#include "platform/render/Material.h"
#include "platform/tween/Tweens.h"
#include "runner/CameraController.h"
#include "runner/Player.h"
#include "ui/MusicManager.h"
#include "ui/UiController.h"

namespace sundae {

SUNDAE_REGISTER_COMPONENT(GameController)

void GameController::Reflect(FieldSink& f) {
  f.Field("m_player", m_player);
  f.Require("m_player", static_cast<bool>(m_player), "the level controller needs the runner (an object with a Player)");
  f.Field("m_ui", m_ui);
  f.Require("m_ui", static_cast<bool>(m_ui),
            "the level controller needs the interface (an object with a UiController)");
  f.Field("m_cam", m_cam);
  f.Require("m_cam", static_cast<bool>(m_cam),
            "the level controller needs the follow camera (an object with a CameraController)");
  f.Field("m_orderCam", m_orderCam);
  f.Require("m_orderCam", static_cast<bool>(m_orderCam), "the level controller needs the order camera");
  f.Field("m_shop", m_shop);
  f.Require("m_shop", static_cast<bool>(m_shop),
            "the level controller needs the shop window's shutter (an object with a Shop)");
  f.Field("m_icecreamMaterials", m_icecreamMaterials);
  // A spare holder put in place of another offers its entry through the Holder on its root.
  const FieldSink::Carries holder{{"Holder"}, {}, "a holder the level controller places"};
  f.Field("m_icecreamHolderPrefab", m_icecreamHolderPrefab, holder);
  f.Field("m_powderHolderPrefab", m_powderHolderPrefab, holder);
  f.Field("m_sauceHolderPrefab", m_sauceHolderPrefab, holder);
  f.Field("m_itemHolderPrefab", m_itemHolderPrefab, holder);
  f.Field("m_customers", m_customers, FieldSink::AtLeast{1});  // each level is played for one
  f.Field("m_customerInfontPos", m_customerInfontPos);
  f.Require("m_customerInfontPos", static_cast<bool>(m_customerInfontPos),
            "the level controller needs the serving point in front of the customer");
  f.Field("m_servedStackHeight", m_servedStackHeight, FieldSink::Range<float>{0, 100});
}

// ---------------------------------------------------------------- start-up

void GameController::Awake() {
  if (!FindPartners()) return;
  stack_ = StackRules(m_player, kStationPauses);
  // The record may call back some frames later, when this controller could be gone.
  Ref<GameController> self = Self<GameController>();
  m_dataManager->PlayerData()->LoadDataFromFile([self] {
    if (self) self->OnLoadDataCompleted();
  });
}

bool GameController::FindPartners() {
  // Find-by-type returns the earliest created, so the managers that survive scene loads are
  // found rather than the new copies that are removing themselves.
  m_dataManager = world().FindObjectOfType<DataManager>();
  m_levelGenerator = world().FindObjectOfType<LevelGenerator>();
  m_ads = world().FindObjectOfType<AdsManager>();
  m_music = world().FindObjectOfType<MusicManager>();
  // The scene's references are the rules of Reflect, which the content check tests before the
  // game starts; a level built by code meets them here.
  return RequirePartners("GameController",
                         {{"a data manager with a progress record", m_dataManager && m_dataManager->PlayerData()},
                          {"a level generator", m_levelGenerator},
                          {"an ads manager", m_ads},
                          {"a sound player (MusicManager)", m_music},
                          {"the runner's stack parent", !m_player || m_player->Icecreams()}},
                         SettingRules::Broken(*this));
}

void GameController::OnLoadDataCompleted() {
  PlayerData& progress = *m_dataManager->PlayerData();

  // 1. The shop window: slides open on the run's first level, is placed open after that.
  const bool firstTime = m_dataManager->FirstTime();
  m_shop->OpenShop(true, firstTime);
  if (!firstTime) m_dataManager->SetFirstTime(true);

  // 2. Hold the runner until the order-start button.
  m_player->DeActiveMovement(0, true, true);

  // 3. The order: the saved one on a replay, a new one otherwise.
  if (m_dataManager->ReloadLevel() && progress.Order()) {
    m_currentOrder = progress.Order();
  } else {
    m_currentOrder->clear();
    SetupOrders();
  }

  // 4. The track, 5. the customer.
  m_levelGenerator->GenerateLevel(*m_dataManager, *m_currentOrder);
  StartCoroutine(SetupCustomers());

  // 6. The order camera's pose, which the finish restores.
  m_orderCamPos = m_orderCam->transform().position();
  m_orderCamRot = m_orderCam->transform().rotation();

  // 7. Coins and level.
  m_ui->ShowCoins(progress.Coins());
  m_ui->ShowLevel(progress.Level());

  // 8. An interstitial after a finished or replayed level. The ad service hears the level
  // first: its caps keep a new player's first levels free of interstitials.
  m_ads->SetPlayerLevel(progress.Level());
  if (!progress.NoAds() && m_dataManager->LevelFinishedCount() >= 1) {
    m_dataManager->SetLevelFinishedCount(0);
    m_ads->ShowIntertial();
  }
}

// ---------------------------------------------------------------- event wiring

void GameController::OnEnable() { Subscribe(true); }

void GameController::OnDisable() { Subscribe(false); }

void GameController::Subscribe(bool add) {
  auto link = [this, add](auto& event, auto handler) {
    if (add)
      event.Add(this, handler);
    else
      event.Remove(this, handler);
  };
  link(m_ads->OnInit, &GameController::OnAdsInit);
  link(m_ads->OnRewardedAdLoad, &GameController::OnRewardedAdLoad);
  Player& p = *m_player;
  link(p.OnGetIcecream, &GameController::OnGetIcecream);
  link(p.OnEnterPit, &GameController::OnEnterPit);
  link(p.OnExitPit, &GameController::OnExitPit);
  link(p.OnEnterPowerZone, &GameController::OnEnterPowerZone);
  link(p.OnExitPowerZone, &GameController::OnExitPowerZone);
  link(p.OnEnterSauceZone, &GameController::OnEnterSauceZone);
  link(p.OnExitSauceZone, &GameController::OnExitSauceZone);
  link(p.OnEnterProgMechine, &GameController::OnEnterProgMechine);
  link(p.OnEnterGate, &GameController::OnEnterGate);
  link(p.OnObsHit, &GameController::OnObsHit);
  link(p.OnEnterFinishLine, &GameController::OnEnterFinishLine);
  UiController& ui = *m_ui;
  link(ui.OnStartBtnClick, &GameController::OnStartBtnClick);
  link(ui.OnWinBtnClick, &GameController::OnWinBtnClick);
  link(ui.OnWin2XBtnClick, &GameController::OnWin2XBtnClick);
  link(ui.OnLooseBtnClick, &GameController::OnLooseBtnClick);
  link(ui.OnReloadBtnClick, &GameController::OnReloadBtnClick);
  link(ui.OnClaimBtnClick, &GameController::OnClaimBtnClick);
  link(ui.OnOrderStartBtnClick, &GameController::OnOrderStartBtnClick);
  link(ui.OnReviveBtnClicked, &GameController::OnReviveBtnClicked);
  link(ui.OnReviveCancelBtnClicked, &GameController::OnReviveCancelBtnClicked);
  link(Icecream::OnSpawn.In(world()), &GameController::OnIcecreamSpawn);
  link(Sauce::OnPouringSauce.In(world()), &GameController::OnPouringSauce);
  link(Powder::OnPouringPowder.In(world()), &GameController::OnPouringPowder);
  link(Holder::OnSpawn.In(world()), &GameController::OnHolderSpawn);
}

// ---------------------------------------------------------------- banner and buttons

void GameController::Start() { ShowBannerUnlessNoAds(); }

void GameController::ShowBannerUnlessNoAds() { m_ads->ShowBanner(!m_dataManager->PlayerData()->NoAds()); }

void GameController::OnAdsInit() {
  Log::Info("--ADS INIT--");
  ShowBannerUnlessNoAds();
}

// The start button's own steps (hiding the start screen) belong to the interface.
void GameController::OnStartBtnClick() {}

void GameController::ActiveCamera() { m_cam->CanFollow(true); }

void GameController::OnOrderStartBtnClick() {
  isGameOver = false;
  m_player->ActiveMovement();
  m_ui->ShowOrder(*m_currentOrder);
  Invoke("ActiveCamera", kFollowDelay, [this] { ActiveCamera(); });

  // The order camera glides to the follow camera's pose at the moment of the press, then
  // hands over to it.
  Tweens& tweens = world().Service<Tweens>();
  const Transform& follow = m_cam->transform();
  tweens.Move(*m_orderCam, follow.position(), kCameraGlideTime);
  Ref<GameObject> orderCam = m_orderCam;
  Ref<GameObject> followCam = m_cam->gameObject()->Self();
  tweens.Rotate(*m_orderCam, follow.eulerAngles(), kCameraGlideTime, RotateMode::Fast)
      .OnComplete([orderCam, followCam] {
        if (orderCam) orderCam->SetActive(false);
        if (followCam) followCam->SetActive(true);
      });

  m_ui->HideSettingBtn();
}

// ---------------------------------------------------------------- steering

void GameController::Update() {
  SteerFromTouch();
  OfferVideos();
}

void GameController::SteerFromTouch() {
  const Input& input = world().Service<Input>();
  if (isGameOver || input.touchCount() == 0) return;
  Ref<Camera> camera = Camera::Main(world());
  if (!camera) return;

  // Only the first finger steers, by its sideways travel in the world since the last frame.
  const Touch touch = input.GetTouch(0);
  const Vec3 world3 = camera->ScreenToWorldPoint(Vec3(touch.position.x, touch.position.y, kTouchDepth));
  const Vec2 point(world3.x, world3.y);

  auto steer = [this, &point] {
    const float dx = point.x - startPos.x;
    if (dx != 0) m_player->SetPosition(Vec3(dx, 0, 0));
    startPos = point;
  };
  if (touch.phase == TouchPhase::Began) startPos = point;
  if (touch.phase == TouchPhase::Moved) steer();
  // A finger held still still steers while the camera moves sideways under it.
  if (touch.phase == TouchPhase::Stationary) steer();
}

}  // namespace sundae
