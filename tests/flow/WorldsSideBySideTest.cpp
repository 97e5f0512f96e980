// Two games in one program: the level scene of the real content, played by the same scripted
// player for two whole levels in two worlds at once, on two threads, gives each world what it
// gives alone: the same class-wide events, draws, log lines, play and saved progress.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "data/DataManager.h"
#include "data/PlayerData.h"
#include "data/ProgressFile.h"
#include "flow/GameController.h"
#include "level/Holder.h"
#include "level/Icecream.h"
#include "level/Powder.h"
#include "level/Sauce.h"
#include "level/StackEvents.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/camera/Screen.h"
#include "platform/content/ContentLoader.h"
#include "platform/input/Input.h"
#include "platform/services/LocalAdProvider.h"
#include "platform/services/OutsideServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/PressButton.h"
#include "runner/Player.h"
#include "tests/TempDir.h"

namespace sundae::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLevelScene = "GeneratorChristmas";
constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int kLevels = 2;
constexpr int kFrameCap = 12000;

// What one game gave.
struct Outcome {
  std::vector<std::string> levels;    // one line per finished level: its progress as it left
  std::map<std::string, int> events;  // raises of each class-wide event
  uint64_t nextDraw = 0;              // the world's next draw once the levels are played
  std::vector<std::string> log;       // the world's log, its data folder written as DATA
  std::vector<std::string> setUpLog;  // what was written outside its frames
  uint64_t frames = 0;
  uint64_t trail = 0;  // the runner's path, frame by frame, hashed
  size_t objects = 0;
  std::string progressFile;
};

GameObject* ShownButton(World& world, const std::string& name) {
  GameObject* found = nullptr;
  world.ForEachObject([&](GameObject& o) {
    if (!found && o.name() == name && o.activeInHierarchy() && o.GetComponent<Button>()) found = &o;
  });
  return found;
}

// Plays as simply as a test can: sways its finger from side to side during the run, and on
// the end screens takes, after a moment, the first button shown of: decline the revive,
// claim, the plain coins, the lose panel's button, start the order. Nothing random.
class ScriptedPlayer {
 public:
  void Act(World& world, GameController& level) {
    Input& input = world.Service<Input>();
    const LocalAdProvider* ads = world.Service<OutsideServices>().localAds();
    if ((ads && ads->showing()) || level.gameOver()) Lift(input);
    if (ads && ads->showing()) return;
    if (!level.gameOver()) {
      Sway(world, input);
      return;
    }
    for (const char* name : {"ReviveCancelBtn", "ClaimBtn", "WinBtn", "LoseBtn", "OrderStartBtn"}) {
      GameObject* button = ShownButton(world, name);
      if (!button) continue;
      if (++waited_ >= kPatience) {
        waited_ = 0;
        PressButton(*button);
      }
      return;
    }
    waited_ = 0;
  }

 private:
  static constexpr int kPatience = 40;  // frames a button is looked at before the press

  void Sway(World& world, Input& input) {
    const Screen& screen = world.Service<Screen>();
    const float width = static_cast<float>(screen.width());
    const Vec2 at(width * (0.5f + 0.05f * std::sin(static_cast<float>(swayed_++) * 0.02f)),
                  static_cast<float>(screen.height()) * 0.3f);
    if (down_) {
      input.Move(0, at);
    } else {
      input.Press(0, at);
      down_ = true;
    }
  }
  void Lift(Input& input) {
    if (!down_) return;
    input.Release(0);
    down_ = false;
  }

  bool down_ = false;
  int swayed_ = 0;
  int waited_ = 0;
};

std::string ProgressLine(World& world) {
  Ref<DataManager> manager = world.FindObjectOfType<DataManager>();
  const PlayerData* p = manager ? manager->PlayerData() : nullptr;
  if (!p) return "no progress";
  return "level " + std::to_string(p->Level()) + ", coins " + std::to_string(p->Coins()) + ", unlock " +
         std::to_string(p->UnlockPercent()) + "%, unlocked " + std::to_string(p->AllData().size()) + ", chunks " +
         std::to_string(manager->LevelChunksIndexes().size());
}

uint64_t Mix(uint64_t h, float v) {
  uint32_t bits = 0;
  static_assert(sizeof bits == sizeof v);
  std::memcpy(&bits, &v, sizeof v);
  return (h ^ bits) * 0x100000001B3ull;
}

std::vector<std::string> WithFolder(const std::vector<std::string>& lines, const std::string& folder) {
  std::vector<std::string> out;
  for (std::string line : lines) {
    for (size_t at = line.find(folder); at != std::string::npos; at = line.find(folder, at))
      line.replace(at, folder.size(), "DATA");
    out.push_back(line);
  }
  return out;
}

// One game from the start of a run: the content, the local adverts, the level scene, and two
// levels played to their end.
Outcome Play(uint64_t seed) {
  Outcome out;
  TempDir data{"sundae-worlds"};
  LogSink setUp;
  LogScope scope(setUp);
  {
    World world;
    world.SetDataDir(data.path());
    world.random().Seed(seed);
    const ContentReport report = ContentLoader::Load(world, SUNDAE_SOURCE_DIR "/content");
    for (const ContentFault& f : report.faults()) out.setUpLog.push_back("fault: " + f.ToString());
    OutsideServices& services = world.Service<OutsideServices>();
    const std::string adsError = services.LoadSettingsFile(SUNDAE_SOURCE_DIR "/content/settings/ads.json");
    if (!adsError.empty()) out.setUpLog.push_back("ads: " + adsError);
    if (LocalAdProvider* ads = services.localAds()) ads->SetAutoClose(true);

    auto count = [&out](const std::string& name) { return [&out, name](auto&&...) { ++out.events[name]; }; };
    Holder::OnSpawn.In(world).Add(&out, count("Holder::OnSpawn"));
    Icecream::OnSpawn.In(world).Add(&out, count("Icecream::OnSpawn"));
    Sauce::OnPouringSauce.In(world).Add(&out, count("Sauce::OnPouringSauce"));
    Powder::OnPouringPowder.In(world).Add(&out, count("Powder::OnPouringPowder"));
    StackEvents::OnGetIceCream.In(world).Add(&out, count("StackEvents::OnGetIceCream"));
    StackEvents::OnLooseIceCream.In(world).Add(&out, count("StackEvents::OnLooseIceCream"));

    world.LoadSceneImmediately(kLevelScene);
    ScriptedPlayer player;
    Ref<GameController> level;
    uint64_t trail = 0xCBF29CE484222325ull;
    int finished = 0;
    for (int frame = 0; frame < kFrameCap && finished < kLevels; ++frame) {
      if (!level) level = world.FindObjectOfType<GameController>();
      if (!level) break;
      {
        LogScope driving(world.log());  // what the player's presses run belongs to the world
        player.Act(world, *level);
      }
      world.Step(kFrameTime);
      if (!level) {
        ++finished;  // the level's scene was loaded again
        out.levels.push_back(ProgressLine(world));
      } else if (const Player* runner = level->player().Get()) {
        const Vec3 at = runner->transform().position();
        trail = Mix(Mix(Mix(trail, at.x), at.y), at.z);
      }
    }
    world.SendApplicationQuit();  // saves, as when the player closes the game
    out.frames = world.frameCount();
    out.trail = trail;
    out.objects = world.ObjectCount();
    out.nextDraw = world.random().Next();
    out.log = WithFolder(world.log().Lines(), data.path());
  }
  for (const std::string& line : WithFolder(setUp.Lines(), data.path())) out.setUpLog.push_back(line);
  std::ifstream file(ProgressFile::PathIn(data.path()), std::ios::binary);
  out.progressFile.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return out;
}

void ExpectSame(const Outcome& got, const Outcome& alone, const std::string& what) {
  EXPECT_EQ(got.levels, alone.levels) << what;
  EXPECT_EQ(got.events, alone.events) << what;
  EXPECT_EQ(got.nextDraw, alone.nextDraw) << what;
  EXPECT_EQ(got.log, alone.log) << what;
  EXPECT_EQ(got.setUpLog, alone.setUpLog) << what;
  EXPECT_EQ(got.frames, alone.frames) << what;
  EXPECT_EQ(got.trail, alone.trail) << what;
  EXPECT_EQ(got.objects, alone.objects) << what;
  EXPECT_EQ(got.progressFile, alone.progressFile) << what;
}

TEST(WorldsSideBySideTest, TwoGamesOnTwoThreadsPlayAsEachPlaysAlone) {
  const Outcome first = Play(1);
  const Outcome second = Play(2);
  // Both games were played through, with events, draws and lines to compare.
  ASSERT_EQ(first.levels.size(), static_cast<size_t>(kLevels));
  ASSERT_EQ(second.levels.size(), static_cast<size_t>(kLevels));
  EXPECT_EQ(first.setUpLog, std::vector<std::string>{}) << "the content loads without a word";
  for (const Outcome* o : {&first, &second}) {
    EXPECT_GT(o->events.at("Holder::OnSpawn"), 0);
    EXPECT_GT(o->events.at("Icecream::OnSpawn"), 0);
    EXPECT_GT(o->events.at("StackEvents::OnGetIceCream"), 0);
    EXPECT_FALSE(o->log.empty());
    EXPECT_FALSE(o->progressFile.empty());
  }
  EXPECT_NE(first.trail, second.trail) << "two seeds, two games";

  Outcome together1, together2;
  std::thread t1([&] { together1 = Play(1); });
  std::thread t2([&] { together2 = Play(2); });
  t1.join();
  t2.join();
  ExpectSame(together1, first, "seed 1 beside seed 2");
  ExpectSame(together2, second, "seed 2 beside seed 1");

  // The same game twice at once: neither takes the other's events, draws or lines.
  Outcome twin1, twin2;
  std::thread t3([&] { twin1 = Play(1); });
  std::thread t4([&] { twin2 = Play(1); });
  t3.join();
  t4.join();
  ExpectSame(twin1, first, "seed 1 beside itself, first");
  ExpectSame(twin2, first, "seed 1 beside itself, second");
}

}  // namespace
}  // namespace sundae::test
