/*
 * Converts points between screen and world, builds the renderer's matrices and picks a world's
 * main camera. Enabling and disabling keep a per-world list current, and Main searches that list.
 * Both point conversions take their scale from HalfHeightAt, so they invert each other away from
 * the camera's own plane. Lens settings are stored as given and limited by the Safe functions at
 * each use.
 */
#include "platform/camera/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/camera/Screen.h"
#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"

namespace sundae {

SUNDAE_REGISTER_COMPONENT(Camera)

namespace {

// The enabled cameras of one world, in the order they were enabled.
class EnabledCameras : public WorldService {
 public:
  explicit EnabledCameras(World&) {}
  std::vector<Camera*> list;
};

bool Earlier(const Camera* a, const Camera* b) {
  return a->gameObject()->createOrder() < b->gameObject()->createOrder();
}

}  // namespace

// One pass keeps two candidates, the earliest created tagged camera and the earliest created with
// any tag. Creation order decides rather than list order, since re-enabling a camera moves it to
// the end of the list.
Ref<Camera> Camera::Main(World& world) {
  auto* cameras = world.FindService<EnabledCameras>();
  if (!cameras) return {};
  Camera* tagged = nullptr;
  Camera* any = nullptr;
  for (Camera* c : cameras->list) {
    if (!c->isActiveAndEnabled()) continue;
    if (!any || Earlier(c, any)) any = c;
    if (c->gameObject()->tag() == kMainCameraTag && (!tagged || Earlier(c, tagged))) tagged = c;
  }
  Camera* chosen = tagged ? tagged : any;
  return chosen ? chosen->Self<Camera>() : Ref<Camera>();
}

void Camera::OnEnable() { world().Service<EnabledCameras>().list.push_back(this); }

void Camera::OnDisable() {
  if (auto* cameras = world().FindService<EnabledCameras>()) std::erase(cameras->list, this);
}

float Camera::aspect() const { return world().Service<Screen>().aspect(); }

float Camera::SafeFov() const {
  if (!std::isfinite(fieldOfView_)) return 60;
  // Keeps the half angle below 90 degrees, where the tangent has no finite value: 200 becomes 179,
  // a half angle of 89.5.
  return std::clamp(fieldOfView_, 0.01f, 179.0f);
}
float Camera::SafeNear() const { return std::isfinite(near_) ? std::max(near_, 1e-4f) : 0.3f; }
float Camera::SafeFar() const {
  const float n = SafeNear();
  // Measured from the corrected near plane, so a near of 0.3 with a far of 0.1 gives 0.301 instead
  // of a reversed depth range.
  return std::isfinite(far_) ? std::max(far_, n + 1e-3f) : n + 1000;
}
float Camera::SafeOrthoSize() const {
  return std::isfinite(orthographicSize_) && orthographicSize_ > 1e-6f ? orthographicSize_ : 1e-6f;
}

float Camera::HalfHeightAt(float depth) const {
  if (orthographic_) return SafeOrthoSize();
  return std::tan(SafeFov() * 0.5f * math::kDeg2Rad) * depth;
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screenPoint) const {
  const Screen& screen = world().Service<Screen>();
  const float ndcX = 2.0f * screenPoint.x / static_cast<float>(screen.width()) - 1.0f;
  const float ndcY = 2.0f * screenPoint.y / static_cast<float>(screen.height()) - 1.0f;
  const float halfHeight = HalfHeightAt(screenPoint.z);
  // On a 1080x1920 screen with orthographic size 5, pixel (1080, 960) gives ndc (1, 0) and a local
  // x of 1 * 5 * 0.5625 = 2.8125.
  const Vec3 local(ndcX * halfHeight * screen.aspect(), ndcY * halfHeight, screenPoint.z);
  return transform().position() + transform().rotation() * local;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& worldPoint) const {
  const Screen& screen = world().Service<Screen>();
  const Vec3 local = glm::inverse(transform().rotation()) * (worldPoint - transform().position());
  // A point on the camera's own plane has no pixel; nudge it off the plane instead of
  // dividing by zero.
  float depth = local.z;
  if (!orthographic_ && std::fabs(depth) < 1e-6f) depth = std::signbit(depth) ? -1e-6f : 1e-6f;
  // Behind a perspective camera the depth, and with it the half height, is negative, which mirrors
  // the pixel through the screen's centre. The returned z is the depth before the nudge.
  const float halfHeight = HalfHeightAt(depth);
  const float ndcX = local.x / (halfHeight * screen.aspect());
  const float ndcY = local.y / halfHeight;
  return Vec3((ndcX + 1.0f) * 0.5f * static_cast<float>(screen.width()),
              (ndcY + 1.0f) * 0.5f * static_cast<float>(screen.height()), local.z);
}

Mat4 Camera::WorldToCameraMatrix() const {
  // Only position and rotation enter the pose, so the object's scale cannot distort the view.
  const Mat4 pose = glm::translate(Mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
  return glm::inverse(pose);
}

Mat4 Camera::ProjectionMatrix() const {
  const float a = aspect();
  if (orthographic_) {
    const float h = SafeOrthoSize();
    return glm::orthoLH_NO(-h * a, h * a, -h, h, SafeNear(), SafeFar());
  }
  return glm::perspectiveLH_NO(SafeFov() * math::kDeg2Rad, a, SafeNear(), SafeFar());
}

void Camera::Reflect(FieldSink& f) {
  f.Field("fieldOfView", fieldOfView_);
  f.Field("nearClipPlane", near_);
  f.Field("farClipPlane", far_);
  f.Field("orthographic", orthographic_);
  f.Field("orthographicSize", orthographicSize_);
  f.Field("depth", depth_);
  f.Field("backgroundColor", backgroundColor_);
}

}  // namespace sundae
