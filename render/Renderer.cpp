#include "render/Renderer.h"

#include <time.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/World.h"
#include "platform/camera/Camera.h"
#include "platform/render/RenderSettings.h"
#include "render/AdLayout.h"
#include "render/AdOverlay.h"
#include "render/Gl.h"
#include "render/IconBaker.h"
#include "render/NoticePanel.h"
#include "render/SceneGather.h"
#include "render/ScenePass.h"
#include "render/ShadowPass.h"
#include "render/TextCache.h"
#include "render/TextureCache.h"
#include "render/UiPainter.h"
#include "render/UiPass.h"

namespace sundae::render {

namespace {

double ThreadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

}  // namespace

Renderer::Renderer(const std::string& contentDir)
    : textures_(std::make_unique<TextureCache>(contentDir)),
      text_(std::make_unique<TextCache>()),
      scene_(std::make_unique<ScenePass>(*textures_)),
      icons_(std::make_unique<IconBaker>(*scene_)),
      painter_(std::make_unique<UiPainter>()),
      ui_(std::make_unique<UiPass>(*painter_, *text_, *textures_, *icons_)),
      ads_(std::make_unique<AdOverlay>(*painter_, *ui_)),
      shadows_(std::make_unique<ShadowPass>()),
      notice_(std::make_unique<NoticePanel>(*painter_, *ui_, *text_, NoticePanel::Edge::Top)),
      bottomNotice_(std::make_unique<NoticePanel>(*painter_, *ui_, *text_, NoticePanel::Edge::Bottom)) {}

Renderer::~Renderer() = default;

bool Renderer::valid() const { return scene_->valid() && painter_->valid() && shadows_->valid(); }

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
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

  stats_ = {};
  SceneView view;
  double t0 = ThreadMs();
  if (camera) {
    view = ViewOf(*camera);
    list_.Clear();
    // One unit at distance 1 covers projection[1][1] half-heights of the view; beyond the
    // fully fogged distance things are drawn in the sky's own colour, so they are left out.
    const float pixelsPerUnit = view.projection[1][1] * static_cast<float>(vp.height) * 0.5f;
    list_.SetCamera(view.view, Frustum(view.projection * view.view), camera->orthographic() ? 0 : pixelsPerUnit,
                    FullyFoggedDistance(env));
    GatherScene(world, list_);
    list_.Finish();
    stats_.instances = list_.instances().size();
    stats_.batches = list_.batches().size();
    stats_.culled = list_.culledCount();
    const double t1 = ThreadMs();
    stats_.gatherMs = t1 - t0;
    // The scene marks what it draws in the stencil (StencilBits.h), so shadows land on
    // things, not on the sky, and what the stack hides shows through it.
    glEnable(GL_STENCIL_TEST);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glStencilMask(0xFF);
    stats_.triangles = scene_->Draw(list_, view, GatherLight(world), env);
    glDisable(GL_STENCIL_TEST);
    shadows_->Draw(list_.blobs(), view, env);
    scene_->DrawSilhouettes(list_);
    t0 = ThreadMs();
    stats_.sceneMs = t0 - t1;
  }
  ui_->Draw(world, vp, camera ? &view : nullptr);
  // An advert is not hidden behind the pause panel: it says itself that the game is paused.
  const bool advert = AdOverlay::Covers(world);
  ads_->Draw(world, vp, advert && !messageTitle_.empty() ? messageLine_ : std::string());
  notice_->Draw(vp);
  if (!messageTitle_.empty() && !advert) DrawMessage(vp);
  bottomNotice_->Draw(vp, LayoutAds(vp, false).banner.y);
  stats_.interfaceMs = ThreadMs() - t0;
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
