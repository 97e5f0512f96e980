#include "level/LevelGenerator.h"

#include <algorithm>
#include <vector>

#include "data/DataManager.h"
#include "data/IcecreamData.h"
#include "data/ItemData.h"
#include "data/LevelBands.h"
#include "data/PlayerData.h"
#include "data/PowderData.h"
#include "data/SauceData.h"
#include "level/ChunkChoice.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "platform/content/AssetStore.h"
#include "platform/content/ContentRequirements.h"
#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"
#include "platform/content/Template.h"
#include "platform/render/RenderSettings.h"

namespace sundae {

SUNDAE_REGISTER_COMPONENT(LevelGenerator)

namespace {

constexpr const char* kFogColors[] = {"#D497FF", "#FFBE96", "#C9FF96", "#96FFE4", "#FFC396"};

// Whole numbers drawn for the row's shape (inclusive ranges, as the designers think of them).
constexpr int kMinDefaultChunks = 3, kMaxDefaultChunks = 5;
constexpr int kMinLeadIn = 1, kMaxLeadIn = 2;
constexpr int kIcecreamChunkCount = 10;
constexpr int kOtherChunkCount = 2;

int DrawInclusive(Random& random, int lo, int hi) { return random.Range(lo, hi + 1); }

// The generator builds its chunks by resource path; the content check names any that is missing.
[[maybe_unused]] const bool kNeedsChunks = [] {
  const std::pair<const char*, int> kinds[] = {{LevelGenerator::kIcecreamChunks, kIcecreamChunkCount},
                                               {LevelGenerator::kSauceChunks, kOtherChunkCount},
                                               {LevelGenerator::kPowderChunks, kOtherChunkCount},
                                               {LevelGenerator::kItemChunks, kOtherChunkCount}};
  for (const auto& [prefix, count] : kinds)
    for (int n = 1; n <= count; ++n) ContentRequirements::RequireTemplate(prefix + std::to_string(n), "LevelGenerator");
  return true;
}();

std::string ChunkPath(Random& random, const char* prefix, int maxNumber) {
  return prefix + std::to_string(DrawInclusive(random, 1, maxNumber));
}

// Main-run positions given to order items of one kind.
using PositionSet = std::vector<int>;

bool Has(const PositionSet& set, int j) { return std::find(set.begin(), set.end(), j) != set.end(); }

// One pick from the free list for every order item of kind T, while the list lasts.
template <class T>
void AssignPositions(Random& random, const DataList& order, std::vector<int>& freeList, PositionSet& set) {
  for (const IData* item : order) {
    if (!KindCast<T>(item)) continue;
    if (freeList.empty()) continue;
    const int pick = random.Range(0, static_cast<int>(freeList.size()));
    set.push_back(freeList[static_cast<size_t>(pick)]);
    freeList.erase(freeList.begin() + pick);
  }
}

}  // namespace

void LevelGenerator::Reflect(FieldSink& f) {
  f.Field("FinishGirlObject", FinishGirlObject);
  // The finish stays where the scene puts it until the level is laid out: near the start of
  // the track (where the first chunk begins, at running height) the runner would cross it
  // before the run begins, and the level could never end.
  const Vec3 start(0, 0.5f, 0);
  const float away = FinishGirlObject ? glm::length(FinishGirlObject->transform().position() - start) : kChunkStep;
  f.Require("FinishGirlObject", static_cast<bool>(FinishGirlObject), "the track needs a finish object to end it");
  f.Require(
      "FinishGirlObject", away >= kChunkStep,
      "the finish object starts " + std::to_string(static_cast<int>(away)) +
          " m from the start of the track; place it at least one chunk (5.725 m) away until the level is laid out");
  f.Field("m_activeMultipleWeather", m_activeMultipleWeather);
}

void LevelGenerator::Start() {
  if (!m_activeMultipleWeather) return;
  const int index = world().random().Range(0, 5);
  Color fog;
  math::ParseHtmlColor(kFogColors[index], fog);
  world().Service<RenderSettings>().SetFogColor(fog);
}

void LevelGenerator::GenerateLevel(DataManager& dataManager, const DataList& order) {
  m_dataManager = dataManager.Self<DataManager>();
  placed_ = 0;
  if (dataManager.ReloadLevel())
    RebuildRecordedRow();
  else
    BuildNewRow(order);
  PlaceFinish();
}

void LevelGenerator::RebuildRecordedRow() {
  // A copy: the list is the manager's and must come out of a replay unchanged.
  const std::vector<std::string> paths = m_dataManager->LevelChunksIndexes();
  // A row built of a designer's chosen chunks ends with them: they are built as named again.
  size_t chosenFrom = paths.size();
  if (const ChunkChoice* choice = world().FindService<ChunkChoice>(); choice && choice->chosen()) {
    const std::vector<std::string>& chosen = choice->paths();
    if (chosen.size() <= paths.size() && std::equal(chosen.rbegin(), chosen.rend(), paths.rbegin()))
      chosenFrom = paths.size() - chosen.size();
  }
  for (size_t k = 0; k < paths.size(); ++k) PlaceChunk(paths[k], k >= chosenFrom);
}

void LevelGenerator::BuildNewRow(const DataList& order) {
  std::vector<std::string>& recorded = m_dataManager->LevelChunksIndexes();
  recorded.clear();

  Random& random = world().random();
  int chunkCount = DrawInclusive(random, kMinDefaultChunks, kMaxDefaultChunks);
  const PlayerData* record = m_dataManager->PlayerData();
  const int level = record ? record->Level() : 0;
  bool charted = false;
  for (const UnlockChart& row : m_dataManager->UnlockChartData()) {
    if (row.levelNumber == level) {
      chunkCount = row.chunkCount;
      charted = true;
      break;
    }
  }
  // Past the chart's rows, the designers' level bands may set the count (the draw stays made).
  if (const LevelBands* bands = world().FindService<LevelBands>(); bands && !charted)
    chunkCount = bands->ChunkCountFor(level).value_or(chunkCount);

  const int leadIn = DrawInclusive(random, kMinLeadIn, kMaxLeadIn);
  std::vector<int> freeList;
  for (int n = leadIn; n < chunkCount; ++n) freeList.push_back(n);

  auto build = [&](const std::string& path) {
    PlaceChunk(path);
    recorded.push_back(path);
  };
  for (int i = 0; i < leadIn; ++i) build(ChunkPath(random, kIcecreamChunks, kIcecreamChunkCount));

  // A designer's chosen chunks make the whole main run, in their order, each built as named.
  if (const ChunkChoice* choice = world().FindService<ChunkChoice>(); choice && choice->chosen()) {
    for (const std::string& path : choice->paths()) {
      PlaceChunk(path, true);
      recorded.push_back(path);
    }
    return;
  }

  PositionSet sauces, powders, items, scoops;
  AssignPositions<SauceData>(random, order, freeList, sauces);
  AssignPositions<PowderData>(random, order, freeList, powders);
  AssignPositions<ItemData>(random, order, freeList, items);
  AssignPositions<IcecreamData>(random, order, freeList, scoops);

  for (int j = 0; j < chunkCount; ++j) {
    if (Has(sauces, j))
      build(ChunkPath(random, kSauceChunks, kOtherChunkCount));
    else if (Has(items, j))
      build(ChunkPath(random, kItemChunks, kOtherChunkCount));
    else if (Has(scoops, j))
      build(ChunkPath(random, kIcecreamChunks, kIcecreamChunkCount));  // NOLINT(bugprone-branch-clone): also the filler
    else if (Has(powders, j))
      build(ChunkPath(random, kPowderChunks, kOtherChunkCount));
    else
      build(ChunkPath(random, kIcecreamChunks, kIcecreamChunkCount));
  }
}

void LevelGenerator::PlaceChunk(const std::string& path, bool asNamed) {
  const Vec3 position(0, 0, kChunkStep * static_cast<float>(placed_));
  ++placed_;
  // The level's band may build the drawn chunk from a template of its own folder.
  std::string built = path;
  const PlayerData* record = m_dataManager ? m_dataManager->PlayerData() : nullptr;
  if (const LevelBands* bands = world().FindService<LevelBands>(); bands && record && !asNamed)
    built = bands->TemplateFor(path, record->Level(), world().Service<AssetStore>());
  if (const Template* chunk = LoadTemplate(world(), built))
    Instantiate(world(), *chunk, nullptr, position, math::Identity());
}

void LevelGenerator::PlaceFinish() {
  if (!FinishGirlObject) {
    Log::Error("LevelGenerator has no finish object to place");
    return;
  }
  // The running position starts at (0, 1, 0), advances one step per chunk and backs off.
  Vec3 position(0, kFinishHeight, 0);
  position.z += kChunkStep * static_cast<float>(placed_);
  position.z -= kFinishBackOff;
  FinishGirlObject->transform().SetPosition(position);
}

}  // namespace sundae
