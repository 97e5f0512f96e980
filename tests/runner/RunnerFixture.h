#pragma once
// A headless world with a runner, small hand-made piece templates and catalog records, and
// helpers that deliver contacts to the runner directly or let real physics find them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../platform/WorldFixture.h"
#include "data/IcecreamData.h"
#include "level/Icecream.h"
#include "level/StackEvents.h"
#include "platform/Component.h"
#include "platform/Log.h"
#include "platform/anim/Animator.h"
#include "platform/content/AssetStore.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/ContentReport.h"
#include "platform/content/Template.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "runner/Player.h"

namespace sundae::test {

// A piece as the designers build one: on the track only its contact box touches (the mesh
// collider is off until the piece is carried), a kinematic body for the crash, a sauce layer at
// half size as its first child.
inline const char* kPieceJson = R"({
  "name": "Piece", "layer": 6,
  "components": [
    { "type": "Icecream" },
    { "type": "MeshRenderer" },
    { "type": "Animator" },
    { "type": "MeshCollider", "enabled": false, "settings": { "m_mesh": "sphere", "m_size": [0.5, 0.5, 0.5] } },
    { "type": "BoxCollider", "settings": { "size": [0.5, 0.5, 0.5] } },
    { "type": "Rigidbody", "settings": { "isKinematic": true, "useGravity": false } }
  ],
  "children": [ { "name": "SauceLayer", "scale": [0.5, 0.5, 0.5], "components": [ { "type": "MeshRenderer" } ] } ]
})";

class RunnerTest : public WorldTest {
 protected:
  void SetUp() override {
    Log::Clear();
    world.random().Seed(11);
    scoopTemplate_ = &AddTemplate("Test/Scoop", kPieceJson);
    sliceTemplate_ = &AddTemplate("Test/Slice", kPieceJson);
  }

  AssetStore& store() { return world.Service<AssetStore>(); }
  PhysicsWorld& physics() { return world.Service<PhysicsWorld>(); }

  const Template& AddTemplate(const std::string& path, const std::string& json) {
    ContentReport report;
    const Template* t = ContentLoader::AddTemplate(store(), path, json, report);
    for (const ContentFault& f : report.faults()) ADD_FAILURE() << f.ToString();
    EXPECT_NE(t, nullptr) << path;
    return *t;
  }

  // A scoop record (a fruit with `fruit`) whose templates are the test pieces.
  const IcecreamData& Record(const std::string& name, IcecreamData::COLOR color,
                             IcecreamData::ICECREAMTYPE type = IcecreamData::ICECREAMTYPE::IcecreamRegular,
                             bool fruit = false) {
    IcecreamData& r = store().Create<IcecreamData>(name);
    r.SetName(name);
    r.SetColor(color);
    r.SetPrefab(scoopTemplate_);
    r.SetSlicePrefab(sliceTemplate_);
    if (fruit) {
      r.SetCategory(IcecreamData::CATEGORY::Fruit);
      r.SetIcecreamType(IcecreamData::ICECREAMTYPE::None);
      r.SetFruitType(IcecreamData::FRUITTYPE::Strawberry);
    } else {
      r.SetIcecreamType(type);
      r.SetFruitType(IcecreamData::FRUITTYPE::None);
    }
    return r;
  }
  const IcecreamData& Vanilla() {
    if (!vanilla_) vanilla_ = &Record("Vanilla", IcecreamData::COLOR::General);
    return *vanilla_;
  }

  // The runner at the start of the track: a stack parent child and an animator; with
  // `bodied`, the trigger box and kinematic body of the runner template too.
  Player& MakeRunner(bool bodied = false, float moveSpeed = 0, float angularSpeed = 10) {
    GameObject& obj = world.CreateObject("Runner");
    obj.transform().SetPosition(Vec3(0, 0.5f, 0));
    GameObject& stack = world.CreateObject("Icecreams", &obj.transform());
    Player& p = obj.AddComponent<Player>();
    auto& anim = obj.AddComponent<Animator>();
    if (bodied) {
      auto& box = obj.AddComponent<BoxCollider>();
      box.SetSize(Vec3(0.6f, 1, 0.6f));
      box.SetTrigger(true);
      auto& body = obj.AddComponent<Rigidbody>();
      body.SetKinematic(true);
      body.SetUseGravity(false);
    }
    p.SetAnimator(anim.Self<Animator>());
    p.SetIcecreamParent(stack.Self());
    p.SetMoveSpeed(moveSpeed);
    p.SetAngularSpeed(angularSpeed);
    player_ = &p;
    return p;
  }
  Player& player() { return *player_; }
  Transform& stackParent() { return player_->Icecreams()->transform(); }

  // A piece lying on the track (not carried) with the given record.
  Icecream& TrackPiece(const IcecreamData& record, const Vec3& at) {
    GameObject& obj =
        Instantiate(world, record.Category() == IcecreamData::CATEGORY::Fruit ? *sliceTemplate_ : *scoopTemplate_,
                    nullptr, at, math::Identity());
    Icecream& piece = *obj.GetComponent<Icecream>();
    piece.SetIcecreamData(&record);
    return piece;
  }

  // Collects `n` pieces of `record` as the level controller does, and lets them land.
  void CollectScoops(int n, const IcecreamData& record) {
    for (int i = 0; i < n; ++i) {
      Icecream& touched = TrackPiece(record, Vec3(0, 0.5f, 3));
      player().CreateIceCream(touched);
      world.Destroy(touched.gameObject());
    }
    Seconds(0.5f);
  }

  // A touchable object: a trigger box on `layer`.
  GameObject& Thing(const std::string& name, int layer = 0, const Vec3& at = Vec3(0, 0.5f, 5)) {
    GameObject& obj = world.CreateObject(name);
    obj.SetLayer(layer);
    obj.transform().SetPosition(at);
    obj.AddComponent<BoxCollider>().SetTrigger(true);
    return obj;
  }
  // Delivers a contact begin or end with `obj`'s first collider to the runner.
  void Touch(GameObject& obj) { ComponentEvents::TriggerEnter(player(), *obj.GetComponent<Collider>()); }
  void Leave(GameObject& obj) { ComponentEvents::TriggerExit(player(), *obj.GetComponent<Collider>()); }

  // Ground under the track: a solid slab whose top is at y = 0.
  GameObject& Floor() {
    GameObject& floor = world.CreateObject("Floor");
    floor.transform().SetPosition(Vec3(0, -0.5f, 20));
    floor.AddComponent<BoxCollider>().SetSize(Vec3(20, 1, 60));
    return floor;
  }

  const Template* scoopTemplate_ = nullptr;
  const Template* sliceTemplate_ = nullptr;

 private:
  Player* player_ = nullptr;
  const IcecreamData* vanilla_ = nullptr;
};

// Names of raised events, in raise order.
struct EventLog {
  std::vector<std::string> names;
  void Listen(Player& p) {
    p.OnGetIcecream.Add(this, [this](Icecream&) { names.push_back("GetIcecream"); });
    p.OnEnterPit.Add(this, [this](Pit&) { names.push_back("EnterPit"); });
    p.OnExitPit.Add(this, [this]() { names.push_back("ExitPit"); });
    p.OnEnterGate.Add(this, [this](Gate&) { names.push_back("EnterGate"); });
    p.OnEnterPowerZone.Add(this, [this](PowderGenerator&) { names.push_back("EnterPowerZone"); });
    p.OnExitPowerZone.Add(this, [this](PowderGenerator&) { names.push_back("ExitPowerZone"); });
    p.OnEnterSauceZone.Add(this, [this](SauceGenerator&) { names.push_back("EnterSauceZone"); });
    p.OnExitSauceZone.Add(this, [this]() { names.push_back("ExitSauceZone"); });
    p.OnEnterProgMechine.Add(this, [this](ProgMechine&) { names.push_back("EnterProgMechine"); });
    p.OnObsHit.Add(this, [this]() { names.push_back("ObsHit"); });
    p.OnEnterFinishLine.Add(this, [this]() { names.push_back("EnterFinishLine"); });
  }
  std::vector<std::string> Take() { return std::exchange(names, {}); }
};

}  // namespace sundae::test
