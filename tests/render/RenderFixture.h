#pragma once
// Small hand-built scenes for the renderer's tests: meshes and materials owned by the fixture
// (they outlive its world) and helpers that place drawn objects.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/camera/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/LocalAdProvider.h"

namespace sundae::test {

class RenderFixture {
 public:
  RenderFixture() = default;

  const Mesh& MeshOf(std::vector<MeshPart> parts) {
    meshes_.push_back(std::make_unique<Mesh>());
    meshes_.back()->parts = std::move(parts);
    return *meshes_.back();
  }
  const Mesh& Shape(MeshShape shape, Vec3 size = Vec3(1)) {
    MeshPart p;
    p.shape = shape;
    p.size = size;
    return MeshOf({p});
  }
  const Material& MaterialOf(Color color, Color emission = {0, 0, 0, 1}) {
    materials_.push_back(std::make_unique<Material>());
    materials_.back()->color = color;
    materials_.back()->emission = emission;
    return *materials_.back();
  }

  GameObject& Drawn(World& world, const std::string& name, const Mesh& mesh, std::vector<const Material*> materials,
                    Vec3 position, Transform* parent = nullptr) {
    GameObject& obj = world.CreateObject(name, parent);
    obj.transform().SetPosition(position);
    auto& r = obj.AddComponent<MeshRenderer>();
    r.SetMesh(&mesh);
    r.SetMaterials(std::move(materials));
    return obj;
  }
  // A camera at `position` looking along +z (or turned by `euler`).
  Camera& CameraAt(World& world, Vec3 position, Vec3 euler = Vec3(0), float fov = 60) {
    GameObject& obj = world.CreateObject("Camera");
    obj.SetTag(Camera::kMainCameraTag);
    obj.transform().SetPosition(position);
    obj.transform().SetEulerAngles(euler);
    auto& cam = obj.AddComponent<Camera>();
    cam.SetFieldOfView(fov);
    return cam;
  }

 private:
  std::vector<std::unique_ptr<Mesh>> meshes_;
  std::vector<std::unique_ptr<Material>> materials_;
};

// Brings the local ad provider to show a full-screen advert (interstitial or rewarded) that
// stays until it is closed; false if it never became ready.
inline bool ShowAdvert(World& world, LocalAdProvider& ads, bool rewarded) {
  ads.SetAutoClose(false);
  ads.Initialize();
  for (int i = 0; i < 120 && !ads.initialized(); ++i) world.Step(1.0f / 60);
  rewarded ? ads.LoadRewarded("unit") : ads.LoadInterstitial("unit");
  auto ready = [&] { return rewarded ? ads.IsRewardedReady("unit") : ads.IsInterstitialReady("unit"); };
  for (int i = 0; i < 240 && !ready(); ++i) world.Step(1.0f / 60);
  if (!ready()) return false;
  rewarded ? ads.ShowRewarded("unit", "shop_coins") : ads.ShowInterstitial("unit");
  return ads.showing() != nullptr;
}

}  // namespace sundae::test
