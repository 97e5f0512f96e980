#pragma once
// A level scene built by hand for the collection and end-of-level tests: the level flow's
// hand-made scene (runner, cameras, customers, shutter, generator) with the game's real
// interface and holder templates, hand-made catalog records of every kind with their own
// piece templates and scoop materials, and helpers that touch things with the runner the
// way its trigger contacts do.
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FlowFixture.h"
#include "ads/AdsManager.h"
#include "data/IcecreamData.h"
#include "data/ItemData.h"
#include "data/PowderData.h"
#include "data/SauceData.h"
#include "platform/Component.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Image.h"
#include "platform/ui/PressButton.h"
#include "platform/ui/Text.h"
#include "ui/Order.h"

namespace sundae::test {

// Scoops and fruits (colours: White 1, Red 2, Brown 4, Pink 5), sauces (Brown 1, Red 0),
// powders (Rainbow 1, Pink 3), items (Candy 0, Umbrella 1), a bad scoop, a legendary scoop,
// eight scoop materials, and a progress record at level 7 with 120 coins that has unlocked
// everything except Golden and Umbrella.
inline const char* kStackRecords = R"({ "assets": [
  { "name": "M0", "kind": "Material" }, { "name": "M1", "kind": "Material" }, { "name": "M2", "kind": "Material" },
  { "name": "M3", "kind": "Material" }, { "name": "M4", "kind": "Material" }, { "name": "M5", "kind": "Material" },
  { "name": "M6", "kind": "Material" }, { "name": "M7", "kind": "Material" },
  { "name": "CaramelPaint", "kind": "Material" }, { "name": "BerryPaint", "kind": "Material" },
  { "name": "Vanilla", "kind": "IcecreamData", "labels": ["Icecreams"], "settings": { "m_name": "Vanilla",
    "m_prefab": "Test/Scoop", "m_slicePrefab": "Test/Slice", "m_icecreamType": 0, "m_fruitType": -1, "m_color": 1 } },
  { "name": "Choco", "kind": "IcecreamData", "labels": ["Icecreams"], "settings": { "m_name": "Choco",
    "m_prefab": "Test/Scoop", "m_slicePrefab": "Test/Slice", "m_icecreamType": 2, "m_fruitType": -1, "m_color": 4 } },
  { "name": "PinkVanilla", "kind": "IcecreamData", "labels": ["Icecreams"], "settings": { "m_name": "Pink Vanilla",
    "m_prefab": "Test/Scoop", "m_slicePrefab": "Test/Slice", "m_icecreamType": 0, "m_fruitType": -1, "m_color": 5 } },
  { "name": "Strawberry", "kind": "IcecreamData", "labels": ["Icecreams"], "settings": { "m_name": "Strawberry",
    "m_prefab": "Test/Scoop", "m_slicePrefab": "Test/Slice", "m_category": 1, "m_icecreamType": -1,
    "m_fruitType": 0, "m_typeSliced": 0, "m_color": 2 } },
  { "name": "Golden", "kind": "IcecreamData", "labels": ["Icecreams"], "settings": { "m_name": "Golden",
    "m_prefab": "Test/Scoop", "m_slicePrefab": "Test/Slice", "m_icecreamType": 8, "m_fruitType": -1, "m_color": 6,
    "m_isLegendary": true } },
  { "name": "Poop", "kind": "IcecreamData", "labels": ["Bad"], "settings": { "m_name": "Poop",
    "m_prefab": "Test/Scoop", "m_slicePrefab": "Test/Slice", "m_icecreamType": 10, "m_fruitType": -1, "m_color": 4,
    "m_isBadItem": true } },
  { "name": "Caramel", "kind": "SauceData", "labels": ["Sauces"],
    "settings": { "m_name": "Caramel", "m_color": 1, "m_material": "CaramelPaint" } },
  { "name": "Berry", "kind": "SauceData", "labels": ["Sauces"],
    "settings": { "m_name": "Berry", "m_color": 0, "m_material": "BerryPaint" } },
  { "name": "Rainbow", "kind": "PowderData", "labels": ["Powders"], "settings": { "m_name": "Rainbow", "m_type": 1 } },
  { "name": "PinkDust", "kind": "PowderData", "labels": ["Powders"], "settings": { "m_name": "Pink Dust", "m_type": 3 } },
  { "name": "Candy", "kind": "ItemData", "labels": ["Items"], "settings": { "m_name": "Candy", "m_type": 0 } },
  { "name": "Umbrella", "kind": "ItemData", "labels": ["Items"], "settings": { "m_name": "Umbrella", "m_type": 1 } },
  { "name": "Progress", "kind": "PlayerData", "settings": {
    "m_unlockedIcecreamsName": ["Vanilla", "Choco", "PinkVanilla", "Strawberry"],
    "m_unlockedSaucesName": ["Caramel", "Berry"], "m_unlockedPowdersName": ["Rainbow", "PinkDust"],
    "m_unlockedItemsName": ["Candy"], "m_level": 7, "m_coins": 120 } }
] })";

// A piece: a trigger box to be touched on the track, the sauce layer (not yet poured) as its
// first child.
inline const char* kStackPieceJson = R"({ "name": "Piece", "layer": 6,
  "components": [ { "type": "Icecream" }, { "type": "MeshRenderer" },
    { "type": "BoxCollider", "settings": { "isTrigger": true, "size": [0.5, 0.5, 0.5] } } ],
  "children": [ { "name": "SauceLayer", "scale": [0, 0, 0], "components": [ { "type": "MeshRenderer" } ] } ] })";

// The level tree with the game's real interface, the scoop materials and holder templates, a
// runner with an animator and a finish line the runner can touch.
inline std::string StackLevelJson() {
  LevelTreeParts parts;
  parts.controllerSettings = R"("m_icecreamMaterials": ["M0", "M1", "M2", "M3", "M4", "M5", "M6", "M7"],
      "m_icecreamHolderPrefab": "Holders/Icecream", "m_powderHolderPrefab": "Holders/Powder",
      "m_sauceHolderPrefab": "Holders/Sauce", "m_itemHolderPrefab": "Holders/Item",)";
  parts.runnerComponents = R"({ "type": "Animator" }, )";
  parts.playerSettings = R"("m_animator": "Runner",)";
  parts.finish =
      R"({ "name": "Finish", "layer": 13, "components": [ { "type": "BoxCollider", "settings": { "isTrigger": true } } ] })";
  parts.canvas = R"({ "name": "Canvas", "template": "UI/LevelUI" })";
  return LevelTreeJson(parts);
}

class StackFlowTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    BuildStackContent();
  }

  static std::string ContentFile(const std::string& rel) {
    std::ifstream in(std::string(SUNDAE_SOURCE_DIR) + "/content/" + rel);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_FALSE(s.str().empty()) << rel;
    return s.str();
  }
  void AddAssets(const std::string& json, const std::string& name) {
    ContentReport report;
    ContentLoader::AddAssets(store(), json, report, name);
    for (const ContentFault& f : report.faults()) ADD_FAILURE() << f.ToString();
  }

  void BuildStackContent() {
    AddTemplate("Test/Scoop", kStackPieceJson);
    std::string slice = kStackPieceJson;
    slice.replace(slice.find("\"Piece\""), 7, "\"Slice\"");
    AddTemplate("Test/Slice", slice);
    AddAssets(kStackRecords, "records");
    AddAssets(ContentFile("assets/ui.json"), "assets/ui.json");
    AddTemplate("UI/LevelUI", ContentFile("templates/UI/LevelUI.json"));
    for (const char* kind : {"Icecream", "Powder", "Sauce", "Item"})
      AddTemplate(std::string("Holders/") + kind, ContentFile(std::string("templates/Holders/") + kind + ".json"));
    BuildLevelScene(StackLevelJson());
  }

  template <class T = IData>
  const T* Rec(const std::string& name) {
    const T* r = dynamic_cast<const T*>(store().Find<IData>(name));
    EXPECT_NE(r, nullptr) << name;
    return r;
  }
  DataList Records(const std::vector<const char*>& names) {
    DataList out;
    for (const char* n : names) out.push_back(Rec(n));
    return out;
  }
  static std::vector<std::string> Names(const DataList& list) {
    std::vector<std::string> out;
    for (const IData* d : list) out.push_back(d ? d->assetName() : "(none)");
    return out;
  }

  // The order the next load of the level plays: the progress record keeps it as a replay's
  // order, the way the lose button leaves it, so the level takes it instead of drawing one
  // (and brings back the record's customer and track).
  void PlayOrder(const std::vector<const char*>& order) {
    Progress().SetOrder(std::make_shared<DataList>(Records(order)));
    Manager().SetReloadLevel(true);
  }

  // Opens a level (the first, or the next one) to play `order` and starts the run as soon as
  // the customer shows the order.
  void StartLevel(const std::vector<const char*>& order) {
    OpenLevel([this, order] { PlayOrder(order); });
    Seconds(1.1f);
    ASSERT_TRUE(PressButton(UiObj("OrderStartBtn"))) << "the order-start button is not offered";
    Frames(1);
  }

  GameObject& UiObj(const std::string& path) { return Obj("Canvas/" + path); }
  bool Shown(const std::string& path) { return UiObj(path).activeInHierarchy(); }
  bool Press(const std::string& path) { return PressButton(UiObj(path)); }

  Transform& StackParent() { return Runner().Icecreams()->transform(); }
  Icecream& Piece(size_t i) { return *StackParent().GetChild(i)->gameObject()->GetComponent<Icecream>(); }

  // A piece lying on the track in front of the runner.
  Icecream& TrackPiece(const std::string& record) {
    const auto* data = Rec<IcecreamData>(record);
    const Template& t =
        *store().Find<Template>(data->Category() == IcecreamData::CATEGORY::Fruit ? "Test/Slice" : "Test/Scoop");
    GameObject& obj = Instantiate(world, t, nullptr, Runner().transform().position() + Vec3(0, 0, 1), math::Identity());
    Icecream& piece = *obj.GetComponent<Icecream>();
    piece.SetIcecreamData(data);
    return piece;
  }
  // The runner's trigger begins to touch `obj`, as physics would report it.
  void Touch(GameObject& obj) { ComponentEvents::TriggerEnter(Runner(), *obj.GetComponent<Collider>()); }
  // Collects track pieces of these records, one after the other, and lets them land.
  void Collect(const std::vector<const char*>& records) {
    for (const char* r : records) {
      Icecream& piece = TrackPiece(r);
      Frames(1);  // its first frame, as on the track
      Touch(*piece.gameObject());
    }
    Seconds(0.5f);
  }
  // Crosses the finish line.
  void Finish() { Touch(Obj("Finish")); }
  // From the finish line to the moment the served stack has been judged.
  void FinishAndJudge() {
    Finish();
    Seconds(2.6f);
    Frames(1);
  }

  // Times the progress record has been saved so far.
  static int Saves() {
    int n = 0;
    for (const auto& line : Log::Lines()) n += line == "SAVE";
    return n;
  }
  const std::string& TextOf(const std::string& path) { return UiObj(path).GetComponent<Text>()->text(); }
  // Sets the carried piece's dressing as the pours would have.
  void Dress(size_t piece, const char* sauce, const char* powder, const char* item) {
    Icecream& p = Piece(piece);
    if (sauce) p.SetSauceData(Rec<SauceData>(sauce));
    if (powder) p.SetPowderData(Rec<PowderData>(powder));
    if (item) p.SetItemData(Rec<ItemData>(item));
  }

  // Names of the order strip's ticked items.
  std::vector<std::string> Ticked() {
    std::vector<std::string> out;
    for (Transform* slot : UiObj("TopOrders/Orders").transform().children()) {
      auto label = slot->gameObject()->GetComponent<Order>();
      auto tick = slot->GetChild(0)->gameObject()->GetComponent<Image>();
      if (label && tick && !label->DataName().empty() && tick->color().a > 0.5f) out.push_back(label->DataName());
    }
    return out;
  }
};

}  // namespace sundae::test
