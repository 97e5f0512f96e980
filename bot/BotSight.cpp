/*
 * Judges what is in sight from one picture of the main camera. Look has to run first on each
 * frame, since it rebuilds the map and the time that Sees measures against.
 */
#include "bot/BotSight.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/camera/Camera.h"

namespace sundae {

void BotSight::Look(World& world) {
  now_ = world.time();
  Ref<Camera> camera = Camera::Main(world);
  map_.Begin(camera ? camera->WorldToCameraMatrix() : Mat4(1.0f), camera ? camera->ProjectionMatrix() : Mat4(1.0f));
  if (camera) map_.AddWorld(world);
  map_.Finish();
}

bool BotSight::Sees(const GameObject& obj) {
  const void* key = obj.life();
  const VisibilityMap::Seen seen = map_.Of(obj);
  if (seen.clear + seen.throughCover == 0 || seen.ShownShare() < kShownShare) {
    since_.erase(key);
    return false;
  }
  const double since = since_.try_emplace(key, now_).first->second;
  // The tiny allowance accepts a wait that rounding left just short, such as 0.2999999.
  return now_ - since >= kReactionSeconds - 1e-6;
}

}  // namespace sundae
