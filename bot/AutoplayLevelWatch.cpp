#include "bot/AutoplayLevelWatch.h"

#include <algorithm>

#include "data/DataManager.h"
#include "data/PlayerData.h"
#include "flow/GameController.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "runner/Player.h"

namespace sundae {

namespace {

std::vector<std::string> NamesOf(const DataList& records) {
  std::vector<std::string> names;
  for (const IData* r : records) names.push_back(r ? r->assetName() : std::string());
  return names;
}

PlayerData* ProgressOf(World& world) {
  Ref<DataManager> manager = world.FindObjectOfType<DataManager>();
  return manager ? manager->PlayerData() : nullptr;
}

}  // namespace

// Takes the watch's last look at its level while the controller's object leaves the world,
// before its memory goes: the look between frames comes too late for a level that pays its
// coins and is loaded again in the same frame.
class AutoplayLevelWatch::LastLook : public WorldService {
 public:
  explicit LastLook(World&) {}
  void OnObjectSwept(GameObject& object) override {
    GameController* gc = watch ? watch->controller_.Get() : nullptr;
    if (gc && gc->gameObject() == &object) watch->Note(*gc);
  }
  AutoplayLevelWatch* watch = nullptr;
};

AutoplayLevelWatch::AutoplayLevelWatch(World& world, Ref<GameController> controller)
    : world_(world), controller_(std::move(controller)) {
  world_.Service<LastLook>().watch = this;
  // Raised once for every scoop or fruit the runner takes onto its stack.
  GameController::OnGetIceCream.In(world_).Add(this, [this] { ++report_.pickups; });
}

AutoplayLevelWatch::~AutoplayLevelWatch() {
  GameController::OnGetIceCream.In(world_).Remove(this);
  if (auto* look = world_.FindService<LastLook>(); look && look->watch == this) look->watch = nullptr;
}

void AutoplayLevelWatch::Observe() {
  if (GameController* gc = controller_ ? controller_.Get() : nullptr) Note(*gc);
}

void AutoplayLevelWatch::Note(GameController& level) {
  const GameController* gc = &level;
  DataManager* manager = gc->dataManager().Get();
  PlayerData* progress = manager ? manager->PlayerData() : nullptr;
  if (!progress) return;

  // The level has opened once the progress has loaded and the order is set.
  if (!opened_ && progress->m_firstTimeLoadFile && !gc->currentOrder().empty()) {
    opened_ = true;
    report_.level = progress->Level();
    report_.replay = manager->ReloadLevel();
    report_.order = NamesOf(gc->currentOrder());
    report_.chunks = manager->LevelChunksIndexes();
    unlockedAtStart_ = progress->AllData();
  }
  // The run starts with the order-start press (the level lets the finger steer from then on);
  // the first piece on the stack after it is the first pickup.
  if (opened_ && !pressedAt_ && !gc->gameOver()) pressedAt_ = world_.time();
  if (pressedAt_ && !report_.firstPickup)
    if (const Player* runner = gc->player().Get();
        runner && runner->Icecreams() && runner->Icecreams()->transform().childCount() > 0)
      report_.firstPickup = world_.time() - *pressedAt_;
  // The finish line ends the run: the level takes the finger away again.
  if (pressedAt_ && !report_.steering && gc->gameOver()) report_.steering = world_.time() - *pressedAt_;
  report_.won = gc->judged() && gc->judgedWin();
  report_.revived = gc->revived();
  report_.complete = NamesOf(gc->judgedComplete());
  report_.other = gc->judged() ? NamesOf(gc->otherItems()) : std::vector<std::string>();
  report_.earned = gc->earnedCoins();
  report_.rate = gc->paidCoinRate();
}

AutoplayReport AutoplayLevelWatch::Report(World& world) const {
  AutoplayReport r = report_;
  if (const PlayerData* progress = ProgressOf(world)) {
    r.coins = progress->Coins();
    r.unlockPercent = progress->UnlockPercent();
    if (const IData* next = progress->ToUnlockData()) r.toUnlock = next->assetName();
    for (const IData* record : progress->AllData())
      if (record && std::find(unlockedAtStart_.begin(), unlockedAtStart_.end(), record) == unlockedAtStart_.end())
        r.unlocked = record->assetName();
  }
  return r;
}

}  // namespace sundae
