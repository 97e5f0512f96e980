#pragma once
// Draws one frame of a world into the current GL framebuffer: the main camera's 3D view (meshes,
// particles, light and fog, and soft shadows on the ground), then the world-space and screen canvases, then the ad
// provider's banner and full-screen advert, then an optional message panel (the window's pause screen; over a
// full-screen advert the advert's own hint line carries the message instead), under which a
// panel of notices may cross the top of the view, then an optional notice in the banner's strip
// at the bottom (progress that cannot be saved), over everything.
//
// The game's view is a viewport inside the drawable (the window may be wider than the game);
// what lies outside it is black. Needs a current OpenGL 3.3 core context for its whole life.
#include <memory>
#include <string>

#include "render/DrawList.h"
#include "render/Viewport.h"

namespace sundae {
class World;
}

namespace sundae::render {

class AdOverlay;
class IconBaker;
class NoticePanel;
class ScenePass;
class ShadowPass;
class TextCache;
class TextureCache;
class UiPainter;
class UiPass;

struct FrameStats {
  size_t instances = 0;  // mesh parts and particles drawn
  size_t batches = 0;    // instanced draw calls
  size_t culled = 0;     // parts outside the view or hidden in the fog
  size_t triangles = 0;
  // Time the drawing thread spent, in milliseconds of its own CPU time: reading the scene
  // into the draw list, issuing the 3D pass, and issuing the interface (with the adverts).
  double gatherMs = 0;
  double sceneMs = 0;
  double interfaceMs = 0;
};

class Renderer {
 public:
  explicit Renderer(const std::string& contentDir);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // False when the shaders could not be built (logged); Draw then only clears.
  bool valid() const;
  IconBaker& icons() { return *icons_; }
  TextCache& text() { return *text_; }

  // A panel over everything with a title and a line below it; an empty title hides it.
  void SetMessage(std::string title, std::string line);
  // The panel of notices across the top, under that message (NoticePanel).
  NoticePanel& notice() { return *notice_; }
  // The panel that rises from the banner's strip at the bottom, over everything (the banner and
  // a full-screen advert too).
  NoticePanel& bottomNotice() { return *bottomNotice_; }

  void Draw(World& world, int drawableWidth, int drawableHeight, const Viewport& viewport);
  const FrameStats& lastFrame() const { return stats_; }

 private:
  void DrawMessage(const Viewport& viewport);

  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<TextCache> text_;
  std::unique_ptr<ScenePass> scene_;
  std::unique_ptr<IconBaker> icons_;
  std::unique_ptr<UiPainter> painter_;
  std::unique_ptr<UiPass> ui_;
  std::unique_ptr<AdOverlay> ads_;
  std::unique_ptr<ShadowPass> shadows_;
  std::unique_ptr<NoticePanel> notice_;
  std::unique_ptr<NoticePanel> bottomNotice_;
  DrawList list_;
  FrameStats stats_;
  std::string messageTitle_;
  std::string messageLine_;
};

}  // namespace sundae::render
