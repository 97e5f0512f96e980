// One headless World::Step of a busy physics scene: 2,000 objects, of which 500 dynamic bodies
// (boxes and spheres) fall onto 50 static platforms through 20 trigger zones that count their
// contacts. The rest are plain scene objects, half of them children of others.
//
//   Fall     frames 0–180 of a fresh scene: falling, landing and settling (the scene is rebuilt
//            every 180 frames, outside the timing)
//   Landing  frames 45–105 only: the bodies hit the platforms and pile up
//   Settled  after 8 s: everything rests and sleeps
// Each case also reports the heap allocations of a measured frame (operator new, on average).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace sundae {
namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kObjects = 2000;
constexpr int kBodies = 500;
constexpr int kPlatforms = 50;
constexpr int kZones = 20;

class ContactCounter : public Component {
 public:
  int enters = 0, exits = 0;

 protected:
  void OnTriggerEnter(Collider&) override { ++enters; }
  void OnTriggerExit(Collider&) override { ++exits; }
};

struct Scene {
  World world;
  int frames = 0;
  uint64_t allocations = 0;  // made by the measured frames
  uint64_t measured = 0;

  Scene() {
    Log::SetEcho(false);
    int made = 0;
    auto platformAt = [](int i) {
      const int row = i / 10;
      return Vec3((i % 10) * 4.5f, 0, row * 4.5f);
    };
    for (int i = 0; i < kPlatforms; ++i, ++made) {
      GameObject& p = world.CreateObject("platform" + std::to_string(i));
      p.transform().SetPosition(platformAt(i));
      p.AddComponent<BoxCollider>().SetSize(Vec3(4, 0.5f, 4));
    }
    for (int i = 0; i < kZones; ++i, ++made) {
      GameObject& z = world.CreateObject("zone" + std::to_string(i));
      z.transform().SetPosition(platformAt(i) + Vec3(0, 1.5f, 0));
      auto& box = z.AddComponent<BoxCollider>();
      box.SetSize(Vec3(4, 0.5f, 4));
      box.SetTrigger(true);
      z.AddComponent<ContactCounter>();
    }
    for (int i = 0; i < kBodies; ++i, ++made) {
      const int k = i / kPlatforms;  // ten bodies above each platform, in a loose column
      GameObject& b = world.CreateObject("body" + std::to_string(i));
      const Vec3 jitter(((k * 7) % 5 - 2) * 0.3f, 0, ((k * 3) % 5 - 2) * 0.3f);
      b.transform().SetPosition(platformAt(i % kPlatforms) + jitter + Vec3(0, 2.0f + 0.5f * k, 0));
      b.transform().SetEulerAngles(Vec3(13.0f * i, 29.0f * i, 0));
      const bool ball = i % 4 == 3;
      if (ball)
        b.AddComponent<SphereCollider>().SetRadius(0.15f);
      else
        b.AddComponent<BoxCollider>().SetSize(Vec3(0.3f));
      b.AddComponent<Rigidbody>().SetAngularDrag(ball ? 2.0f : 0.05f);  // balls stop rolling
    }
    GameObject* parent = nullptr;
    for (int i = 0; made < kObjects; ++i, ++made) {
      GameObject& o = world.CreateObject("decor" + std::to_string(i), parent ? &parent->transform() : nullptr);
      o.transform().SetLocalPosition(Vec3(i % 7, 0, i % 11));
      parent = (i % 2 == 0) ? &o : nullptr;
    }
  }
  void Step() {
    world.Step(kStep);
    ++frames;
  }
  // A function of its own, so that a profiler can single out the measured frames
  // (valgrind --tool=callgrind --toggle-collect='*MeasuredStep*').
  [[gnu::noinline]] void MeasuredStep() {
    const uint64_t before = AllocationCount();
    Step();
    allocations += AllocationCount() - before;
    ++measured;
  }
};

void Report(benchmark::State& state, Scene& s, uint64_t allocations, uint64_t frames) {
  PhysicsWorld& p = s.world.Service<PhysicsWorld>();
  state.counters["objects"] = static_cast<double>(s.world.ObjectCount());
  state.counters["awake"] = static_cast<double>(p.awakeBodyCount());
  state.counters["pairs"] = static_cast<double>(p.touchingPairCount());
  state.counters["allocs/frame"] =
      static_cast<double>(allocations) / static_cast<double>(std::max<uint64_t>(frames, 1));
}

// Steps frames [from, to) of fresh scenes, timing only those frames.
void RunWindow(benchmark::State& state, int from, int to) {
  auto scene = std::make_unique<Scene>();
  for (int i = 0; i < from; ++i) scene->Step();
  uint64_t allocations = 0, frames = 0;
  for (auto _ : state) {
    if (scene->frames >= to) {
      state.PauseTiming();
      allocations += scene->allocations;
      frames += scene->measured;
      scene = std::make_unique<Scene>();
      for (int i = 0; i < from; ++i) scene->Step();
      state.ResumeTiming();
    }
    scene->MeasuredStep();
  }
  Report(state, *scene, allocations + scene->allocations, frames + scene->measured);
}

void BM_PhysicsFrame_Fall(benchmark::State& state) { RunWindow(state, 0, 180); }
void BM_PhysicsFrame_Landing(benchmark::State& state) { RunWindow(state, 45, 105); }

void BM_PhysicsFrame_Settled(benchmark::State& state) {
  Scene scene;
  for (int i = 0; i < 480; ++i) scene.Step();
  for (auto _ : state) scene.MeasuredStep();
  Report(state, scene, scene.allocations, scene.measured);
}

BENCHMARK(BM_PhysicsFrame_Fall)->Unit(benchmark::kMicrosecond)->MinTime(3.0);
BENCHMARK(BM_PhysicsFrame_Landing)->Unit(benchmark::kMicrosecond)->MinTime(3.0);
BENCHMARK(BM_PhysicsFrame_Settled)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sundae
