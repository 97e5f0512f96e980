#pragma once
// The level controller: one lives in the level scene and drives one level, from the scene's
// load to its next load. It finds its partners, has the progress record loaded, opens the
// shop window's shutter, sets up the order, the track and the customer, keeps the partners'
// events wired to its handlers, starts the run when the order-start button is pressed, and
// turns the finger's sideways travel into steering of the runner.
//
// Every level ends with the level scene being loaded again, so a controller never sees more
// than one level; what must outlive a level lives in the data manager and the progress
// record.
//
// The class is split over several files:
//   GameController.cpp            start-up, event wiring, the order-start press and steering
//   GameControllerSetup.cpp       the order and the customer of a new or replayed level
//   GameControllerCollection.cpp  what the runner collects and the order checks
//   GameControllerFinish.cpp      the finish line, serving and the level result
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/CarriedPiece.h"
#include "data/IData.h"
#include "level/StackEvents.h"
#include "platform/ClassEvent.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Routine.h"
#include "runner/StackRules.h"

namespace sundae {

class AdsManager;
class CameraController;
class Customer;
class DataManager;
class Gate;
class Holder;
class Icecream;
class LevelGenerator;
class Material;
class MusicManager;
class Pit;
class Player;
class Powder;
class PowderGenerator;
class ProgMechine;
class Sauce;
class SauceGenerator;
class Shop;
class Template;
class UiController;

class GameController : public Component {
 public:
  // Timings of the order-start press.
  static constexpr float kCameraGlideTime = 1.0f;
  static constexpr float kFollowDelay = 1.5f;
  // Touches are turned into world points at this distance in front of the main camera.
  static constexpr float kTouchDepth = 10.0f;
  // The customer's walk-in.
  static constexpr float kCustomerWalkTime = 1.0f;
  // How long the runner stands at a powder zone, a sauce zone and an item machine.
  static constexpr StackRules::Pauses kStationPauses{2.0f, 1.0f, 2.0f};

  // Class-wide stack events the pipe stations follow: a scoop or fruit was collected, and
  // the stack was knocked off (with the number of pieces carried). The same events as
  // StackEvents', which the stations subscribe to.
  static inline const ClassEvent<>& OnGetIceCream = StackEvents::OnGetIceCream;
  static inline const ClassEvent<int>& OnLooseIceCream = StackEvents::OnLooseIceCream;

  // ---- read-only views for the level's tools and tests
  // Whether touches are ignored: true until the run starts, and again from the finish line.
  bool gameOver() const { return isGameOver; }
  // The level's order, in draw order: the very list the progress record keeps for a replay.
  const DataList& currentOrder() const { return *m_currentOrder; }
  // Spare holders of the last holder check.
  const std::vector<Ref<Holder>>& spareHolders() const { return holders; }
  const Ref<Player>& player() const { return m_player; }
  const Ref<UiController>& ui() const { return m_ui; }
  const Ref<CameraController>& followCamera() const { return m_cam; }
  const Ref<GameObject>& orderCamera() const { return m_orderCam; }
  const Ref<Shop>& shop() const { return m_shop; }
  const Ref<AdsManager>& ads() const { return m_ads; }
  const Ref<MusicManager>& music() const { return m_music; }
  const Ref<DataManager>& dataManager() const { return m_dataManager; }
  const Ref<LevelGenerator>& levelGenerator() const { return m_levelGenerator; }
  const std::vector<Ref<Customer>>& customers() const { return m_customers; }
  const Ref<Customer>& customer() const { return m_customer; }
  const Vec3& orderCamPos() const { return m_orderCamPos; }
  // The scene's setting (m_servedStackHeight); tests set it too.
  void SetServedStackHeight(float height) { m_servedStackHeight = height; }
  const Quat& orderCamRot() const { return m_orderCamRot; }
  const Vec2& touchStart() const { return startPos; }
  int32_t earnedCoins() const { return m_earnedCoins; }
  int32_t earnCoinRate() const { return m_earnCoinRate; }

  void Reflect(FieldSink& f) override;

 protected:
  // Creation: finds the data manager, level generator, ads manager and sound player, and
  // asks the progress record to load. On every level but the run's first the record calls
  // back at once, so the load-completed sequence runs here, before OnEnable and Start.
  // Without one of its partners the controller refuses to run (see RequirePartners), so the
  // handlers below use them unguarded.
  void Awake() override;
  // Subscribes the handlers of the partners' events, in a fixed order; OnDisable removes
  // them in the same order.
  void OnEnable() override;
  void OnDisable() override;
  // First frame: the banner, unless the no-adverts switch is on.
  void Start() override;
  // Every frame: touch steering, and which of the result screens' video buttons show.
  void Update() override;

 private:
  // ---- start-up and run (GameController.cpp)
  // Finds the managers by type; false (and the controller refuses to run) when a partner is
  // missing.
  bool FindPartners();
  void Subscribe(bool add);
  void OnLoadDataCompleted();
  void ShowBannerUnlessNoAds();
  void OnAdsInit();
  void OnStartBtnClick();
  void OnOrderStartBtnClick();
  // Reached through the timed call "ActiveCamera": the follow camera starts following.
  void ActiveCamera();
  void SteerFromTouch();

  // ---- order and customer (GameControllerSetup.cpp)
  // Draws a new order into m_currentOrder and has the progress record refer to it. Never
  // waits.
  void SetupOrders();
  // Chooses, dresses and walks in the customer; 1 s later its bubble shows the order.
  Routine SetupCustomers();

  // ---- collection (GameControllerCollection.cpp)
  void OnGetIcecream(Icecream& icecream);
  void OnIcecreamSpawn(Icecream& icecream);
  void OnEnterPit(Pit& pit);
  void OnExitPit();
  void OnEnterPowerZone(PowderGenerator& powderGen);
  void OnExitPowerZone(PowderGenerator& powderGen);
  void OnEnterSauceZone(SauceGenerator& sauceGen);
  void OnExitSauceZone();
  void OnEnterProgMechine(ProgMechine& progMechine);
  void OnEnterGate(Gate& gate);
  void OnPouringSauce(Sauce& sauce);
  void OnPouringPowder(Powder& powder, Icecream* icecream);
  void OnObsHit();
  void OnHolderSpawn(Holder& holder);
  // The carried pieces, bottom first, as the order rules see them.
  std::vector<CarriedPiece> CarriedPieces() const;
  // The order checks on the stack as it is now.
  DataList WhichOrderIsComplete() const;
  DataList IsOtherOrderInPlayer() const;
  bool CheckGameResult() const;
  // Reached only through the timed call "CheckOrderCompleted": ticks the complete entries.
  void CheckOrderCompleted();
  // Cancels a pending tick update and schedules one `delay` seconds from now, so a burst of
  // pours updates the ticks once.
  void RearmTickUpdate(float delay);
  // The revive's repair: removes wrong scoops and fruits, replaces wrong powders, sauces and
  // items by the order's.
  void RemoveWrongItems();
  // The holder check, 0.2 s after the first holder of a batch reports: makes sure every
  // order entry is offered somewhere, replacing spare holders where needed.
  Routine IsLastHolder();
  void CheckHoldersHaveAllOrders();
  const Template* HolderTemplateFor(const IData& entry) const;

  // ---- finish and result (GameControllerFinish.cpp)
  void OnEnterFinishLine();
  void OnRewardedAdLoad(const std::string& placementName);
  void OnLooseBtnClick();
  void OnReloadBtnClick();
  void OnClaimBtnClick();
  void OnReviveBtnClicked();
  void OnReviveCancelBtnClicked();
  // The serving sequence: from the finish line to the judgement in front of the customer.
  Routine MoveIcecreamInFrontOfCustomer();
  // The customer's reaction to the judged stack, then the win or lose panel.
  Routine RunGirlAnim(bool gameResult, DataList currectOrderIndexed);
  int32_t CalculateEarnedCoins(const DataList& currectOrderIndexed) const;
  // Judges the stack as it is now and starts the customer's reaction; a loss is first offered
  // a revive when `offerReviveOnLoss` (at the finish, not after the revive's answer) and the
  // revive would win it.
  void JudgeAndReact(bool offerReviveOnLoss);
  // Reached through the timed call "OnRemoveItemsCompleted", half a second after a revive.
  void OnRemoveItemsCompleted();
  void Revive();
  // Pays a won level's coins times `rate`, once per level: shows the result again with them
  // when asked, saves, hides the multiplied-coins button when asked, and shows the new-item
  // panel.
  void PayWinCoins(int32_t rate, bool showResultAgain, bool hideWin2xBtn);
  // Shows the revive button and the multiplied-coins button while their screens are up, each
  // only when pressing it can get its reward now.
  void OfferVideos();
  void ShowNewItemPanel();
  void Save();
  // Loads the active scene again by its index: the end of every level.
  void ReloadLevel();

 public:
  // Win panel buttons; public, as the win screen's tools call them too.
  void OnWinBtnClick();
  void OnWin2XBtnClick();

  // ---- what the collection and the judgement found, for the level's tools and tests
  const DataList& otherItems() const { return howManyOtherOrderInPlayer; }
  const std::vector<Ref<Holder>>& reportedHolders() const { return m_holders; }
  bool holderCheckRunning() const { return lastHolderCoroutine.Running(); }
  // Whether the customer's reaction has started, with the outcome and the complete entries
  // it was given.
  bool judged() const { return m_judged; }
  bool judgedWin() const { return m_judgedWin; }
  const DataList& judgedComplete() const { return m_judgedComplete; }
  // Whether a revive repaired the stack, and the multiplier the won coins were paid with (1
  // until they are paid, and for plain coins).
  bool revived() const { return m_revived; }
  int32_t paidCoinRate() const { return m_paidCoinRate; }

 private:
  // While set, touches do not steer. Cleared when the run starts, set at the finish line.
  bool isGameOver = true;
  Ref<Player> m_player;
  Ref<UiController> m_ui;
  Ref<CameraController> m_cam;
  Ref<GameObject> m_orderCam;
  Ref<Shop> m_shop;
  Ref<AdsManager> m_ads;
  Ref<MusicManager> m_music;
  Ref<DataManager> m_dataManager;
  Ref<LevelGenerator> m_levelGenerator;
  std::vector<const Material*> m_icecreamMaterials;
  const Template* m_icecreamHolderPrefab = nullptr;
  const Template* m_powderHolderPrefab = nullptr;
  const Template* m_sauceHolderPrefab = nullptr;
  const Template* m_itemHolderPrefab = nullptr;
  std::vector<Ref<Customer>> m_customers;
  Ref<Customer> m_customer;
  Ref<GameObject> m_customerInfontPos;
  // Optional: the tallest the served stack may stand, in world units (ServedStack.h); 0 keeps
  // the fixed scales of the serving.
  float m_servedStackHeight = 0;
  Vec3 m_orderCamPos{0, 0, 0};
  Quat m_orderCamRot{1, 0, 0, 0};
  // The level's order, in draw order. The progress record refers to this same list, and the
  // holders and the level generator receive it too; nobody changes it during the level.
  std::shared_ptr<DataList> m_currentOrder = std::make_shared<DataList>();
  Vec2 startPos{0, 0};
  DataList howManyOtherOrderInPlayer;
  int32_t m_earnedCoins = 0;
  int32_t m_earnCoinRate = 1;
  std::vector<Ref<Holder>> m_holders;
  RoutineHandle lastHolderCoroutine;
  // Spare holders of the last holder check.
  std::vector<Ref<Holder>> holders;

  // What the runner's events do to the stack, with the level's pauses at the stations.
  StackRules stack_;

  // ---- the end of the level, whose steps each happen once
  bool m_judged = false;
  bool m_judgedWin = false;
  DataList m_judgedComplete;
  bool m_reviveOffered = false;  // the revive panel waits for an answer
  bool m_revived = false;
  bool m_winCoinsPaid = false;
  int32_t m_paidCoinRate = 1;
};

}  // namespace sundae
