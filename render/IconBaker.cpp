/*
 * Bakes square pictures of templates and caches their textures by asset name. Lookup serves the
 * cache or asks the resolver for a template and passes it to Bake, which builds an instance,
 * gathers its parts into a DrawList, fits a camera around them and has the scene pass draw into a
 * texture. One framebuffer and one depth buffer serve all icons, since they share one size. A GL
 * context must be current for construction, baking, forgetting and destruction.
 */
#include "render/IconBaker.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/content/Template.h"
#include "render/DrawList.h"
#include "render/Gl.h"
#include "render/GlStateKeeper.h"
#include "render/SceneGather.h"
#include "render/ScenePass.h"

namespace sundae::render {

namespace {

constexpr float kFieldOfView = 30.0f;
// Seen from the front (the side that faces a runner coming along +z) and a little above.
const Vec3 kViewDirection = glm::normalize(Vec3(0.0f, -0.45f, 1.0f));

// Starts inside out, so the first point added sets both corners; if none is added, min stays above
// max and empty() is true.
struct Bounds {
  Vec3 min{1e30f};
  Vec3 max{-1e30f};
  bool empty() const { return min.x > max.x; }
};

// Takes the eight corners of a unit cube through each instance's matrix, so rotated parts are
// covered too. The list must be finished first, because instances() is filled by that.
Bounds BoundsOf(const DrawList& list) {
  Bounds b;
  for (const MeshInstance& inst : list.instances())
    for (int corner = 0; corner < 8; ++corner) {
      const Vec3 local((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f);
      const Vec3 p(inst.model * Vec4(local, 1));
      b.min = glm::min(b.min, p);
      b.max = glm::max(b.max, p);
    }
  return b;
}

}  // namespace

IconBaker::IconBaker(ScenePass& scene, int size) : scene_(scene), size_(std::clamp(size, 16, 1024)) {
  glGenFramebuffers(1, &framebuffer_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size_, size_);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
}

IconBaker::~IconBaker() {
  for (auto& [name, tex] : icons_)
    if (tex) glDeleteTextures(1, &tex);
  glDeleteRenderbuffers(1, &depth_);
  glDeleteFramebuffers(1, &framebuffer_);
}

// The zero entries go as well, so assets that had no icon are asked about again. Texture ids
// handed out earlier are no longer valid after this.
void IconBaker::Forget() {
  for (auto& [name, tex] : icons_)
    if (tex) glDeleteTextures(1, &tex);
  icons_.clear();
}

// Does not draw; 0 can mean either not asked yet or asked with nothing to show.
unsigned IconBaker::Find(const std::string& assetName) const {
  auto it = icons_.find(assetName);
  return it == icons_.end() ? 0 : it->second;
}

unsigned IconBaker::Lookup(const std::string& assetName) {
  auto it = icons_.find(assetName);
  if (it != icons_.end()) return it->second;
  const Template* tmpl = resolver_ ? resolver_(assetName) : nullptr;
  // The stored 0 makes the next Lookup return early instead of resolving and baking again. On
  // success Bake has already filled the entry.
  if (!tmpl || !Bake(assetName, *tmpl)) icons_[assetName] = 0;
  return icons_[assetName];
}

bool IconBaker::Bake(const std::string& assetName, const Template& tmpl) {
  // The scratch world stays inside an open build scope, so the instance never wakes up and
  // none of its components runs.
  DrawList list;
  {
    World scratch;
    scratch.BeginBuild();
    GameObject& root = Instantiate(scratch, tmpl, nullptr, Vec3(0), math::Identity());
    GatherTree(root, list);
    // Finished while the scratch world still exists: pending parts only point to their texture
    // names, whereas the finished batches hold strings of their own.
    list.Finish();
  }
  const Bounds bounds = BoundsOf(list);
  if (bounds.empty()) {
    Log::Warning("Renderer: the icon of \"" + assetName + "\" shows nothing: \"" + tmpl.resourcePath() +
                 "\" has no visible mesh");
    return false;
  }
  const Vec3 center = (bounds.min + bounds.max) * 0.5f;
  // Half the diagonal of the box is the radius of a sphere around it; the minimum keeps the camera
  // distance above zero for a single point.
  const float radius = std::max(glm::length(bounds.max - bounds.min) * 0.5f, 1e-3f);
  // The sine gives the distance at which the view's edges just touch the sphere, and 1.02 adds a
  // thin margin. A radius of 1 gives 1 / sin(15 degrees) * 1.02, about 3.94, with the near and far
  // planes at about 2.44 and 5.44.
  const float distance = radius / std::sin(kFieldOfView * 0.5f * math::kDeg2Rad) * 1.02f;
  SceneView view;
  view.cameraPosition = center - kViewDirection * distance;
  const Mat4 pose =
      glm::translate(Mat4(1.0f), view.cameraPosition) * glm::mat4_cast(math::LookRotation(kViewDirection));
  view.view = glm::inverse(pose);
  view.projection = glm::perspectiveLH_NO(kFieldOfView * math::kDeg2Rad, 1.0f,
                                          std::max(distance - radius * 1.5f, 1e-3f), distance + radius * 1.5f);
  SceneLight light;
  light.direction = glm::normalize(Vec3(0.35f, -0.8f, 0.5f));
  light.color = Vec3(0.85f);
  RenderEnvironment env;
  env.fog = false;
  env.ambientColor = {0.45f, 0.45f, 0.45f, 1};

  // An icon may be baked in the middle of another pass (the interface asks for one it has not
  // drawn yet): that pass goes on with its own program and state.
  const GlStateKeeper kept;

  // A reference into the map, so the new id is stored at once. Baking a name again refills the
  // same texture, and ids already handed out show the new picture.
  unsigned& tex = icons_[assetName];
  if (!tex) glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size_, size_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete) {
    glViewport(0, 0, size_, size_);
    // A scissor box left on by the interrupted pass would limit both the clear and the drawing.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene_.Draw(list, view, light, env);
    // Bound again because the scene pass may have bound other textures. The minifying filter reads
    // mipmaps, so they must be built after the drawing.
    glBindTexture(GL_TEXTURE_2D, tex);
    glGenerateMipmap(GL_TEXTURE_2D);
  } else {
    Log::Error("Renderer: icons cannot be drawn, the off-screen picture is not usable");
  }
  if (!complete) {
    glDeleteTextures(1, &tex);
    // Writes through the reference, so the entry stays as 0 and Lookup does not try this asset
    // again until Forget.
    tex = 0;
    return false;
  }
  return true;
}

}  // namespace sundae::render
