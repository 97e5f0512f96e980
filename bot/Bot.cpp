#include "bot/Bot.h"

#include <algorithm>
#include <cmath>

#include "data/DataManager.h"
#include "data/PlayerData.h"
#include "flow/GameController.h"
#include "platform/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/services/LocalAdProvider.h"
#include "platform/services/OutsideServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/PressButton.h"
#include "runner/Player.h"
#include "ui/UiController.h"

namespace sundae {

namespace {

// How well the bot plays varies from level to level: the chance that it judges a holder, a
// station or an obstacle right. It is the practised player, the ceiling a designer compares
// the novice against: it knows the flavours on sight, misreads a thing now and then, and on
// an off day somewhat more often, but never plays a whole level the wrong way round.
constexpr float kOffDayChance = 0.0f;
constexpr float kOffDaySkill[] = {0.8f, 0.9f};
constexpr float kGoodDaySkill[] = {1.0f, 1.0f};
// How much more the practised player weighs what it must avoid than a new player does.
constexpr float kSkilledCaution = 2.5f;
// It takes the multiplied coins this often when it can.
constexpr float kMultipliedChance = 0.4f;
// Its finger moves the runner sideways at most this fast (units per second).
constexpr float kLateralSpeed = 3.5f;
// It looks this far ahead, and looks again every few frames.
constexpr float kLookAhead = 6.0f;
constexpr int kFramesBetweenLooks = 8;
constexpr float kLaneStep = 0.15f;
constexpr float kObstacleMargin = 0.12f;
constexpr float kHandWobble = 0.05f;
// Without a reward this long after the multiplied-coins press, it takes the plain coins.
constexpr float kRewardPatience = 3.0f;

// The novice: its finger's pace (one lane, the distance between a holder's two sides, per
// 0.25 s), how often it looks, and how often and how long it heads one lane off the one it
// meant.
constexpr float kNoviceLaneWidth = 0.6f;
constexpr float kNoviceLateralSpeed = kNoviceLaneWidth / 0.25f;
constexpr int kNoviceFramesBetweenLooks = 4;
// What it sees it reads right (the flavours on the screen); its mistakes are lanes.
constexpr float kNoviceSkill[] = {1.0f, 1.0f};
constexpr float kNoviceMisjudged = 0.2f;
constexpr double kNoviceMisjudgedFor = 0.8;

const char* const kButtons[] = {"OrderStartBtn", "WinBtn",    "Win2XBtn",       "LoseBtn",
                                "ClaimBtn",      "ReviveBtn", "ReviveCancelBtn"};

void CollectButtons(GameObject& obj, std::unordered_map<std::string, Ref<GameObject>>& out) {
  if (obj.GetComponent<sundae::Button>())
    for (const char* name : kButtons)
      if (obj.name() == name && !out.count(name)) out[name] = obj.Self();
  for (Transform* child : obj.transform().children()) CollectButtons(*child->gameObject(), out);
}

}  // namespace

Bot::Bot(uint64_t seed, BotStyle style) : style_(style), random_(seed), noviceRandom_(seed ^ 0x9e3779b97f4a7c15ull) {}

Bot::~Bot() = default;

void Bot::NewLevel(World& world, const Ref<GameController>& level) {
  finger_.Lift(world);
  level_ = level;
  ui_ = level->ui();
  buttons_.clear();
  if (ui_) CollectButtons(*ui_->gameObject(), buttons_);
  const float* skill = random_.Chance(kOffDayChance) ? kOffDaySkill : kGoodDaySkill;
  if (style_ == BotStyle::Novice) skill = kNoviceSkill;
  eyes_ = std::make_unique<BotEyes>(random_, random_.Range(skill[0], skill[1]));
  planned_ = false;
  reviveChosen_ = winChosen_ = multiplied_ = false;
  lane_ = 0;
  misjudgedUntil_ = 0;
  framesToLook_ = 0;
}

GameObject* Bot::Button(const std::string& name) {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second ? it->second.Get() : nullptr;
}

bool Bot::Shown(const std::string& name) {
  GameObject* b = Button(name);
  return b && b->activeInHierarchy();
}

bool Bot::AdvertShowing(World& world) const {
  OutsideServices* services = world.FindService<OutsideServices>();
  LocalAdProvider* ads = services ? services->localAds() : nullptr;
  return ads && ads->showing();
}

bool Bot::NoAds(GameController& level) const {
  const DataManager* manager = level.dataManager().Get();
  return manager && manager->PlayerData() && manager->PlayerData()->NoAds();
}

void Bot::PressSoon(World& world, const std::string& button, float delay) {
  if (!planned_ || plan_.button != button) {
    plan_ = {button, world.time() + delay};
    planned_ = true;
  }
  if (world.time() < plan_.at) return;
  planned_ = false;
  if (GameObject* b = Button(button)) PressButton(*b);
}

void Bot::Act(World& world) {
  if (!level_) {
    Ref<GameController> level = world.FindObjectOfType<GameController>();
    if (!level) return;
    NewLevel(world, level);
  }
  GameController& level = *level_;
  // Nothing can be touched while an advert covers the screen.
  if (AdvertShowing(world)) {
    finger_.Lift(world);
    return;
  }
  if (!level.gameOver()) {
    Run(world, level);
    return;
  }
  finger_.Lift(world);
  EndScreens(world, level);
}

void Bot::EndScreens(World& world, GameController& level) {
  // The revive panel: its revive button shows only while a revive can be had.
  if (Shown("ReviveCancelBtn")) {
    if (!reviveChosen_) {
      reviveChosen_ = true;
      const bool noAds = NoAds(level);
      // With adverts the video must start at once: the offer's countdown keeps running.
      if (Shown("ReviveBtn"))
        plan_ = {"ReviveBtn", world.time() + (noAds ? random_.Range(0.3f, 1.2f) : 0.0f)};
      else
        plan_ = {"ReviveCancelBtn", world.time() + random_.Range(0.3f, 1.5f)};
      planned_ = true;
    }
    if (planned_) PressSoon(world, plan_.button, 0);
    return;
  }
  if (Shown("ClaimBtn")) {
    PressSoon(world, "ClaimBtn", random_.Range(0.8f, 2.0f));
    return;
  }
  if (Shown("WinBtn")) {
    if (!winChosen_) {
      winChosen_ = true;
      // The multiplied-coins button shows only while it can pay out.
      const bool canMultiply = Shown("Win2XBtn");
      const bool multiply = canMultiply && random_.Chance(kMultipliedChance);
      // The meter sweeps meanwhile, so the wait decides where it stops.
      plan_ = {multiply ? "Win2XBtn" : "WinBtn", world.time() + random_.Range(0.5f, 2.5f)};
      planned_ = true;
    }
    if (planned_) {
      const bool pressingMultiplied = plan_.button == "Win2XBtn";
      PressSoon(world, plan_.button, 0);
      if (pressingMultiplied && !planned_) {
        multiplied_ = true;
        multipliedAt_ = world.time();
      }
    } else if (multiplied_ && world.time() > multipliedAt_ + kRewardPatience) {
      // No reward came: the plain coins then.
      multiplied_ = false;
      PressSoon(world, "WinBtn", 0.3f);
    } else if (!multiplied_) {
      PressSoon(world, "WinBtn", 0.3f);
    }
    return;
  }
  if (Shown("LoseBtn")) {
    PressSoon(world, "LoseBtn", random_.Range(0.5f, 1.5f));
    return;
  }
  if (Shown("OrderStartBtn")) PressSoon(world, "OrderStartBtn", random_.Range(0.3f, 1.0f));
}

void Bot::Run(World& world, GameController& level) {
  Player* runner = level.player().Get();
  if (!runner) return;
  if (style_ == BotStyle::Idle) {
    finger_.Lift(world);
    return;
  }
  const bool novice = style_ == BotStyle::Novice;
  const Vec3 at = runner->transform().position();
  if (--framesToLook_ <= 0) {
    framesToLook_ = novice ? kNoviceFramesBetweenLooks : kFramesBetweenLooks;
    if (novice) sight_.Look(world);
    eyes_->Look(world, level.currentOrder(), novice ? &sight_ : nullptr);
    lane_ = novice ? ChooseNoviceLane(at.x, at.z, runner->moveSpeed(), world.time())
                   : ChooseLane(at.x, at.z, runner->moveSpeed());
  }
  const float dt = world.deltaTime() > 0 ? world.deltaTime() : World::kFrameStep;
  const float reach = (novice ? kNoviceLateralSpeed : kLateralSpeed) * dt;
  const float dx = std::clamp(lane_ - at.x, -reach, reach);
  finger_.Steer(world, std::fabs(dx) < 0.005f ? 0.0f : dx, runner->steeringGain());
}

Bot::RunnerSize Bot::MeasureRunner() const {
  RunnerSize size;
  if (Player* runner = level_ ? level_->player().Get() : nullptr)
    if (auto box = runner->gameObject()->GetComponent<BoxCollider>()) {
      size.half = box->size().x / 2;
      size.halfDepth = box->size().z / 2;
    }
  return size;
}

float Bot::Score(const RunnerSize& runner, float lane, float x, float z, float forwardSpeed, float lateralSpeed) const {
  const float runnerHalf = runner.half, runnerHalfDepth = runner.halfDepth;
  const float speed = std::max(forwardSpeed, 0.1f);
  float score = -0.1f * std::fabs(lane - x);
  for (const BotEyes::Thing& t : eyes_->things()) {
    const float dz = t.z - z;
    const float touching = t.halfDepth + runnerHalfDepth;
    if (dz + touching < 0 || dz > kLookAhead) continue;
    // Where the runner will be while it touches the thing's depth, on its way to the lane.
    auto at = [&](float along) {
      const float reach = lateralSpeed * std::max(along, 0.0f) / speed;
      return x + std::clamp(lane - x, -reach, reach);
    };
    const float from = at(dz - touching), to = at(dz + touching);
    // Obstacles get a little room to spare.
    const float margin = t.value <= BotEyes::kObstacle ? kObstacleMargin : 0.0f;
    const float reachOf = t.halfWidth + runnerHalf + margin;
    if (std::max(from, to) <= t.x - reachOf || std::min(from, to) >= t.x + reachOf) continue;
    // The practised player knows that one wrong piece can cost the level: it gives a thing to
    // avoid more weight than the new player does.
    const float caution = style_ == BotStyle::Skilled && t.value < 0 ? kSkilledCaution : 1.0f;
    score += caution * t.value / (1.0f + 0.3f * std::max(dz, 0.0f));
  }
  return score;
}

float Bot::BestLane(float x, float z, float forwardSpeed, float lateralSpeed) const {
  float best = x;
  float bestScore = -1e9f;
  const RunnerSize runner = MeasureRunner();  // the same for every lane of this choice
  for (float lane = -Player::kTrackHalfWidth; lane <= Player::kTrackHalfWidth + 1e-4f; lane += kLaneStep) {
    const float score = Score(runner, lane, x, z, forwardSpeed, lateralSpeed);
    if (score > bestScore + 1e-4f) {
      bestScore = score;
      best = lane;
    }
  }
  return best;
}

float Bot::ChooseLane(float x, float z, float forwardSpeed) {
  // A hand is never quite exact.
  return BestLane(x, z, forwardSpeed, kLateralSpeed) + random_.Range(-kHandWobble, kHandWobble);
}

float Bot::ChooseNoviceLane(float x, float z, float forwardSpeed, double now) {
  // A misjudged lane is kept for a while, as a player sticks to a wrong guess.
  if (now < misjudgedUntil_) return lane_;
  float best = BestLane(x, z, forwardSpeed, kNoviceLateralSpeed);
  // A change of mind is now and then one lane off, to either side.
  if (std::fabs(best - lane_) > kNoviceLaneWidth / 2 && noviceRandom_.Chance(kNoviceMisjudged)) {
    const float side = noviceRandom_.Chance(0.5f) ? -kNoviceLaneWidth : kNoviceLaneWidth;
    best = std::clamp(best + side, -Player::kTrackHalfWidth, Player::kTrackHalfWidth);
    misjudgedUntil_ = now + kNoviceMisjudgedFor;
  }
  return best;
}

}  // namespace sundae
