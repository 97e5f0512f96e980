#pragma once
// What a world shows in 3D, read from its objects each frame: the mesh renderers and the live
// particles of active objects (into a DrawList), the first active directional light, and a
// camera's matrices.
#include "render/DrawList.h"
#include "render/ScenePass.h"

namespace sundae {
class Camera;
class GameObject;
class World;
}  // namespace sundae

namespace sundae::render {

// Particles are drawn as small balls in the colour of the nearest renderer on the emitter's
// object or above it (a sauce drop takes its nozzle's sauce colour).
constexpr float kParticleDiameter = 0.08f;

// Adds every enabled mesh renderer and particle of the world's active objects, skipping
// objects under a screen canvas (screen elements are not part of the 3D scene), and the shadow
// blobs of the renderers that cast shadows; each part carries its tree's see-through role.
void GatherScene(const World& world, DrawList& list);
// The same for one object tree, whatever the active flags of objects above it, without shadows.
void GatherTree(const GameObject& root, DrawList& list);

SceneLight GatherLight(const World& world);
SceneView ViewOf(const Camera& camera);

}  // namespace sundae::render
