#pragma once
// A view into the world: the object's position and rotation give its pose (forward is the
// object's +z, left-handed, y up), the screen gives its aspect. Converts between screen
// points (pixels, origin bottom-left) and world points, and hands the renderer its matrices.
//
// The main camera is the earliest created enabled camera on an object tagged "MainCamera";
// without one, the earliest created enabled camera; without any, none.
#include "platform/Component.h"
#include "platform/Math.h"

namespace sundae {

class FieldSink;

class Camera : public Component {
 public:
  static constexpr const char* kMainCameraTag = "MainCamera";

  static Ref<Camera> Main(World& world);

  // Vertical field of view in degrees; used while not orthographic.
  float fieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
  float nearClipPlane() const { return near_; }
  void SetNearClipPlane(float d) { near_ = d; }
  float farClipPlane() const { return far_; }
  void SetFarClipPlane(float d) { far_ = d; }
  bool orthographic() const { return orthographic_; }
  void SetOrthographic(bool on) { orthographic_ = on; }
  // Half the view's height in world units; used while orthographic.
  float orthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float s) { orthographicSize_ = s; }
  // Cameras with a higher depth draw later (on top).
  float depth() const { return depth_; }
  void SetDepth(float d) { depth_ = d; }
  const Color& backgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(const Color& c) { backgroundColor_ = c; }

  // Width over height of the screen the camera draws to.
  float aspect() const;

  // The point at distance screenPoint.z along the camera's forward axis, on the ray through
  // the pixel (screenPoint.x, screenPoint.y).
  Vec3 ScreenToWorldPoint(const Vec3& screenPoint) const;
  // The pixel a world point lands on; z is the point's distance along the forward axis
  // (negative behind the camera).
  Vec3 WorldToScreenPoint(const Vec3& worldPoint) const;

  // World to camera space: x right, y up, z forward (left-handed, as the world).
  Mat4 WorldToCameraMatrix() const;
  // Camera space to clip space in the OpenGL convention (depth -1 at the near plane, +1 at
  // the far plane, w = camera-space z).
  Mat4 ProjectionMatrix() const;

  void Reflect(FieldSink& f) override;

 protected:
  // Enabled cameras are kept in a per-world list so Main() needs no scan of the scene.
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Values safe for the maths, whatever content or code set.
  float SafeFov() const;
  float SafeNear() const;
  float SafeFar() const;
  float SafeOrthoSize() const;
  float HalfHeightAt(float depth) const;

  float fieldOfView_ = 60;
  float near_ = 0.3f;
  float far_ = 1000;
  bool orthographic_ = false;
  float orthographicSize_ = 5;
  float depth_ = 0;
  Color backgroundColor_{0.19f, 0.3f, 0.47f, 1};
};

}  // namespace sundae
