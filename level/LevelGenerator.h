#pragma once
// Lays out the track of one level: a straight row of chunk templates along +z, chosen from
// the order so that its sauces, powders, toppings and extra scoops get chunks of their own,
// then moves the finish object to the end of the row. The chunk paths are recorded in the
// data manager, so a replay of the level rebuilds exactly the same row.
#include <string>
#include <utility>

#include "data/IData.h"
#include "platform/Component.h"
#include "platform/GameObject.h"

namespace sundae {

class DataManager;

class LevelGenerator : public Component {
 public:
  static constexpr float kChunkStep = 5.725f;
  static constexpr float kFinishHeight = 1.0f;
  static constexpr float kFinishBackOff = 2.1f;

  static constexpr const char* kIcecreamChunks = "HolderChunks/Icecreams/";
  static constexpr const char* kSauceChunks = "HolderChunks/Sauces/";
  static constexpr const char* kPowderChunks = "HolderChunks/Powders/";
  static constexpr const char* kItemChunks = "HolderChunks/Items/";

  // Builds the whole track at once. On a replay (the manager's reload flag) the recorded
  // paths are built again and `order` is not read; otherwise a new row is drawn for `order`
  // and recorded (with a designer's chosen chunks, ChunkChoice, the lead-in is drawn and the
  // chosen chunks follow it, each built from the template it names whatever the level's band).
  // The reload flag is left as it is.
  void GenerateLevel(DataManager& dataManager, const DataList& order);

  // Scene settings (and tests).
  void SetFinishGirlObject(Ref<GameObject> finish) { FinishGirlObject = std::move(finish); }
  void SetActiveMultipleWeather(bool on) { m_activeMultipleWeather = on; }
  void Reflect(FieldSink& f) override;

 protected:
  // First frame: draws the scene's fog tint when multiple weather is on.
  void Start() override;

 private:
  void RebuildRecordedRow();
  void BuildNewRow(const DataList& order);
  // Creates the chunk at `path` in the next place of the row and returns nothing; a path
  // without a template is logged and leaves its place empty. The level's band may build it
  // from a template of its own (LevelBands), unless it is built `asNamed` (a chosen chunk).
  void PlaceChunk(const std::string& path, bool asNamed = false);
  void PlaceFinish();

  Ref<GameObject> FinishGirlObject;
  Ref<DataManager> m_dataManager;
  bool m_activeMultipleWeather = true;

  int placed_ = 0;  // chunks created so far in this call
};

}  // namespace sundae
