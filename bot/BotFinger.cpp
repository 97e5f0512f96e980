#include "bot/BotFinger.h"

#include <cmath>

#include "platform/World.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/input/Input.h"

namespace sundae {

namespace {
// The finger stays this far from the screen's left and right edges.
constexpr float kEdgeMargin = 0.1f;
constexpr float kFingerRow = 0.3f;
}  // namespace

bool BotFinger::WorldX(World& world, float px, float py, float& x) {
  Ref<Camera> camera = Camera::Main(world);
  if (!camera) return false;
  x = camera->ScreenToWorldPoint(Vec3(px, py, kTouchDepth)).x;
  return true;
}

void BotFinger::Steer(World& world, float runnerDx, float steeringGain) {
  Input& input = world.Service<Input>();
  const Screen& screen = world.Service<Screen>();
  const float width = static_cast<float>(screen.width());
  const Vec2 home(width / 2, static_cast<float>(screen.height()) * kFingerRow);

  if (!down_) {
    // A new touch only marks where the finger is; it steers from the next frame on.
    pixel_ = home;
    if (!WorldX(world, pixel_.x, pixel_.y, lastWorldX_)) return;
    input.Press(kFingerId, pixel_);
    down_ = true;
    return;
  }

  float x0 = 0, x1 = 0;
  if (!WorldX(world, pixel_.x, pixel_.y, x0) || !WorldX(world, pixel_.x + 1, pixel_.y, x1) || x1 == x0) return;
  const float perPixel = x1 - x0;
  const float fingerDx = steeringGain > 0 ? runnerDx / steeringGain : 0;
  // The pixel whose world point lies fingerDx beyond the last one under this camera.
  const float wantedX = lastWorldX_ + fingerDx;
  const float px = pixel_.x + (wantedX - x0) / perPixel;
  if (!std::isfinite(px) || px < width * kEdgeMargin || px > width * (1 - kEdgeMargin)) {
    Lift(world);  // put down again in the middle next frame
    return;
  }
  pixel_.x = px;
  lastWorldX_ = wantedX;
  input.Move(kFingerId, pixel_);
}

void BotFinger::Lift(World& world) {
  if (!down_) return;
  world.Service<Input>().Release(kFingerId);
  down_ = false;
}

}  // namespace sundae
