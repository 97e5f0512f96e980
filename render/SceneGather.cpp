#include "render/SceneGather.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/camera/Camera.h"
#include "platform/physics/ParticleEmitter.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SeeThrough.h"
#include "platform/ui/Canvas.h"

namespace sundae::render {

namespace {

const Material* ParticleMaterial(const GameObject& obj) {
  for (const Transform* t = &obj.transform(); t; t = t->parent())
    if (auto r = t->gameObject()->GetComponent<MeshRenderer>(); r.Get() && r->material()) return r->material();
  return nullptr;
}

void AddParticles(const ParticleEmitter& emitter, DrawList& list) {
  if (emitter.particles().empty()) return;
  const Material* material = ParticleMaterial(*emitter.gameObject());
  const ShapeKey sphere{MeshShape::Sphere, 0};
  for (const Particle& p : emitter.particles()) {
    const Mat4 m = glm::scale(glm::translate(Mat4(1.0f), p.position), Vec3(kParticleDiameter));
    list.AddShape(sphere, m, material, kParticleDiameter);
  }
}

// The object's own drawables; `world` is its matrix, worked out only when something draws.
void AddObject(const GameObject& obj, DrawList& list, bool shadows, SeeThrough::Role role) {
  bool haveMatrix = false;
  Mat4 world(1.0f);
  for (const auto& c : obj.components()) {
    if (c->destroyed() || !c->enabled()) continue;
    if (const auto* renderer = dynamic_cast<const MeshRenderer*>(c.get())) {
      if (!renderer->mesh()) continue;
      if (!haveMatrix) {
        world = obj.transform().localToWorld();
        haveMatrix = true;
      }
      list.AddRenderer(*renderer, world, shadows, role);
    } else if (const auto* emitter = dynamic_cast<const ParticleEmitter*>(c.get())) {
      AddParticles(*emitter, list);
    }
  }
}

// `role` is the see-through role the tree takes from above.
void AddTree(const GameObject& obj, DrawList& list, bool shadows, SeeThrough::Role role) {
  if (obj.destroyed()) return;
  role = SeeThrough::OwnRole(obj, role);
  AddObject(obj, list, shadows, role);
  for (const Transform* child : obj.transform().children()) {
    const GameObject& c = *child->gameObject();
    if (c.activeSelf()) AddTree(c, list, shadows, role);
  }
}

bool UnderScreenCanvas(const GameObject& root) {
  // Only scene roots are asked; a canvas on a root holds screen elements.
  auto canvas = root.GetComponent<Canvas>();
  return canvas.Get() && !canvas->worldSpace();
}

}  // namespace

void GatherScene(const World& world, DrawList& list) {
  // Walk the trees from their roots so an inactive parent hides its children without asking
  // every object for its whole chain of parents.
  world.ForEachObject([&](GameObject& obj) {
    if (obj.transform().parent() || !obj.activeSelf()) return;
    if (UnderScreenCanvas(obj)) return;
    AddTree(obj, list, true, SeeThrough::Role::None);
  });
}

void GatherTree(const GameObject& root, DrawList& list) { AddTree(root, list, false, SeeThrough::Role::None); }

SceneLight GatherLight(const World& world) {
  SceneLight out;
  if (auto light = world.FindObjectOfType<Light>(); light && light->enabled()) {
    out.direction = light->direction();
    out.color = Vec3(light->color.r, light->color.g, light->color.b) * light->intensity;
  }
  return out;
}

SceneView ViewOf(const Camera& camera) {
  SceneView v;
  v.view = camera.WorldToCameraMatrix();
  v.projection = camera.ProjectionMatrix();
  v.cameraPosition = camera.transform().position();
  return v;
}

}  // namespace sundae::render
