/*
 * Plays one shop visit as a state machine stepped by Tick. Each Start step enters its phase,
 * presses at most one button and leaves in pressed_ whether there is something to wait for; a
 * later pass sees the wait end and starts the next step. Timeouts run on world time, so the world
 * has to be stepped between ticks. BeginVisit must come first, because a bot at rest is in Done
 * and Tick then returns true at once. Success and failure both end in Finish, which completes the
 * visit's record.
 */
#include "bot/ShopBot.h"

#include <algorithm>

#include "data/DataManager.h"
#include "data/PlayerData.h"
#include "data/Scenes.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PressButton.h"
#include "runner/Player.h"
#include "shop/ShopController.h"
#include "ui/UiController.h"

namespace sundae {

namespace {
constexpr const char* kLevelShopButton = "ShopBtn";

// False for a missing button as well as for a press that PressButton turns down, so callers can
// store the result as "something was started".
bool Press(const Ref<Button>& button) { return button && PressButton(*button->gameObject()); }
}  // namespace

// The name alone is not enough: the button must also sit under a UiController. The first match
// decides, even when its press fails.
bool ShopBot::OpenShop(World& world) {
  for (const Ref<Button>& button : world.FindObjectsOfType<Button>())
    if (button->gameObject()->name() == kLevelShopButton && button->gameObject()->GetComponentInParent<UiController>())
      return PressButton(*button->gameObject());
  return false;
}

// Looked up afresh on each pass, so no pointer to the controller outlives a scene change.
ShopController* ShopBot::Controller() const {
  if (world_.activeSceneName() != Scenes::kShop) return nullptr;
  return world_.FindObjectOfType<ShopController>().Get();
}

int ShopBot::Coins() const {
  auto manager = world_.FindObjectOfType<DataManager>();
  const PlayerData* progress = manager ? manager->PlayerData() : nullptr;
  return progress ? progress->Coins() : 0;
}

std::vector<std::string> ShopBot::OwnedNames() const {
  std::vector<std::string> names;
  auto manager = world_.FindObjectOfType<DataManager>();
  if (const PlayerData* progress = manager ? manager->PlayerData() : nullptr)
    for (const IData* d : progress->AllData())
      if (d) names.push_back(d->assetName());
  return names;
}

bool ShopBot::TimedOut(double limit) const { return world_.time() - phaseStart_ > limit; }

// Clears pressed_ and restarts the clock, so a Start step must call this before it presses; the
// other way round, the press would be forgotten.
void ShopBot::Enter(Phase next) {
  phase_ = next;
  phaseStart_ = world_.time();
  framesInPhase_ = 0;
  pressed_ = false;
}

void ShopBot::Fail(const std::string& why) {
  visit_.error = why;
  Finish();
}

// Unlocked items are found by comparing asset names with those noted on arrival, not by watching
// the purchase, so whatever raised the count during the visit is listed.
void ShopBot::Finish() {
  visit_.coinsAfter = Coins();
  visit_.unlocked.clear();
  for (const std::string& name : OwnedNames())
    if (std::find(ownedBefore_.begin(), ownedBefore_.end(), name) == ownedBefore_.end())
      visit_.unlocked.push_back(name);
  phase_ = Phase::Done;
}

void ShopBot::BeginVisit() {
  visit_ = ShopVisit{};
  ownedBefore_.clear();
  ++visitCount_;
  Enter(Phase::Opening);
}

bool ShopBot::Tick() {
  // Each pass either waits (returns) or moves to the next phase and goes round again, so a
  // phase with nothing to do costs no frame.
  for (;;) {
    if (phase_ == Phase::Done) return true;
    ShopController* shop = Controller();
    // While leaving, a missing controller is the expected outcome; in the other phases it ends the
    // visit, except that Opening may wait for it up to its timeout.
    if (!shop && phase_ != Phase::Leaving) {
      if (phase_ == Phase::Opening && !TimedOut(kOpenTimeout)) return false;
      Fail(phase_ == Phase::Opening ? "the shop scene did not open" : "the shop scene went away during the visit");
      return true;
    }
    switch (phase_) {
      case Phase::Opening:
        // The controller sets up its views on its first frame, one frame after it was created.
        if (framesInPhase_++ < 1) return false;
        visit_.coinsBefore = Coins();
        ownedBefore_ = OwnedNames();
        StartPreview(*shop);
        continue;
      case Phase::Previewing:
        // A preview that was never pressed or ran out of time does not fail the visit; it just
        // leaves previewed false and buying goes on.
        if (!pressed_ || PreviewEnded(*shop) || TimedOut(kPreviewTimeout)) {
          visit_.previewed = pressed_ && PreviewEnded(*shop);
          StartBuying(*shop);
          continue;
        }
        ++framesInPhase_;
        return false;
      case Phase::Buying:
        // StartBuying keeps pressed_ only if a shuffle began, so pressed_ with no shuffle running
        // now means the shuffle has finished.
        if (!pressed_ || !shop->isShuffling()) {
          visit_.boughtCasual = pressed_;
          StartReward(*shop);
          continue;
        }
        // Unlike the preview and reward waits, a shuffle that overruns ends the whole visit with
        // an error, without pressing back.
        if (TimedOut(kShuffleTimeout)) {
          Fail("the casual unlock's shuffle did not end");
          return true;
        }
        return false;
      case Phase::Rewarding:
        // Any change in the coin count ends the wait, whatever its size; a reward that never
        // arrives costs the timeout and then the bot leaves.
        if (!pressed_ || Coins() != coinsAtPress_ || TimedOut(kRewardTimeout)) {
          Leave(*shop);
          continue;
        }
        return false;
      case Phase::Leaving:
        if (world_.activeSceneName() != Scenes::kShop) {
          Finish();
          return true;
        }
        if (TimedOut(kLeaveTimeout)) {
          Fail("the back button did not leave the shop");
          return true;
        }
        return false;
      case Phase::Done:
        return true;
    }
  }
}

ShopVisit ShopBot::Visit(const std::function<void()>& stepFrame) {
  BeginVisit();
  while (!Tick()) stepFrame();
  return visit_;
}

// ---------------------------------------------------------------- the steps

void ShopBot::StartPreview(ShopController& shop) {
  Enter(Phase::Previewing);
  // Each visit previews the next entry of the casual view, locked or not.
  std::vector<const ShopController::CasualData*> listed;
  for (const auto& entry : shop.casualView())
    if (entry.isListed && entry.image) listed.push_back(&entry);
  if (listed.empty()) return;
  // BeginVisit has already raised visitCount_ to at least 1, so the index starts at 0 and wraps:
  // with three entries, visits 1, 2, 3 and 4 preview entries 0, 1, 2 and 0.
  const auto& entry = *listed[static_cast<size_t>(visitCount_ - 1) % listed.size()];
  pressed_ = Press(entry.image->gameObject()->GetComponentInParent<Button>());
}

bool ShopBot::PreviewEnded(ShopController& shop) const {
  // framesInPhase_ is still 0 on the pass right after the press, when the runner may not have
  // started yet; without that test, standing still would pass for a finished run. A pending
  // ActiveMovement call also means it may move again.
  const Player* runner = shop.player().Get();
  // The run starts with the press; it has ended when the runner stands still for good.
  return !runner || (framesInPhase_ > 0 && !runner->canMoveForward() && !runner->IsInvoking("ActiveMovement"));
}

void ShopBot::StartBuying(ShopController& shop) {
  Enter(Phase::Buying);
  if (Coins() < ShopController::kCasualUnlockPrice) return;
  // A press with nothing left to unlock starts no shuffle: nothing to wait for then.
  pressed_ = Press(shop.randomUnlockBtn()) && shop.isShuffling();
}

void ShopBot::StartReward(ShopController& shop) {
  Enter(Phase::Rewarding);
  // The coin reward's button shows only while a video can be had.
  const Ref<Button>& button = shop.getCoinsBtn();
  if (!button || !button->gameObject()->activeInHierarchy()) return;
  // Taken before the press, so a reward paid during the press itself still shows as a change.
  coinsAtPress_ = Coins();
  pressed_ = Press(shop.getCoinsBtn());
  visit_.tookCoinReward = pressed_;
}

void ShopBot::Leave(ShopController& shop) {
  Enter(Phase::Leaving);
  if (!Press(shop.backBtn())) Fail("the back button could not be pressed");
}

}  // namespace sundae
