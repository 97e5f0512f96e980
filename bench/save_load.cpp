// Saving and loading a progress record with 100 unlocked records of each kind: the whole save
// (text, stream, atomic write with flush), the whole first load (read, parse, re-link over the
// five catalog loads), and the in-memory parts alone.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "data/IcecreamData.h"
#include "data/ItemData.h"
#include "data/PlayerData.h"
#include "data/PowderData.h"
#include "data/ProgressFields.h"
#include "data/ProgressFile.h"
#include "data/ProgressJson.h"
#include "data/SauceData.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/content/AssetStore.h"

namespace sundae {
namespace {

constexpr int kPerKind = 100;
constexpr float kStep = 1.0f / 60.0f;

// A world with a private data folder, a catalog of 100 records per kind (also in "Shop"), and
// a progress record that has all of them unlocked.
struct Fixture {
  // The store that holds the record and the catalog is a service of this world, so the record
  // pointer below is good only as long as the world is.
  World world;
  std::string dir;
  PlayerData* record = nullptr;

  Fixture() {
    Log::SetEcho(false);
    // mkdtemp overwrites the six X characters in place with a unique suffix, so the pattern has to
    // be a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "sundae-bench-XXXXXX").string();
    dir = ::mkdtemp(pattern.data());
    world.SetDataDir(dir);
    auto& store = world.Service<AssetStore>();
    record = &store.Create<PlayerData>("StartingPlayerData");
    record->Bind(world);
    for (int i = 0; i < kPerKind; ++i) {
      const std::string n = std::to_string(i);
      Add<IcecreamData>(store, "Scoop" + n, "Icecreams", [&](auto* r) { record->AddIcecreamData(r); });
      Add<SauceData>(store, "Sauce" + n, "Sauces", [&](auto* r) { record->AddSauceData(r); });
      Add<PowderData>(store, "Powder" + n, "Powders", [&](auto* r) { record->AddPowderData(r); });
      Add<ItemData>(store, "Item" + n, "Items", [&](auto* r) { record->AddItemData(r); });
    }
    // Needs kPerKind above 50, since the loop names the scoops Scoop0 to Scoop99.
    record->SetToUnlockData(store.Find<IData>("Scoop50"));
    // Leaves a file on disk, so the load benchmark has something to read on its first iteration.
    record->SaveToFile(false);
  }
  ~Fixture() {
    // The error_code overload reports a failed removal without throwing, which matters in a
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // T is named by the caller and F deduced. The unlock runs last, when the record already has its
  // display name and both labels.
  template <class T, class F>
  static void Add(AssetStore& store, const std::string& name, const char* label, F unlock) {
    T& r = store.Create<T>(name);
    r.SetName("Display name of " + name);
    store.AddLabel(label, &r);
    store.AddLabel("Shop", &r);
    unlock(&r);
  }
};

void BM_SaveToFile(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) f.record->SaveToFile(false);
  // Runs after the timed loop, so reading the size costs the measurement nothing.
  state.SetLabel(std::to_string(std::filesystem::file_size(f.record->FilePath())) + " bytes");
}
BENCHMARK(BM_SaveToFile)->Unit(benchmark::kMicrosecond);

void BM_EncodeInMemory(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    // StoredFields is called inside the loop, so gathering the fields is timed along with writing
    // and encoding them.
    std::string bytes = ProgressFile::Encode(ProgressJson::Write(f.record->StoredFields()));
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_EncodeInMemory)->Unit(benchmark::kMicrosecond);

void BM_LoadDataFromFile(benchmark::State& state) {
  Fixture f;
  int frames = 0;
  for (auto _ : state) {
    // Cleared before every load, because the previous iteration's load would otherwise leave the
    // record marked as already loaded.
    f.record->m_firstTimeLoadFile = false;
    bool done = false;
    f.record->LoadDataFromFile([&done] { done = true; });
    // Restarted per iteration, so the label gives the frame count of the last load and not a sum.
    frames = 0;
    while (!done) {
      // Game time moves by a fixed 1/60 s per step without waiting for it, so the result is the
      // work done, not the frames' play time.
      f.world.Step(kStep);
      ++frames;
    }
  }
  // An exact match is required, so a load that doubled its records fails as well as one that
  // dropped some.
  if (f.record->IcecreamsData().size() != kPerKind || f.record->ItemsData().size() != kPerKind)
    state.SkipWithError("the load lost records");
  state.SetLabel(std::to_string(frames) + " frames");
}
BENCHMARK(BM_LoadDataFromFile)->Unit(benchmark::kMicrosecond);

void BM_DecodeInMemory(benchmark::State& state) {
  Fixture f;
  // Encoded once outside the loop, so only decoding and parsing are timed.
  const std::string bytes = ProgressFile::Encode(ProgressJson::Write(f.record->StoredFields()));
  for (auto _ : state) {
    const auto d = ProgressFile::Decode(bytes);
    ProgressFields fields;
    ProgressJson::ReadReport report;
    benchmark::DoNotOptimize(ProgressJson::Read(d.text, fields, report));
  }
}
BENCHMARK(BM_DecodeInMemory)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sundae
