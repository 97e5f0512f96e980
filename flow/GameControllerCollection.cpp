// The level controller's handlers of what the runner collects and of what lands on its
// stack, the order checks, the revive's repair of the stack and the holder check.
#include <algorithm>

#include "data/DataKinds.h"
#include "data/DataManager.h"
#include "flow/GameController.h"
#include "flow/OrderMatching.h"
#include "flow/ReviveRepair.h"
#include "level/Gate.h"
#include "level/Holder.h"
#include "level/Icecream.h"
#include "level/Pit.h"
#include "level/Powder.h"
#include "level/PowderGenerator.h"
#include "level/ProgMechine.h"
#include "level/Sauce.h"
#include "level/SauceGenerator.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/content/Template.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"
#include "runner/CameraController.h"
#include "runner/Player.h"
#include "ui/MusicManager.h"
#include "ui/UiController.h"

namespace sundae {

namespace {

// The runner steps aside under an item machine, to this distance from the machine's x.
constexpr float kMachineSideStep = 0.9f;
constexpr float kMachineSideStepTime = 0.5f;
constexpr float kPitTintTime = 2.5f;
// Tick updates after pours: a gate's sauce, the other pours, an item.
constexpr float kGateTickDelay = 0.5f;
constexpr float kPourTickDelay = 1.0f;
constexpr float kItemTickDelay = 1.0f;
// A removed piece's successors move down by one stack place.
constexpr float kStackPlace = 0.5f;
constexpr float kHolderCheckWait = 0.2f;

void DestroyChildren(GameObject& piece) {
  const std::vector<Transform*> children = piece.transform().children();
  for (Transform* child : children) piece.world().Destroy(child->gameObject());
}

}  // namespace

// ---------------------------------------------------------------- collection

void GameController::OnGetIcecream(Icecream& icecream) {
  // The stations' pipes climb before the stack grows.
  OnGetIceCream.In(world()).Raise();
  stack_.Collect(icecream);
  m_cam->ZoomOut();
  m_ui->TikOrders(WhichOrderIsComplete());
  m_music->PlayPOPSound();
}

void GameController::OnIcecreamSpawn(Icecream& icecream) { icecream.ChangeColor(m_icecreamMaterials); }

void GameController::OnEnterPit(Pit& pit) {
  m_player->StartCoroutine(m_player->GoUp());
  // Only the look changes: the pieces keep their records, so the matching is unchanged.
  if (pit.Data())
    m_player->ChangeIcecreamColor(m_icecreamMaterials, static_cast<int>(pit.Data()->Color()), kPitTintTime);
}

void GameController::OnExitPit() { m_player->StartCoroutine(m_player->GoDown()); }

void GameController::OnEnterPowerZone(PowderGenerator&) {
  m_music->PlayPowderSound(true);
  stack_.EnterPowderZone();
}

void GameController::OnExitPowerZone(PowderGenerator&) { m_music->PlayPowderSound(false); }

void GameController::OnEnterSauceZone(SauceGenerator&) { stack_.EnterSauceZone(); }

void GameController::OnExitSauceZone() { stack_.ExitSauceZone(); }

void GameController::OnEnterProgMechine(ProgMechine& progMechine) {
  stack_.EnterMachine(progMechine);
  // Step aside towards the track's middle so the arm has room.
  const float machineX = progMechine.transform().position().x;
  const float x = machineX < 0 ? machineX + kMachineSideStep : machineX - kMachineSideStep;
  world().Service<Tweens>().MoveX(*m_player->gameObject(), x, kMachineSideStepTime);
  RearmTickUpdate(kItemTickDelay);
}

void GameController::OnEnterGate(Gate& gate) {
  stack_.PassGate(gate);
  RearmTickUpdate(kGateTickDelay);
}

void GameController::OnPouringSauce(Sauce& sauce) {
  stack_.PourSauce(sauce);
  RearmTickUpdate(kPourTickDelay);
}

void GameController::OnPouringPowder(Powder& powder, Icecream* icecream) {
  // A grain on a piece lying on the track is none of the stack's business.
  if (stack_.LandPowder(powder, icecream)) RearmTickUpdate(kPourTickDelay);
}

void GameController::OnObsHit() {
  OnLooseIceCream.In(world()).Raise(static_cast<int>(m_player->Icecreams()->transform().childCount()));
  // The stack falls off; the run goes on.
  m_player->ActivePhysics(false);
}

void GameController::OnHolderSpawn(Holder& holder) {
  m_holders.push_back(holder.Self<Holder>());
  if (!lastHolderCoroutine.Running()) lastHolderCoroutine = StartCoroutine(IsLastHolder());
  holder.InitData(*m_dataManager, m_currentOrder);
}

// ---------------------------------------------------------------- ticks

void GameController::RearmTickUpdate(float delay) {
  CancelInvoke("CheckOrderCompleted");
  Invoke("CheckOrderCompleted", delay, [this] { CheckOrderCompleted(); });
}

void GameController::CheckOrderCompleted() { m_ui->TikOrders(WhichOrderIsComplete()); }

// ---------------------------------------------------------------- checks

std::vector<CarriedPiece> GameController::CarriedPieces() const {
  std::vector<CarriedPiece> pieces;
  for (Transform* child : m_player->Icecreams()->transform().children()) {
    Ref<Icecream> piece = child->gameObject()->GetComponent<Icecream>();
    if (!piece) continue;
    pieces.push_back({piece->IcecreamData(), piece->SauceData(), piece->PowderData(), piece->ItemData()});
  }
  return pieces;
}

DataList GameController::WhichOrderIsComplete() const {
  return OrderMatching::CompleteEntries(*m_currentOrder, CarriedPieces());
}

DataList GameController::IsOtherOrderInPlayer() const {
  return OrderMatching::OtherItems(*m_currentOrder, CarriedPieces());
}

bool GameController::CheckGameResult() const { return OrderMatching::IsServeable(CarriedPieces()); }

// ---------------------------------------------------------------- revive

void GameController::RemoveWrongItems() {
  const DataList& order = *m_currentOrder;
  // One pass over the stack as it is now; removed pieces leave it when the pass has ended.
  const std::vector<Transform*> pieces = m_player->Icecreams()->transform().children();
  std::vector<GameObject*> removed;

  for (size_t i = 0; i < pieces.size(); ++i) {
    GameObject& obj = *pieces[i]->gameObject();
    Ref<Icecream> piece = obj.GetComponent<Icecream>();
    if (!piece) continue;

    const CarriedPiece carried{piece->IcecreamData(), piece->SauceData(), piece->PowderData(), piece->ItemData()};
    switch (ReviveRepair::For(order, carried)) {
      case ReviveRepair::Fix::Remove:
        for (size_t j = i + 1; j < pieces.size(); ++j) {
          Vec3 at = pieces[j]->localPosition();
          at.y -= kStackPlace;
          pieces[j]->SetLocalPosition(at);
        }
        removed.push_back(&obj);
        break;
      case ReviveRepair::Fix::Powder:
        DestroyChildren(obj);
        piece->SetPowderData(OrderMatching::OrderedPowder(order));
        break;
      case ReviveRepair::Fix::Sauce: {
        GameObject* layer = obj.transform().childCount() > 0 ? obj.transform().GetChild(0)->gameObject() : nullptr;
        if (const SauceData* ordered = OrderMatching::OrderedSauce(order)) {
          if (layer)
            if (auto renderer = layer->GetComponent<MeshRenderer>()) renderer->SetMaterial(ordered->material());
          piece->SetSauceData(ordered);
        } else {
          // The order has no sauce to paint the layer with: the sauce comes off, and the layer
          // shrinks back to how it was before any pour.
          if (layer) layer->transform().SetLocalScale(Vec3(0, 0, 0));
          piece->SetSauceData(nullptr);
        }
        break;
      }
      case ReviveRepair::Fix::Item:
        DestroyChildren(obj);
        piece->SetItemData(OrderMatching::OrderedItem(order));
        break;
      case ReviveRepair::Fix::Keep:
        break;
    }
  }

  for (GameObject* obj : removed) {
    obj->transform().SetParent(nullptr, true);
    world().Destroy(obj);
  }
}

// ---------------------------------------------------------------- holder check

Routine GameController::IsLastHolder() {
  for (;;) {
    co_await WaitSeconds(kHolderCheckWait);
    if (!m_holders.empty()) break;
  }
  CheckHoldersHaveAllOrders();
  lastHolderCoroutine = RoutineHandle();
}

void GameController::CheckHoldersHaveAllOrders() {
  DataList pending = *m_currentOrder;
  holders.clear();

  // Each holder covers at most one pending entry: the last of its shown items still pending.
  for (const Ref<Holder>& holder : m_holders) {
    const Holder* h = holder.Get();
    if (!h) continue;
    auto covered = pending.end();
    for (const IData* shown : h->OrderList)
      if (auto it = std::find(pending.begin(), pending.end(), shown); it != pending.end()) covered = it;
    if (covered != pending.end())
      pending.erase(covered);
    else
      holders.push_back(holder);
  }

  // Every entry still pending takes the place of a spare holder drawn at random.
  for (const IData* entry : pending) {
    holders.erase(std::remove_if(holders.begin(), holders.end(), [](const Ref<Holder>& h) { return !h; }),
                  holders.end());
    if (holders.empty()) break;
    const size_t a = static_cast<size_t>(world().random().Range(0, static_cast<int>(holders.size())));
    Holder& spare = *holders[a];
    const Template* prefab = entry ? HolderTemplateFor(*entry) : nullptr;
    if (prefab) {
      GameObject& obj = Instantiate(world(), *prefab, nullptr, spare.transform().position(), math::Identity());
      if (auto replacement = obj.GetComponent<Holder>())
        replacement->ForceOrder = entry;
      else
        Log::Error("GameController: holder template " + prefab->assetName() + " has no Holder");
    } else {
      Log::Error("GameController: no holder template for the order entry " +
                 (entry ? entry->assetName() : std::string("(none)")));
    }
    world().Destroy(spare.gameObject());
    holders.erase(holders.begin() + static_cast<std::ptrdiff_t>(a));
  }
}

const Template* GameController::HolderTemplateFor(const IData& entry) const {
  const Template* const prefabs[] = {m_icecreamHolderPrefab, m_sauceHolderPrefab, m_powderHolderPrefab,
                                     m_itemHolderPrefab};  // in DataKind's order
  return prefabs[KindIndex(entry.Kind())];
}

}  // namespace sundae
