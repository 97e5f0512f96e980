#include "level/ChunkParts.h"

#include <cmath>
#include <cstdio>

#include "level/Gate.h"
#include "level/Holder.h"
#include "level/LevelGenerator.h"
#include "level/Pit.h"
#include "level/PowderGenerator.h"
#include "level/ProgMechine.h"
#include "level/SauceGenerator.h"
#include "platform/GameObject.h"
#include "platform/physics/Collider.h"

namespace sundae {

namespace {

// The runner's contact layers of things that are parts on their own.
constexpr int kObstacleLayer = 12;
constexpr int kSaucePourerLayer = 14;

const char* HolderKind(Holder::TYPE type) {
  switch (type) {
    case Holder::TYPE::Icecream:
      return "scoop or fruit holder";
    case Holder::TYPE::Sauce:
      return "sauce holder";
    case Holder::TYPE::Powder:
      return "powder holder";
    case Holder::TYPE::Item:
      return "topping holder";
  }
  return "holder";
}

// Where the finish stands in the last chunk of a level: what lies beyond is never reached there.
constexpr float kFinishInLastChunk = LevelGenerator::kChunkStep - LevelGenerator::kFinishBackOff;

std::string Place(const GameObject& root, const GameObject& obj) {
  const Vec3 at = obj.transform().position() - root.transform().position();
  auto tenth = [](float v) {
    const float r = std::round(v * 10) / 10;
    char text[16];
    std::snprintf(text, sizeof text, "%g", r == 0 ? 0.0f : r);
    return std::string(text);
  };
  return " at x " + tenth(at.x) + ", z " + tenth(at.z) +
         (at.z > kFinishInLastChunk ? " (past the finish if last)" : "");
}

void Walk(const GameObject& root, const GameObject& obj, bool insideStation, ChunkParts& parts) {
  if (!obj.activeSelf()) return;
  const std::string place = Place(root, obj);
  bool station = insideStation;
  if (Ref<Holder> h = obj.GetComponent<Holder>()) {
    parts.holders.push_back(HolderKind(h->HolderType()) + place);
    return;  // the pieces in its slots are the holder's
  }
  const char* kind = nullptr;
  if (obj.GetComponent<SauceGenerator>())
    kind = "sauce zone";
  else if (obj.GetComponent<PowderGenerator>())
    kind = "powder zone";
  else if (obj.GetComponent<ProgMechine>())
    kind = "item machine";
  else if (obj.GetComponent<Gate>())
    kind = "sauce gate";
  else if (obj.GetComponent<Pit>())
    kind = "pit";
  else if (!insideStation && obj.layer() == kSaucePourerLayer && obj.GetComponent<Collider>())
    kind = "sauce pourer";
  else if (!insideStation && obj.layer() == kObstacleLayer && obj.GetComponent<Collider>())
    kind = "obstacle";
  if (kind) {
    parts.stations.push_back(kind + place);
    station = true;  // a station's own pourer or frame is not a part of its own
  }
  const Transform& t = obj.transform();
  for (size_t i = 0; i < t.childCount(); ++i) Walk(root, *t.GetChild(i)->gameObject(), station, parts);
}

}  // namespace

ChunkParts ChunkParts::Of(const GameObject& root) {
  ChunkParts parts;
  const Transform& t = root.transform();
  for (size_t i = 0; i < t.childCount(); ++i) Walk(root, *t.GetChild(i)->gameObject(), false, parts);
  return parts;
}

}  // namespace sundae
