#pragma once
// The game in a window: the world prepared as for every command (GameSetup), the SDL window
// with its OpenGL renderer, mouse and touch input, sound, and the loop that steps and draws.
//
// Interactive play steps the world by the real frame time (at most kMaxStep, so a stall does
// not make the runner jump); fixed runs (screenshots, tests) step by kFixedStep. The world is
// drawn inside its own frame, in the Draw slot (WindowDrawHook).
//
// Pause: Escape pauses and resumes (a tap resumes too); losing the focus or being hidden (a
// browser's page in the background) pauses until it comes back. The world then stops, the
// game hears OnApplicationPause(true) (and false when play resumes) and saves through its own
// handlers. Closing the window sends OnApplicationQuit, and so does a stop signal (SIGINT,
// SIGTERM, SIGHUP, SIGQUIT) once the program has installed StopSignals: the loop ends after the frame, as if the window
// had been closed. F12 writes a screenshot into the data folder's "screenshots" folder. While the progress cannot be
// saved, a notice at the bottom says so and why (SaveNotice) until a save succeeds.
//
// With autoplay the bot plays the level scene (bot/Bot.h) and the mouse and touches are left
// out, so they cannot get in its way; the keys still work.
//
// With `watch` (ContentReload) a change of the content folder is checked before the next
// frame: a world started on the new content may take over from the running one (world()
// then returns the new world), or the checker's faults cross the top of the view while the
// game plays on.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Math.h"
#include "platform/World.h"
#include "render/Viewport.h"
#include "setup/AppOptions.h"
#include "window/SaveNotice.h"
#include "window/WindowOptions.h"

union SDL_Event;

namespace sundae {

class Bot;
class ContentReload;
class ContentReport;
class SdlAudioSink;
class SdlPointerInput;
class SdlWindow;
class WindowIcons;
namespace render {
class Renderer;
}

class WindowGame {
 public:
  static constexpr float kFixedStep = World::kFrameStep;
  static constexpr float kMaxStep = 1.0f / 10.0f;
  static constexpr const char* kTitle = "Sundae Run";

  WindowGame(AppOptions app, WindowOptions window);
  ~WindowGame();
  WindowGame(const WindowGame&) = delete;
  WindowGame& operator=(const WindowGame&) = delete;

  // Opens the window; false with `error` when there is no display or no usable OpenGL.
  bool OpenWindow(std::string& error);
  // Then prepares the world, renderer, sound and item icons (drawn as they are needed, see
  // WindowIcons) and loads the level scene (the "Demo" scene when the content has no level).
  // False with `error` on failure.
  bool StartGame(std::string& error);
  // Both.
  bool Start(std::string& error) { return OpenWindow(error) && StartGame(error); }
  // Plays until the window is closed.
  void Play();
  // One frame of that play: handles the waiting events, steps by the real time since the last
  // frame and draws. False once the window is closed. A browser calls it from its own loop.
  bool PlayFrame();
  // Steps `frames` fixed frames, drawing each; the last one is left in the back buffer (for
  // SaveScreenshot) and shown only if `showLast`.
  void RunFrames(int frames, bool showLast = false);
  // One fixed frame of such a run, drawn into the back buffer only if `draw`: a run that
  // steps faster than it shows (the browser's autoplay) draws the last step of each showing.
  // Of the waiting events only closing the window and a new size count.
  void StepFixed(bool draw);
  // Shows what was drawn last (swaps the window's buffers).
  void Present();
  // Called before every step with the world; with autoplay the bot is called first.
  void SetBeforeStep(std::function<void(World&)> fn) { beforeStep_ = std::move(fn); }

  // Writes what was drawn last (the game's viewport) as a PNG.
  bool SaveScreenshot(const std::string& file, std::string& error);

  // Pixels of the drawable that the device covers, from its left, bottom, right and top edges
  // (a phone browser's notch and home bar; none in a desktop window). The game's screens keep
  // out of them where they fall inside its viewport.
  void SetSafeInsets(Vec4 drawableInsets);

  // With WindowOptions::soundsLater: the content's sound files are there now; the sound
  // device opens and the music that was asked for meanwhile starts.
  void SoundsArrived();

  // Handles one window event as the loop would (tests push events through here).
  void HandleEvent(const SDL_Event& event);
  bool paused() const { return userPaused_ || focusPaused_; }
  // The notice shown while the progress cannot be saved; its title is empty while saves succeed.
  const SaveNotice& saveNotice() const { return saveNotice_; }
  bool quitRequested() const { return quit_; }

  // The running world; a reload on a content change replaces it.
  World& world() { return *world_; }
  // The content folder's watch, while `watch` is on.
  const ContentReload* contentReload() const { return reload_.get(); }
  render::Renderer& renderer() { return *renderer_; }
  const render::Viewport& viewport() const { return viewport_; }
  bool soundOn() const;

 private:
  // The services every world of the window has, around its content.
  void PrepareWorld(World& world);
  // A world on the content folder for the reload: seeded, the content loaded and checked.
  std::unique_ptr<World> MakeWorld(ContentReport& report);
  // Ties the running world to the window: input, sound, screen size, drawing, icons, bot.
  void AttachWorld();
  void TakeOver(std::unique_ptr<World> next);
  void ShowContentFaults();
  void Frame(float dt, bool present);
  void DrawNow();
  void UpdateGeometry();
  void SetPause(bool user, bool focus);
  // Tells the game it is quitting (once) and ends the loop.
  void Quit();
  void TakeRequestedScreenshot();

  AppOptions app_;
  WindowOptions options_;
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<World> world_;
  std::unique_ptr<ContentReload> reload_;
  int faultsShownAt_ = 0;  // the reload's checks when its faults were last put on screen
  std::unique_ptr<render::Renderer> renderer_;
  std::unique_ptr<WindowIcons> icons_;
  std::unique_ptr<SdlPointerInput> pointer_;
  std::unique_ptr<SdlAudioSink> audio_;
  std::unique_ptr<Bot> bot_;
  render::Viewport viewport_;
  int drawableWidth_ = 0, drawableHeight_ = 0;
  Vec4 drawableInsets_{0};
  std::function<void(World&)> beforeStep_;
  SaveNotice saveNotice_;
  std::optional<std::chrono::steady_clock::time_point> lastFrame_;
  bool userPaused_ = false;
  bool focusPaused_ = false;
  bool quit_ = false;
  bool screenshotRequested_ = false;
  bool drawing_ = true;  // false while StepFixed steps without drawing
};

}  // namespace sundae
