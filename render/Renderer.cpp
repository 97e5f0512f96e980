#include "render/Renderer.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/World.h"
#include "platform/camera/Camera.h"
#include "platform/render/RenderSettings.h"
#include "render/AdOverlay.h"
#include "render/Gl.h"
#include "render/IconBaker.h"
#include "render/SceneGather.h"
#include "render/ScenePass.h"
#include "render/TextCache.h"
#include "render/TextureCache.h"
#include "render/UiPainter.h"
#include "render/UiPass.h"

namespace sundae::render {

Renderer::Renderer(const std::string& contentDir)
    : textures_(std::make_unique<TextureCache>(contentDir)),
      text_(std::make_unique<TextCache>()),
      scene_(std::make_unique<ScenePass>(*textures_)),
      icons_(std::make_unique<IconBaker>(*scene_)),
      painter_(std::make_unique<UiPainter>()),
      ui_(std::make_unique<UiPass>(*painter_, *text_, *textures_, *icons_)),
      ads_(std::make_unique<AdOverlay>(*painter_, *ui_)) {}

Renderer::~Renderer() = default;

bool Renderer::valid() const { return scene_->valid() && painter_->valid(); }

void Renderer::SetMessage(std::string title, std::string line) {
  messageTitle_ = std::move(title);
  messageLine_ = std::move(line);
}

void Renderer::Draw(World& world, int drawableWidth, int drawableHeight, const Viewport& vp) {
  text_->BeginFrame();
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, drawableWidth, drawableHeight);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (vp.width <= 0 || vp.height <= 0) return;
  glViewport(vp.x, vp.y, vp.width, vp.height);
  glScissor(vp.x, vp.y, vp.width, vp.height);
  glEnable(GL_SCISSOR_TEST);

  const RenderEnvironment env = world.Service<RenderSettings>().environment();
  auto camera = Camera::Main(world);
  // With fog the distance fades into the fog colour, so the sky is that colour too and the
  // far end of the track melts into it.
  Color background = camera ? camera->backgroundColor() : Color{0.1f, 0.1f, 0.12f, 1};
  if (camera && env.fog) background = env.fogColor;
  glClearColor(background.r, background.g, background.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  stats_ = {};
  SceneView view;
  if (camera) {
    view = ViewOf(*camera);
    list_.Clear();
    list_.SetCamera(view.view, Frustum(view.projection * view.view));
    GatherScene(world, list_);
    list_.Finish();
    stats_.instances = list_.instances().size();
    stats_.batches = list_.batches().size();
    stats_.culled = list_.culledCount();
    scene_->Draw(list_, view, GatherLight(world), env);
  }
  ui_->Draw(world, vp, camera ? &view : nullptr);
  ads_->Draw(world, vp);
  if (!messageTitle_.empty()) DrawMessage(vp);
  glDisable(GL_SCISSOR_TEST);
}

void Renderer::DrawMessage(const Viewport& vp) {
  const auto w = static_cast<float>(vp.width), h = static_cast<float>(vp.height);
  const Mat4 toClip = glm::ortho(0.0f, w, 0.0f, h);
  painter_->Begin(false);
  QuadStyle dim;
  dim.color = {0.05f, 0.03f, 0.1f, 0.7f};
  painter_->Quad(toClip, Vec2(0), Vec2(w, h), Vec2(w, h), dim);
  painter_->End();
  const float unit = std::min(w, h);
  ui_->DrawLabel(messageTitle_, Vec4(0, h * 0.5f, w, h * 0.62f), static_cast<int>(unit * 0.12f), true, Vec4(1), 4, vp);
  ui_->DrawLabel(messageLine_, Vec4(unit * 0.05f, h * 0.4f, w - unit * 0.05f, h * 0.5f), static_cast<int>(unit * 0.05f),
                 false, Vec4(0.9f, 0.9f, 0.95f, 1), 4, vp);
}

}  // namespace sundae::render
