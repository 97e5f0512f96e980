// One frame of a run: the runner from the game's content carrying 30 pieces, with the follow
// camera behind it, passing a powder chunk whose two powder zones emit a grain each per frame;
// the grains fall under physics onto the stack and the floor. The runner is put back at the
// chunk's start whenever it has run through, so every measured frame is a frame in the chunk.
// A second case runs the same chunk with its slots left empty: the runner and its stack alone.
// Both report the heap allocations of a frame (operator new, on average): none once a run goes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "AllocationCounter.h"
#include "data/IcecreamData.h"
#include "level/Icecream.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/content/AssetStore.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/Template.h"
#include "platform/physics/PhysicsWorld.h"
#include "runner/CameraController.h"
#include "runner/Player.h"

namespace sundae {
namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kCarried = 30;
constexpr float kChunkLength = 5.725f;

struct RunFixture {
  World world;
  Player* player = nullptr;
  float startZ = 0;

  explicit RunFixture(bool withPowderZones) {
    Log::SetEcho(false);
    world.random().Seed(5);
    ContentLoader::Load(world, SUNDAE_SOURCE_DIR "/content", false);
    const auto* vanilla = world.Service<AssetStore>().Find<IcecreamData>("VanillaScoop");
    const Template* runnerT = LoadTemplate(world, "Runner/Player");
    const Template* rigT = LoadTemplate(world, "Runner/CameraRig");
    const Template* chunkT = LoadTemplate(world, "HolderChunks/Powders/1");
    const Template* zoneA = LoadTemplate(world, "Pieces/ChocolateSprinkles");
    const Template* zoneB = LoadTemplate(world, "Pieces/LemonSprinkles");
    if (!vanilla || !runnerT || !rigT || !chunkT || !zoneA || !zoneB) return;

    // The chunk with a powder zone in each of its holder's two slots, as a filled holder shows.
    GameObject& chunk = Instantiate(world, *chunkT, nullptr, Vec3(0, 0, kChunkLength), math::Identity());
    Transform* orderSlot = chunk.transform().Find("Holder/OrderSlots/Slot1");
    Transform* otherSlot = chunk.transform().Find("Holder/OtherSlots/Slot1");
    if (!orderSlot || !otherSlot) return;
    if (withPowderZones) {
      Instantiate(world, *zoneA, orderSlot);
      Instantiate(world, *zoneB, otherSlot);
    }
    // Track before and after it, so the dropped grains and the runner have ground.
    if (const Template* floor = LoadTemplate(world, "Level/Floor")) {
      Instantiate(world, *floor, nullptr, Vec3(0, 0, 0), math::Identity());
      Instantiate(world, *floor, nullptr, Vec3(0, 0, 2 * kChunkLength), math::Identity());
    }

    GameObject& runner = Instantiate(world, *runnerT);
    player = runner.GetComponent<Player>().Get();
    startZ = kChunkLength - 1.0f;
    runner.transform().SetPosition(Vec3(-0.3f, Player::kRunningHeight, startZ));
    GameObject& rig = Instantiate(world, *rigT);
    auto cam = rig.GetComponent<CameraController>();
    cam->SetTarget(runner.Self());
    cam->CanFollow(true);

    // Thirty scoops collected from the track into the stack.
    GameObject& track =
        Instantiate(world, *vanilla->Prefab(), nullptr, runner.transform().position(), math::Identity());
    Icecream& touched = *track.GetComponent<Icecream>();
    for (int i = 0; i < kCarried; ++i) player->CreateIceCream(touched);
    world.Destroy(&track);
    for (int i = 0; i < 120; ++i) Step();  // pieces landed, grains falling in steady flow
  }

  void Step() {
    world.Step(kStep);
    if (player->transform().position().z > startZ + kChunkLength + 1.0f) {
      Vec3 p = player->transform().position();
      p.z = startZ;
      player->transform().SetPosition(p);
    }
  }
};

void RunFrames(benchmark::State& state, bool withPowderZones) {
  RunFixture run(withPowderZones);
  if (!run.player) {
    state.SkipWithError("the runner, powder chunk or scoop content is missing");
    return;
  }
  const uint64_t before = AllocationCount();
  uint64_t frames = 0;
  for (auto _ : state) {
    run.Step();
    ++frames;
  }
  state.counters["allocs/frame"] = static_cast<double>(AllocationCount() - before) / static_cast<double>(frames);
  PhysicsWorld& physics = run.world.Service<PhysicsWorld>();
  state.counters["pieces"] = static_cast<double>(run.player->Icecreams()->transform().childCount());
  state.counters["bodies"] = static_cast<double>(physics.bodyCount());
  state.counters["objects"] = static_cast<double>(run.world.ObjectCount());
  // Destroyed objects whose memory is still held: removed grains must not pile up here.
  state.counters["kept"] = static_cast<double>(run.world.KeptDestroyedCount());
}
void BM_RunnerFrameWithPowderChunk(benchmark::State& state) { RunFrames(state, true); }
void BM_RunnerFrameEmptyChunk(benchmark::State& state) { RunFrames(state, false); }
BENCHMARK(BM_RunnerFrameWithPowderChunk)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_RunnerFrameEmptyChunk)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
}  // namespace sundae
