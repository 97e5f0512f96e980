#pragma once
// The shop scene's controller. It shows the catalog items the shop offers in two views,
// casual (the shop catalog) and legendary (the full catalog), each a grid of entries whose
// frame tells locked from unlocked items. Tapping any entry, locked or not, previews it on
// the shop's own runner: three regular scoops on the stack, the item on a small track in
// front of it, and a short run through it with the level's stack rules. Three buttons
// unlock a random locked item (casual for 200 coins, legendary for a rewarded video) or
// grant 250 coins for a rewarded video; a random unlock runs a visible shuffle over the
// view's locked entries before the winner is unlocked and saved.
//
// The controller has no public operations: it is driven by its lifecycle, the button
// presses and the events it subscribes to while enabled. The read-only views below are for
// the shop's tools (the autoplay bot) and tests.
//
// The class is split over three files:
//   ShopController.cpp         lifecycle, event wiring, tabs, back button, view set-up
//   ShopControllerPreview.cpp  the item preview and the preview run's reactions
//   ShopControllerUnlock.cpp   random unlocks, the coin reward and the shuffle
#include <functional>
#include <string>
#include <vector>

#include "data/IData.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "runner/StackRules.h"

namespace sundae {

class AdsManager;
class Button;
class DataManager;
class FieldSink;
class Gate;
class Icecream;
class Image;
class Player;
class Powder;
class PowderGenerator;
class ProgMechine;
class Sauce;
class SauceGenerator;
class Sprite;
class Template;
class Text;

class ShopController : public Component {
 public:
  // Prices and rewards.
  static constexpr int kCasualUnlockPrice = 200;
  static constexpr int kCoinReward = 250;
  // Icon alpha (out of 255) of an unlocked and of a locked entry; tab alpha when selected
  // and when not.
  static constexpr float kUnlockedIconAlpha = 255.0f / 255.0f;
  static constexpr float kLockedIconAlpha = 100.0f / 255.0f;
  static constexpr float kSelectedTabAlpha = 255.0f / 255.0f;
  static constexpr float kUnselectedTabAlpha = 120.0f / 255.0f;
  // The shuffle: the first wait and the growth of every later one, in hundredths of a
  // second, and the interval beyond which the last pick wins (11 picks in all).
  static constexpr int kShuffleFirstWaitHundredths = 20;
  static constexpr int kShuffleGrowthHundredths = 1;
  static constexpr int kShuffleLastWaitHundredths = 30;
  // The runner's start on the preview track for a scoop or sauce, and for a powder or item.
  static constexpr float kRunnerStartNear = 0.5f;
  static constexpr float kRunnerStartFar = 1.1f;
  static constexpr float kRunnerHeight = 0.5f;
  // A powder station's or item machine's trigger is pulled this far towards the runner.
  static constexpr float kStationTriggerOffset = -0.5f;
  // How long the preview's runner stands at a powder zone, a sauce zone and an item machine.
  static constexpr StackRules::Pauses kStationPauses{1.0f, 1.0f, 2.0f};

  // One entry of a view (set in the scene, updated at run time).
  struct CasualData {
    // The entry's icon. Its parent object carries the frame image; the entry's button is the
    // first one on the icon's object or an ancestor.
    Ref<Image> image;
    // The catalog item the entry offers.
    const IData* data = nullptr;
    // Whether the player owns the item; written by the view set-up.
    bool isUnlocked = false;
    // Whether the item was found in the view's source catalog at the last set-up. Entries
    // that were not are hidden and never drawn by a random unlock. Run-time state only.
    bool isListed = false;

    void Reflect(FieldSink& f);
  };

  // One row of the unlock status list built while a view is set up.
  struct CasualList {
    const IData* data = nullptr;
    bool isUnlocked = false;
  };

  void Reflect(FieldSink& f) override;

  // ---- read-only views for tools and tests
  const std::vector<CasualData>& casualView() const { return m_casualView; }
  const std::vector<CasualData>& legendaryView() const { return m_legendaryView; }
  const Ref<GameObject>& casualViewParent() const { return m_casualViewParent; }
  const Ref<GameObject>& legendaryViewParent() const { return m_legendaryViewParent; }
  const Ref<Button>& casualBtn() const { return m_casualBtn; }
  const Ref<Button>& legendaryBtn() const { return m_legendaryBtn; }
  const Ref<Button>& randomUnlockBtn() const { return m_randomUnlockBtn; }
  const Ref<Button>& getCoinsBtn() const { return m_getCoinsBtn; }
  const Ref<Button>& randomLegendaryUnlockBtn() const { return m_randomLegendaryUnlockBtn; }
  const Ref<Button>& backBtn() const { return m_backBtn; }
  const Ref<Text>& coinText() const { return m_coinText; }
  const Ref<Player>& player() const { return m_player; }
  const Ref<AdsManager>& ads() const { return m_ads; }
  const Ref<DataManager>& dataManager() const { return m_dataManager; }
  const Ref<GameObject>& icecreamShowHolder() const { return m_icecreamShowHolder; }
  const Ref<GameObject>& sauceShowHolder() const { return m_sauceShowHolder; }
  const Ref<GameObject>& powderShowHolder() const { return m_powderShowHolder; }
  const Ref<GameObject>& itemShowHolder() const { return m_itemShowHolder; }
  const Sprite* lockImg() const { return m_lockImg; }
  const Sprite* unlockImg() const { return m_unlockImg; }
  const Sprite* selectImg() const { return m_selectImg; }
  // True while a random unlock's shuffle runs.
  bool isShuffling() const { return m_shuffle.Running(); }

 protected:
  // Creation: finds the data manager and the ads manager that outlive scene loads and stops
  // the runner for good (sideways moves allowed). Without one of its partners the shop
  // refuses to run (see RequirePartners), so the handlers below use them unguarded.
  void Awake() override;
  // Subscribes to the runner's, the stations' class-wide and the ads manager's events;
  // OnDisable removes the same handlers, so nothing outlives the scene.
  void OnEnable() override;
  void OnDisable() override;
  // First frame: builds both views, hooks up the buttons, shows the coins and the casual tab.
  void Start() override;
  // Every frame: which of the tab's buttons show (the video buttons come and go with the
  // videos).
  void Update() override;

 private:
  // ---- lifecycle, tabs and views (ShopController.cpp)
  void Subscribe(bool add);
  void OnCasualBtnClick();
  void OnLegendaryBtnClick();
  void OnBackBtnClick();
  void ShowTabButtons();
  // Builds the status list from `source` and brings every entry of `view` up to date.
  void SetupView(std::vector<CasualData>& view, const DataList& source);
  void ShowCoins();
  void SetButtonsInteractable(bool on);
  static Image* FrameOf(const CasualData& entry);

  // ---- preview (ShopControllerPreview.cpp)
  void ShowDataInHolder(const IData* data, Player& player);
  // Puts the item's piece on its place; true when it is a station that stops the runner.
  bool PlacePreviewPiece(const IData& data, GameObject& place);
  void RebuildPreviewStack(Player& player);
  void OnGetIcecream(Icecream& icecream);
  void OnEnterPowerZone(PowderGenerator& powderGen);
  void OnEnterSauceZone(SauceGenerator& sauceGen);
  void OnExitSauceZone();
  void OnEnterProgMechine(ProgMechine& progMechine);
  void OnEnterGate(Gate& gate);
  void OnEnterFinishLine();
  void OnPouringSauce(Sauce& sauce);
  void OnPouringPowder(Powder& powder, Icecream* icecream);

  // ---- random unlocks and coins (ShopControllerUnlock.cpp)
  void UnlockRandom();
  void UnlockRandomLegendary();
  void GetCoins();
  void OnRewardedAdLoad(const std::string& placementName);
  void OnRewardedAdError(const std::string& adUnitId);
  void StartLegendaryShuffle();
  static std::vector<CasualData> Candidates(const std::vector<CasualData>& view);
  void StartShuffle(std::vector<CasualData> candidates);
  Routine Randomize(std::vector<CasualData> list, std::function<void(CasualData)> completed);
  void OnRandomizeCompleted(CasualData randData);

  const Sprite* m_lockImg = nullptr;
  const Sprite* m_unlockImg = nullptr;
  const Sprite* m_selectImg = nullptr;
  std::vector<CasualData> m_casualView;
  Ref<GameObject> m_casualViewParent;
  Ref<Button> m_casualBtn;
  std::vector<CasualData> m_legendaryView;
  Ref<GameObject> m_legendaryViewParent;
  Ref<Button> m_legendaryBtn;
  Ref<Button> m_randomUnlockBtn;
  Ref<Button> m_getCoinsBtn;
  Ref<Button> m_randomLegendaryUnlockBtn;
  Ref<Button> m_backBtn;
  bool m_legendaryTab = false;  // which tab is shown
  Ref<Text> m_coinText;
  // Optional: shows the name of the item being tried (the entries show pictures only, a name
  // would be too small to read on a phone).
  Ref<Text> m_previewNameText;
  Ref<GameObject> m_icecreamShowHolder;
  Ref<GameObject> m_sauceShowHolder;
  Ref<GameObject> m_powderShowHolder;
  Ref<GameObject> m_itemShowHolder;
  Ref<DataManager> m_dataManager;
  Ref<AdsManager> m_ads;
  Ref<Player> m_player;
  const Template* m_regularIcecreamPrefab = nullptr;

  // What the runner's events do to the preview's stack, with the shop's pauses.
  StackRules stack_;
  // The shuffle under way, if any: only one runs at a time.
  RoutineHandle m_shuffle;
  // A legendary reward that arrived while a shuffle ran; it is honoured when that one ends.
  bool m_pendingLegendaryReward = false;
};

}  // namespace sundae
