// The item preview: the tapped item on the preview track, three regular scoops on the
// runner's stack, and the short run through the item with the level's stack rules. The shop
// plays no sounds and checks nothing against an order.
#include <vector>

#include "data/DataKinds.h"
#include "level/Gate.h"
#include "level/Icecream.h"
#include "level/Machine.h"
#include "level/Powder.h"
#include "level/ProgMechine.h"
#include "level/Sauce.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/content/Template.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Text.h"
#include "runner/Player.h"
#include "shop/ShopController.h"

namespace sundae {

namespace {
constexpr int kPreviewScoops = 3;
}  // namespace

void ShopController::ShowDataInHolder(const IData* data, Player& player) {
  // 1. The previous preview piece goes.
  for (GameObject* place :
       {m_icecreamShowHolder.Get(), m_sauceShowHolder.Get(), m_powderShowHolder.Get(), m_itemShowHolder.Get()})
    if (place->transform().childCount() > 0) world().Destroy(place->transform().GetChild(0)->gameObject());

  // 2. and 3. The item on its kind's place, the runner at its start (further back before a
  // station that stops it).
  if (!data) return;  // no item: nothing to show
  GameObject* const places[] = {m_icecreamShowHolder.Get(), m_sauceShowHolder.Get(), m_powderShowHolder.Get(),
                                m_itemShowHolder.Get()};  // in DataKind's order
  const bool station = PlacePreviewPiece(*data, *places[KindIndex(data->Kind())]);
  if (m_previewNameText) m_previewNameText->SetText(data->Name());
  player.transform().SetLocalPosition(Vec3(station ? kRunnerStartFar : kRunnerStartNear, kRunnerHeight, 0));

  // 4. and 5. A fresh stack of three regular scoops, 6. and off it goes.
  RebuildPreviewStack(player);
  player.ActiveMovement();
}

bool ShopController::PlacePreviewPiece(const IData& data, GameObject& place) {
  const Template* prefab = data.Prefab();
  if (!prefab) {
    Log::Error("ShopController: " + data.assetName() + " has no template (m_prefab) to preview");
    return false;
  }
  GameObject& copy = Instantiate(world(), *prefab, nullptr, place.transform().position(), math::Identity());
  copy.transform().SetParent(&place.transform(), true);
  copy.transform().SetLocalPosition(Vec3(0, 0, 0));
  copy.transform().SetLocalScale(Vec3(1, 1, 1));
  copy.transform().SetLocalRotation(math::Identity());
  // A station's trigger is pulled towards the runner, so it stops beneath the station.
  const Ref<Machine> machine = copy.GetComponentInChildren<Machine>();
  const bool station = machine && machine->StopsRunner();
  if (station)
    if (auto box = copy.GetComponent<BoxCollider>()) box->SetCenter(Vec3(0, 0, kStationTriggerOffset));
  return station;
}

void ShopController::RebuildPreviewStack(Player& player) {
  GameObject* stack = player.Icecreams();
  const std::vector<Transform*> carried = stack->transform().children();
  for (Transform* piece : carried) world().Destroy(piece->gameObject());
  for (int k = 0; k < kPreviewScoops; ++k) {
    GameObject& scoop =
        Instantiate(world(), *m_regularIcecreamPrefab, nullptr, player.transform().position(), math::Identity());
    scoop.transform().SetParent(&stack->transform(), true);
    scoop.transform().SetLocalPosition(Vec3(0, Player::kStackBase + Player::kStackStep * static_cast<float>(k), 0));
    scoop.transform().SetLocalRotation(math::Identity());
    scoop.transform().SetLocalScale(Vec3(1, 1, 1));
    Player::MakeCarried(scoop);
  }
}

// ---------------------------------------------------------------- the preview run

void ShopController::OnGetIcecream(Icecream& icecream) { stack_.Collect(icecream); }

void ShopController::OnEnterPowerZone(PowderGenerator&) { stack_.EnterPowderZone(); }

void ShopController::OnEnterSauceZone(SauceGenerator&) { stack_.EnterSauceZone(); }

void ShopController::OnExitSauceZone() { stack_.ExitSauceZone(); }

void ShopController::OnEnterProgMechine(ProgMechine& progMechine) { stack_.EnterMachine(progMechine); }

void ShopController::OnEnterGate(Gate& gate) { stack_.PassGate(gate); }

void ShopController::OnEnterFinishLine() { m_player->DeActiveMovement(0, true, true); }

void ShopController::OnPouringSauce(Sauce& sauce) { stack_.PourSauce(sauce); }

void ShopController::OnPouringPowder(Powder& powder, Icecream* icecream) { stack_.LandPowder(powder, icecream); }

}  // namespace sundae
