// The runner's stack: collecting scoops and fruits, pouring sauces, recording powders and
// items, recolouring, and the top piece's trigger switch.
#include <string>

#include "data/IcecreamData.h"
#include "data/SauceData.h"
#include "level/Icecream.h"
#include "level/Powder.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/anim/Animator.h"
#include "platform/content/Template.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"
#include "runner/Player.h"

namespace sundae {

// Counts the piece as white only after Collect succeeded, so a refused piece changes nothing, and
// the record is known to be non-null here. The count lowers the pit lift in GoUp: with five
// carried pieces, two of them white plain scoops, the rise is 0.45 + 0.15 · 3 = 0.9.
void Player::CreateIceCream(Icecream& icecream) {
  if (!Collect(icecream, false)) return;
  const IcecreamData* record = icecream.IcecreamData();
  if (record->IcecreamType() == IcecreamData::ICECREAMTYPE::IcecreamRegular &&
      record->Color() == IcecreamData::COLOR::White)
    ++m_whiteIcecreamCount;
}

// Leaves the white count alone, so every fruit adds its full 0.15 to the pit lift.
void Player::CreateFruit(Icecream& icecream) { Collect(icecream, true); }

GameObject* Player::Collect(Icecream& touched, bool fruit) {
  GameObject* parent = Icecreams();
  const IcecreamData* record = touched.IcecreamData();
  // Both failures return before anything is created, so a null result means the stack is as it
  // was.
  if (!parent || !record) {
    Log::Error("Player: cannot collect " + touched.gameObject()->name() +
               (parent ? ": the piece has no record" : ": the runner has no stack parent"));
    return nullptr;
  }
  const Template* prefab = fruit ? record->SlicePrefab() : record->Prefab();
  if (!prefab) {
    Log::Error("Player: record " + record->assetName() + " has no " + (fruit ? "SlicePrefab" : "Prefab"));
    return nullptr;
  }

  // Read before the new piece is parented, so it is that piece's own index. With three pieces
  // carried, place is 3 and the resting height 2.0 + 0.5 · 3 = 3.5.
  const size_t place = parent->transform().childCount();
  GameObject& piece = Instantiate(world(), *prefab, nullptr, touched.transform().position(), math::Identity());
  m_icecreams.push_back(piece.Self());
  piece.transform().SetParent(&parent->transform(), true);
  // Rotation and scale are set at once, but the position is left to the flight tween below.
  piece.transform().SetLocalRotation(math::Identity());
  piece.transform().SetLocalScale(Vec3(1, 1, 1));

  MakeCarried(piece);
  // The new piece comes from the prefab, so it is given the touched piece's record here; later
  // readers of the stack find it on the carried piece.
  if (auto carried = piece.GetComponent<Icecream>()) carried->SetIcecreamData(record);

  // Flies from where it was touched to its place, then lands with a little wobble.
  Tweens& tweens = world().Service<Tweens>();
  Ref<GameObject> handle = piece.Self();
  const Vec3 restingPlace(0, kStackBase + kStackStep * static_cast<float>(place), 0);
  // The callback holds a Ref and tests it, because the piece may be destroyed during the 0.1
  // seconds of flight.
  tweens.LocalMove(piece, restingPlace, kFlyInTime).OnComplete([&tweens, handle] {
    if (handle)
      tweens.ShakeScale(*handle, kLandingShakeTime, kLandingShakeStrength, kLandingShakeVibrato,
                        kLandingShakeRandomness, true);
  });
  return &piece;
}

// Uses no runner state, and each component is optional: a piece lacking one just skips that step.
// The IsInFunnel mark is what StackRules::LandPowder tests before it lets a grain stick.
void Player::MakeCarried(GameObject& piece) {
  if (auto anim = piece.GetComponent<Animator>()) anim->SetEnabled(false);
  if (auto carried = piece.GetComponent<Icecream>()) {
    carried->IsInFunnel = true;
    carried->DisableAnim(false);
  }
  if (auto mesh = piece.GetComponent<MeshCollider>()) mesh->SetEnabled(true);
  if (auto box = piece.GetComponent<BoxCollider>()) box->SetEnabled(false);
}

void Player::AddSauce(const SauceData* sauceData, bool isActiveToAll) {
  GameObject* parent = Icecreams();
  if (!parent) return;
  if (!sauceData) {
    Log::Warning("Player: a pour without a sauce record is ignored");
    return;
  }
  std::vector<GameObject*> targets;
  if (isActiveToAll) {
    for (Transform* child : parent->transform().children()) targets.push_back(child->gameObject());
  } else if (GameObject* top = TopPiece()) {
    targets.push_back(top);
  }
  // Null when the sauce has no material or one of another type. The layer then still grows and the
  // sauce is still recorded, but the layer keeps its present material.
  const auto* material = dynamic_cast<const Material*>(sauceData->material());
  for (GameObject* piece : targets) {
    // The first child of a piece serves as its sauce layer. A piece without children shows nothing
    // but still gets the sauce record below.
    if (piece->transform().childCount() > 0) {
      GameObject& layer = *piece->transform().GetChild(0)->gameObject();
      StartCoroutine(ShowSauce(layer.Self()));
      if (auto renderer = layer.GetComponent<MeshRenderer>(); renderer && material) renderer->SetMaterial(material);
    }
    if (auto icecream = piece->GetComponent<Icecream>()) icecream->SetSauceData(sauceData);
  }
}

Routine Player::ShowSauce(Ref<GameObject> icecream) {
  co_await EndOfFrame();
  // The Ref is tested again after each wait, since the layer may be destroyed between frames.
  // Growth starts from the present scale: from 0 it takes about 50 frames, and a layer already at
  // 1 is left alone.
  while (icecream && icecream->transform().localScale().x < 1.0f) {
    icecream->transform().SetLocalScale(icecream->transform().localScale() + Vec3(kSauceGrowth));
    if (icecream->transform().localScale().x >= 1.0f) break;
    co_await EndOfFrame();
  }
}

// The powder goes to the piece the grain hit, which need not be the top one.
void Player::AddPowder(Powder& powder, Icecream& icecream) { icecream.SetPowderData(powder.Data()); }

void Player::AddItem(const ItemData* data) {
  if (GameObject* top = TopPiece())
    if (auto icecream = top->GetComponent<Icecream>()) icecream->SetItemData(data);
}

void Player::ChangeIcecreamColor(const std::vector<const Material*>& materials, int colorIndex, float delay) {
  GameObject* parent = Icecreams();
  if (!parent) return;
  // Refuses a negative index, one past the end and a null entry before any tween starts; with
  // three materials, 0 to 2 can pass.
  if (colorIndex < 0 || static_cast<size_t>(colorIndex) >= materials.size() || !materials[colorIndex]) {
    Log::Error("Player: no material " + std::to_string(colorIndex) + " among " + std::to_string(materials.size()) +
               " to tint the stack with");
    return;
  }
  // The colour is copied, so the running tweens do not depend on the caller's list.
  const Color target = materials[colorIndex]->color;
  Tweens& tweens = world().Service<Tweens>();
  for (Transform* child : parent->transform().children()) {
    auto renderer = child->gameObject()->GetComponent<MeshRenderer>();
    if (!renderer) continue;
    // Both functions test the renderer on each use, as a piece may vanish while the tint runs; the
    // getter then returns a default colour and the setter does nothing.
    tweens
        .To([renderer]() { return renderer.Get() ? renderer->materialInstance().color : Color{}; },
            [renderer](const Color& c) {
              if (renderer.Get()) renderer->materialInstance().color = c;
            },
            target, delay)
        .SetTarget(*child->gameObject());
  }
}

// StackRules passes false on entering a sauce zone and true on leaving it. An empty stack is left
// alone.
void Player::DeActiveLastIcecreamTrigger(bool status) {
  if (GameObject* top = TopPiece())
    if (auto mesh = top->GetComponent<MeshCollider>()) mesh->SetTrigger(status);
}

}  // namespace sundae
