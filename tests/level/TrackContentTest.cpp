// The designers' level content, headless: a track built for an order and a seed from the real
// chunk, holder, piece and station templates, with every holder filled, and the pieces and
// stations as the rules need them.
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <set>

#include "LevelFixture.h"
#include "level/Gate.h"
#include "level/Holder.h"
#include "level/Icecream.h"
#include "level/LevelGenerator.h"
#include "level/Powder.h"
#include "level/PowderGenerator.h"
#include "level/ProgMechine.h"
#include "platform/content/ObjectNode.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshRenderer.h"
#include "runner/Player.h"

namespace sundae::test {
namespace {

// The level construction files of the content folder.
bool OursFile(const std::string& file) {
  for (const char* prefix : {"templates/HolderChunks/", "templates/Holders/", "templates/Pieces/",
                             "templates/Stations/", "templates/Level/", "assets/level"})
    if (file.rfind(prefix, 0) == 0) return true;
  return false;
}

class TrackContentTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    std::string pattern = (std::filesystem::temp_directory_path() / "sundae-level-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dataDir = pattern;
    world.SetDataDir(dataDir);

    const ContentReport report = ContentLoader::Load(world, SUNDAE_SOURCE_DIR "/content");
    for (const ContentFault& f : report.faults())
      if (OursFile(f.file)) ADD_FAILURE() << f.ToString();

    // As the level controller does: every holder that reports gets the manager and the order.
    Holder::OnSpawn.In(world).Add(this, [this](Holder& h) {
      holders.push_back(h.Self<Holder>());
      if (manager) h.InitData(*manager, order);
    });
  }
  void TearDown() override {
    LevelTest::TearDown();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }

  GameObject& Place(const std::string& path) {
    const Template* t = LoadTemplate(world, path);
    EXPECT_NE(t, nullptr) << path;
    return Instantiate(world, *t);
  }
  template <class T>
  const T* Find(const std::string& name) {
    const T* r = store().Find<T>(name);
    EXPECT_NE(r, nullptr) << name;
    return r;
  }

  // The level scene's parts: the data manager with the starting record (loaded), the finish
  // and the generator.
  void SetUpLevel() {
    manager = Place("Managers/DataManager").GetComponent<DataManager>().Get();
    bool loaded = false;
    manager->PlayerData()->LoadDataFromFile([&] { loaded = true; });
    for (int i = 0; i < 30 && !loaded; ++i) Frames(1);
    ASSERT_TRUE(loaded);
    finish = &Place("Level/Finish");
    GameObject& obj = world.CreateObject("LevelGenerator");
    generator = &obj.AddComponent<LevelGenerator>();
    generator->SetFinishGirlObject(finish->Self());
    Frames(1);
  }

  // The records' pieces that a holder of `type` may show in its order slots for this order.
  std::set<std::string> OrderPieceNames(Holder::TYPE type) const {
    std::set<std::string> names;
    for (const IData* item : *order) {
      const bool kind = (type == Holder::TYPE::Icecream && dynamic_cast<const IcecreamData*>(item)) ||
                        (type == Holder::TYPE::Sauce && dynamic_cast<const SauceData*>(item)) ||
                        (type == Holder::TYPE::Powder && dynamic_cast<const PowderData*>(item)) ||
                        (type == Holder::TYPE::Item && dynamic_cast<const ItemData*>(item));
      if (kind) names.insert(dynamic_cast<const Template*>(item->Prefab())->root()->name);
    }
    return names;
  }

  struct Track {
    std::vector<std::string> paths;
    std::vector<std::string> shown;  // every order and other slot, holder by holder
  };
  // Builds the track for the order with `seed` and lets the holders fill.
  Track Build(uint64_t seed) {
    holders.clear();
    world.random().Seed(seed);
    generator->GenerateLevel(*manager, *order);
    Seconds(0.3f);
    Track t{manager->LevelChunksIndexes(), {}};
    // A holder that shows the order alone has no row of other items.
    for (const Ref<Holder>& h : holders)
      for (const char* row : {"OrderSlots", "OtherSlots"})
        if (Transform* slots = h->transform().Find(row))
          for (Transform* slot : slots->children())
            t.shown.push_back(slot->childCount() ? slot->GetChild(0)->gameObject()->name() : "");
    return t;
  }
  void ClearTrack() {
    world.ForEachObject([&](GameObject& o) {
      if (!o.transform().parent() && (o.name().rfind("Chunk ", 0) == 0 || o.name() == "Grain")) world.Destroy(&o);
    });
    Frames(1);
  }

  std::string dataDir;
  DataManager* manager = nullptr;
  GameObject* finish = nullptr;
  LevelGenerator* generator = nullptr;
  std::shared_ptr<DataList> order = std::make_shared<DataList>();
  std::vector<Ref<Holder>> holders;
};

// A level of chart row 6 (nine main-run chunks) for an order of every kind: the row is laid
// out along +z, the finish stands at its end, every holder's order slots show only ordered
// items of its kind, every entry is on offer somewhere, and the seed decides it all.
TEST_F(TrackContentTest, TrackForAnOrderAndASeed) {
  SetUpLevel();
  PlayerData& record = *manager->PlayerData();
  record.SetLevel(6);
  record.AddSauceData(Find<SauceData>("ChocolateSauce"));
  record.AddPowderData(Find<PowderData>("PinkSprinkles"));
  record.AddItemData(Find<ItemData>("Umbrella"));
  *order = {Find<IData>("StrawberryScoop"), Find<IData>("Banana"), Find<IData>("CaramelSauce"),
            Find<IData>("RainbowSprinkles"), Find<IData>("Candy")};

  const Track first = Build(2024);
  const std::vector<std::string>& paths = first.paths;
  ASSERT_TRUE(paths.size() == 10 || paths.size() == 11) << paths.size();  // chart row 6: 9 chunks

  // Chunk k at (0, 0, 5.725 k), built from the recorded path.
  std::map<float, std::string> chunkAt;
  world.ForEachObject([&](GameObject& o) {
    if (o.transform().parent() || o.name().rfind("Chunk ", 0) != 0) return;
    EXPECT_NEAR(o.transform().position().x, 0, 1e-6f);
    EXPECT_NEAR(o.transform().position().y, 0, 1e-6f);
    std::string path = "HolderChunks/" + o.name().substr(6);
    std::replace(path.begin(), path.end(), ' ', '/');
    chunkAt[o.transform().position().z] = path;
  });
  ASSERT_EQ(chunkAt.size(), paths.size());
  size_t k = 0;
  for (const auto& [z, path] : chunkAt) {
    EXPECT_NEAR(z, 5.725f * static_cast<float>(k), 1e-4f);
    EXPECT_EQ(path, paths[k]) << k;
    ++k;
  }
  for (const char* kind : {"Sauces", "Powders", "Items"})
    EXPECT_TRUE(std::any_of(paths.begin(), paths.end(), [&](const std::string& p) {
      return p.find(kind) != std::string::npos;
    })) << kind;
  const Vec3 end = finish->transform().position();
  EXPECT_NEAR(end.x, 0, 1e-6f);
  EXPECT_NEAR(end.y, 1, 1e-6f);
  EXPECT_NEAR(end.z, 5.725f * static_cast<float>(paths.size()) - 2.1f, 1e-4f);

  // Holders: order slots show only ordered items of the holder's kind.
  ASSERT_GE(holders.size(), paths.size());
  std::set<const IData*> offered;
  for (const Ref<Holder>& h : holders) {
    const std::set<std::string> allowed = OrderPieceNames(h->HolderType());
    for (Transform* slot : h->transform().Find("OrderSlots")->children()) {
      ASSERT_EQ(slot->childCount(), 1u) << h->gameObject()->name();
      EXPECT_EQ(allowed.count(slot->GetChild(0)->gameObject()->name()), 1u) << slot->GetChild(0)->gameObject()->name();
    }
    for (const IData* shown : h->OrderList) {
      EXPECT_NE(std::find(order->begin(), order->end(), shown), order->end());
      offered.insert(shown);
    }
  }
  EXPECT_EQ(offered, std::set<const IData*>(order->begin(), order->end())) << "every entry is on offer";

  // The stations shown carry the ordered data themselves.
  auto inOrderSlot = [](const Component& c) {
    const Transform* slot = c.transform().parent();
    return slot && slot->parent() && slot->parent()->gameObject()->name() == "OrderSlots";
  };
  for (const Ref<Gate>& g : world.FindObjectsOfType<Gate>()) {
    if (inOrderSlot(*g)) {
      EXPECT_EQ(g->Data(), Find<SauceData>("CaramelSauce"));
    }
  }
  for (const Ref<ProgMechine>& m : world.FindObjectsOfType<ProgMechine>()) {
    if (inOrderSlot(*m)) {
      EXPECT_EQ(m->Data(), Find<ItemData>("Candy"));
    }
  }

  // The same seed builds the same track with the same pieces.
  ClearTrack();
  const Track again = Build(2024);
  EXPECT_EQ(again.paths, first.paths);
  EXPECT_EQ(again.shown, first.shown);
}

// The runner running straight down one lane of a chunk meets that lane's offer: the order
// row's pieces or station in the order's lane, the other row's in the other lane, and the
// obstacles where they stand.
TEST_F(TrackContentTest, RunnerMeetsWhatItsLaneOffers) {
  SetUpLevel();
  PlayerData& record = *manager->PlayerData();
  record.AddSauceData(Find<SauceData>("ChocolateSauce"));
  record.AddPowderData(Find<PowderData>("PinkSprinkles"));
  record.AddItemData(Find<ItemData>("Umbrella"));
  const IData* scoop = Find<IData>("StrawberryScoop");
  *order = {scoop, Find<IData>("CaramelSauce"), Find<IData>("RainbowSprinkles"), Find<IData>("Candy")};

  struct Case {
    const char* chunk;
    float laneX;
    const char* expected;  // what the runner reports, in order
  };
  const Case cases[] = {
      {"Icecreams/1", -0.9f, "piece StrawberryScoop|piece StrawberryScoop|piece StrawberryScoop|"},
      {"Icecreams/2", 0.9f, "piece StrawberryScoop|piece StrawberryScoop|piece StrawberryScoop|"},
      {"Icecreams/7", 0.9f, "other|other|other|obstacle|"},
      {"Icecreams/7", -0.9f, "piece StrawberryScoop|piece StrawberryScoop|piece StrawberryScoop|"},
      {"Icecreams/1", 0.0f, ""},
      {"Sauces/1", -1.0f, "gate CaramelSauce|"},
      {"Sauces/1", 1.0f, "gate ChocolateSauce|"},
      {"Sauces/1", 0.0f, ""},
      {"Sauces/2", 1.0f, "gate CaramelSauce|"},
      {"Powders/1", -1.0f, "powder RainbowSprinklesZone|"},
      {"Powders/2", -1.0f, "powder PinkSprinklesZone|"},
      {"Powders/2", 0.0f, ""},
      {"Items/1", -1.2f, "machine Candy|"},
      {"Items/2", -1.2f, "machine Umbrella|"},
      {"Items/2", 0.0f, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.chunk << " at x " << c.laneX);
    GameObject& chunk = Instantiate(world, *LoadTemplate(world, std::string("HolderChunks/") + c.chunk));
    Seconds(0.3f);  // the holders fill
    GameObject& runnerObj = Place("Runner/Player");
    runnerObj.transform().SetPosition(Vec3(c.laneX, 0.5f, -0.5f));
    Player& runner = *runnerObj.GetComponent<Player>();
    std::string seen;
    runner.OnGetIcecream.Add(this, [&](Icecream& p) {
      seen += p.IcecreamData() == scoop ? "piece " + p.IcecreamData()->assetName() + "|" : "other|";
    });
    runner.OnEnterGate.Add(this, [&](Gate& g) { seen += "gate " + g.Data()->assetName() + "|"; });
    runner.OnEnterPowerZone.Add(this, [&](PowderGenerator& g) {
      seen += "powder " + g.transform().parent()->parent()->gameObject()->name() + "|";
    });
    runner.OnEnterProgMechine.Add(this, [&](ProgMechine& m) { seen += "machine " + m.Data()->assetName() + "|"; });
    runner.OnObsHit.Add(this, [&] { seen += "obstacle|"; });
    Seconds(1.8f);  // 4 units a second: past the end of the chunk
    EXPECT_GT(runnerObj.transform().position().z, 5.725f);
    EXPECT_EQ(seen, c.expected);
    world.Destroy(&chunk);
    world.Destroy(&runnerObj);
    world.ForEachObject([&](GameObject& o) {
      if (o.name() == "Grain") world.Destroy(&o);
    });
    Frames(1);
  }
}

// Every piece of the catalog as the stack and the holders need it; every visible object of
// the level content names a mesh and a material.
TEST_F(TrackContentTest, PiecesAndStationsHaveWhatTheRulesNeed) {
  for (const char* label : {"Icecreams", "Bad"}) {
    for (const Asset* a : store().WithLabel(label)) {
      const auto* r = dynamic_cast<const IcecreamData*>(a);
      ASSERT_NE(r, nullptr);
      for (const Asset* t : {r->Prefab(), r->SlicePrefab()}) {
        if (!t) continue;
        SCOPED_TRACE(dynamic_cast<const Template*>(t)->resourcePath());
        GameObject& piece = Instantiate(world, *dynamic_cast<const Template*>(t));
        EXPECT_EQ(piece.layer(), 6);
        ASSERT_TRUE(piece.GetComponent<Icecream>());
        EXPECT_EQ(piece.GetComponent<Icecream>()->IcecreamData(), r);
        EXPECT_TRUE(piece.GetComponent<MeshRenderer>());
        EXPECT_TRUE(piece.GetComponent<MeshCollider>());
        EXPECT_TRUE(piece.GetComponent<BoxCollider>());
        ASSERT_GE(piece.transform().childCount(), 1u);
        EXPECT_EQ(piece.transform().GetChild(0)->gameObject()->name(), "SauceLayer");
        EXPECT_TRUE(piece.transform().GetChild(0)->gameObject()->GetComponent<MeshRenderer>());
        world.Destroy(&piece);
      }
    }
  }
  // Sauces, powders and toppings are shown as the stations that give them.
  for (const Asset* a : store().WithLabel("Sauces")) {
    GameObject& gate = Instantiate(world, *dynamic_cast<const Template*>(dynamic_cast<const IData*>(a)->Prefab()));
    ASSERT_TRUE(gate.GetComponent<Gate>()) << a->assetName();
    EXPECT_EQ(gate.GetComponent<Gate>()->Data(), a);
    EXPECT_TRUE(gate.GetComponent<BoxCollider>()->isTrigger());
  }
  for (const Asset* a : store().WithLabel("Powders")) {
    GameObject& zone = Instantiate(world, *dynamic_cast<const Template*>(dynamic_cast<const IData*>(a)->Prefab()));
    EXPECT_TRUE(zone.GetComponentInChildren<PowderGenerator>()) << a->assetName();
    EXPECT_TRUE(zone.GetComponent<BoxCollider>()->isTrigger());
  }
  for (const Asset* a : store().WithLabel("Items")) {
    GameObject& machine = Instantiate(world, *dynamic_cast<const Template*>(dynamic_cast<const IData*>(a)->Prefab()));
    ASSERT_TRUE(machine.GetComponent<ProgMechine>()) << a->assetName();
    EXPECT_EQ(machine.GetComponent<ProgMechine>()->Data(), a);
  }
  Frames(1);

  size_t renderers = 0;
  for (const Template* t : {LoadTemplate(world, "Level/Finish"), LoadTemplate(world, "Level/Floor")})
    Instantiate(world, *t);
  for (const std::string kind : {"Icecreams", "Sauces", "Powders", "Items"})
    for (int n = 1; n <= (kind == "Icecreams" ? 10 : 2); ++n)
      Instantiate(world, *LoadTemplate(world, "HolderChunks/" + kind + "/" + std::to_string(n)));
  for (const Ref<MeshRenderer>& r : world.FindObjectsOfType<MeshRenderer>(true)) {
    ++renderers;
    EXPECT_NE(r->mesh(), nullptr) << r->gameObject()->name();
    EXPECT_FALSE(r->materials().empty()) << r->gameObject()->name();
  }
  EXPECT_GT(renderers, 100u);
}

// Powder zones spray one grain per frame each; the floor on layer 8 takes them away again,
// so their number stays bounded however long the level runs.
TEST_F(TrackContentTest, GrainsLandOnTheFloorAndGo) {
  Instantiate(world, *LoadTemplate(world, "HolderChunks/Powders/1"));
  GameObject& zone = Place("Pieces/RainbowSprinkles");  // one more, standing on its own floor
  zone.transform().SetPosition(Vec3(0, 0, 20));
  Place("Level/Floor").transform().SetPosition(Vec3(0, 0, 18));
  auto grains = [&] {
    size_t n = 0;
    world.ForEachObject([&](GameObject& o) { n += o.name() == "Grain"; });
    return n;
  };
  Seconds(2);
  const size_t after2 = grains();
  Seconds(4);
  const size_t after6 = grains();
  EXPECT_GT(after2, 30u);
  EXPECT_LT(after6, 2 * after2) << "grains reaching the floor are removed";
}

}  // namespace
}  // namespace sundae::test
