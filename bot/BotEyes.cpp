#include "bot/BotEyes.h"

#include <algorithm>
#include <cmath>

#include "bot/BotSight.h"
#include "data/IcecreamData.h"
#include "level/Gate.h"
#include "level/Holder.h"
#include "level/Icecream.h"
#include "level/PhysicsLayers.h"
#include "level/PowderGenerator.h"
#include "level/ProgMechine.h"
#include "level/SauceGenerator.h"
#include "platform/World.h"
#include "platform/physics/BoxCollider.h"

namespace sundae {

namespace {

// Of the holders and stations the bot misreads, it takes this share the wrong way round and
// overlooks the rest.
constexpr float kFlippedShare = 0.8f;
// Of the obstacles the bot would misjudge, it still sees this share.
constexpr float kObstacleNoticed = 0.75f;

bool InOrder(const DataList& order, const IData* record) {
  return record && std::find(order.begin(), order.end(), record) != order.end();
}

}  // namespace

float BotEyes::Judged(const GameObject& obj, float value) {
  // A holder is read as a whole: which of its sides shows the order. Everything else is
  // judged on its own.
  const Ref<Holder> holder = obj.GetComponentInParent<Holder>();
  const void* key = holder ? static_cast<const void*>(holder->gameObject()->life()) : obj.life();
  auto [it, fresh] = judgement_.try_emplace(key, 1.0f);
  if (fresh && !random_.Chance(skill_)) {
    // Misread: the holder's sides or a station taken the wrong way round, or not noticed; an
    // obstacle, which catches the eye, overlooked only now and then.
    if (value > kObstacle)
      it->second = random_.Chance(kFlippedShare) ? -1.0f : 0.0f;
    else
      it->second = random_.Chance(kObstacleNoticed) ? 1.0f : 0.0f;
  }
  return value * it->second;
}

void BotEyes::Add(GameObject& obj, float value) {
  Ref<BoxCollider> box = obj.GetComponent<BoxCollider>();
  if (!box) return;
  if (sight_ && !sight_->Sees(obj)) return;
  const Transform& t = obj.transform();
  const Vec3 centre = t.TransformPoint(box->center());
  Thing thing;
  thing.x = centre.x;
  thing.z = centre.z;
  thing.halfWidth = std::fabs(box->size().x * t.lossyScale().x) / 2;
  thing.halfDepth = std::fabs(box->size().z * t.lossyScale().z) / 2;
  thing.value = Judged(obj, value);
  if (thing.value != 0) things_.push_back(thing);
}

// A station is read by its contact box, as what it gives the stack is ordered or not.
template <class Station>
void BotEyes::AddStations(World& world, const DataList& order, float wanted) {
  for (const Ref<Station>& station : world.FindObjectsOfType<Station>()) {
    GameObject* contact = station->ContactObject();
    const std::optional<bool> ordered = station->GivesOrdered(order);
    if (contact && ordered) Add(*contact, *ordered ? wanted : kUnwanted);
  }
}

void BotEyes::Look(World& world, const DataList& order, BotSight* sight) {
  sight_ = sight;
  things_.clear();
  for (const Ref<Icecream>& piece : world.FindObjectsOfType<Icecream>()) {
    if (piece->IsInFunnel) continue;
    const IcecreamData* record = piece->IcecreamData();
    float value = InOrder(order, record) ? kWanted : kUnwanted;
    if (record && record->IsBadItem()) value = kBad;
    Add(*piece->gameObject(), value);
  }
  // Each kind of station as it stands, in this order (the judgements draw in it).
  AddStations<Gate>(world, order, kWantedStation);
  AddStations<ProgMechine>(world, order, kWantedStation);
  AddStations<PowderGenerator>(world, order, kWantedStation);
  AddStations<SauceGenerator>(world, order, kWanted);  // pours on the top piece only
  world.ForEachObject([&](GameObject& obj) {
    if (obj.layer() == PhysicsLayers::kObstacle && obj.activeInHierarchy()) Add(obj, kObstacle);
  });
}

}  // namespace sundae
