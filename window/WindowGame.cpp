#include "window/WindowGame.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <future>

#include "bot/Bot.h"
#include "data/Scenes.h"
#include "level/ChunkChoice.h"
#include "platform/Log.h"
#include "platform/StopSignals.h"
#include "platform/World.h"
#include "platform/audio/AudioOut.h"
#include "platform/camera/Screen.h"
#include "platform/content/ContentUse.h"
#include "platform/services/AdsSettingsFile.h"
#include "platform/services/LocalAdProvider.h"
#include "platform/services/OutsideServices.h"
#include "render/IconBaker.h"
#include "render/NoticePanel.h"
#include "render/Renderer.h"
#include "render/Screenshot.h"
#include "setup/GameSetup.h"
#include "window/ContentReload.h"
#include "window/SdlAudioSink.h"
#include "window/SdlPointerInput.h"
#include "window/SdlWindow.h"
#include "window/WindowDrawHook.h"
#include "window/WindowIcons.h"
#include "window/WindowLayout.h"

namespace sundae {

namespace {

constexpr const char* kDemoScene = "Demo";
constexpr const char* kPauseTitle = "Paused";
constexpr const char* kPauseLine = "Press Escape or tap to continue";
constexpr const char* kFocusLine = "Back to the window to continue";
constexpr const char* kFaultsTitle = "Content faults: the game plays on without the change";

}  // namespace

WindowGame::WindowGame(AppOptions app, WindowOptions window)
    : app_(std::move(app)),
      options_(std::move(window)),
      window_(std::make_unique<SdlWindow>()),
      world_(std::make_unique<World>()) {}

WindowGame::~WindowGame() {
  // The world outlives the sink and the renderer: let go of both before they go.
  world_->Service<AudioOut>().SetSink(nullptr);
  world_->Service<WindowDrawHook>().Set(nullptr);
  reload_.reset();
  audio_.reset();
  bot_.reset();
  pointer_.reset();
  icons_.reset();
  renderer_.reset();
}

bool WindowGame::OpenWindow(std::string& error) {
  // Play needs a window someone sees; a screenshot run is happy off screen.
  return window_->Open(kTitle, options_.width, options_.height, error, options_.screenshot.empty());
}

bool WindowGame::StartGame(std::string& error) {
  if (!window_->isOpen()) {
    error = "the window is not open";
    return false;
  }
  // Opening the sound device can take a while (more so where there is none to find): it
  // happens beside the content loading and the renderer's start, which use no SDL. The future
  // waits for it on every way out. When the sounds come later (a web page), the device opens
  // when they come, after the first frame, which then waits for neither.
  audio_ = std::make_unique<SdlAudioSink>(app_.contentDir);
  std::future<bool> sound;
  if (options_.soundsLater) {
    audio_->ExpectClipsLater();
  } else {
    sound = std::async(std::launch::async, [this] { return audio_->Open(); });
  }
  // A watched folder's worlds note which files their objects came from (ContentUse).
#ifndef __EMSCRIPTEN__
  if (options_.watch) world_->Service<ContentUse>();
#endif
  if (!GameSetup::Prepare(*world_, app_, error)) return false;

  renderer_ = std::make_unique<render::Renderer>(app_.contentDir);
  if (!renderer_->valid()) {
    error = "the renderer cannot start on this OpenGL (" + window_->glVersion() + "); the log says why";
    return false;
  }
  PrepareWorld(*world_);
  if (sound.valid()) sound.get();
  AttachWorld();
#ifndef __EMSCRIPTEN__  // a page has no content folder to edit
  if (options_.watch)
    reload_ = std::make_unique<ContentReload>(
        app_.contentDir, Scenes::kLevel, [this](ContentReport& report) { return MakeWorld(report); },
        options_.watchByPolling ? ContentFolderWatch::Mode::Poll : ContentFolderWatch::Mode::Notify);
#endif
  Log::Info("Window: " + std::to_string(viewport_.width) + "x" + std::to_string(viewport_.height) + ", " +
            window_->glVersion() + ", " + std::to_string(icons_->names().size()) + " item icons");

  if (!options_.scene.empty()) {
    if (!world_->HasScene(options_.scene)) {
      error = "the content has no scene \"" + options_.scene + "\"";
      return false;
    }
    world_->LoadSceneImmediately(options_.scene);
    return true;
  }
  const char* scene = world_->HasScene(Scenes::kLevel) ? Scenes::kLevel
                      : world_->HasScene(kDemoScene)   ? kDemoScene
                                                       : nullptr;
  if (!scene) {
    error = std::string("the content has neither the scene \"") + Scenes::kLevel + "\" nor \"" + kDemoScene + "\"";
    return false;
  }
  world_->LoadSceneImmediately(scene);
  return true;
}

void WindowGame::PrepareWorld(World& world) {
  world.Service<ChunkChoice>().Set(app_.chunks);
  // A player closes full-screen adverts; a run without a player lets them close themselves.
  if (LocalAdProvider* ads = world.Service<OutsideServices>().localAds())
    ads->SetAutoClose(!options_.screenshot.empty() || options_.autoplay);
}

void WindowGame::AttachWorld() {
  pointer_ = std::make_unique<SdlPointerInput>(*world_);
  UpdateGeometry();
  if (audio_ && audio_->isOpen()) world_->Service<AudioOut>().SetSink(audio_.get());
  bot_.reset();
  if (options_.autoplay) bot_ = std::make_unique<Bot>(world_->random().CurrentSeed());
  world_->Service<WindowDrawHook>().Set([this] { DrawNow(); });
  // Icons are drawn when first shown and after the shown frames: none holds up the first frame.
  icons_ = std::make_unique<WindowIcons>(*world_, renderer_->icons());
}

std::unique_ptr<World> WindowGame::MakeWorld(ContentReport& report) {
  auto next = std::make_unique<World>();
  next->Service<ContentUse>();
  next->SetDataDir(world_->dataDir());
  // Each world of the run draws its own stream, repeatable with the run's seed.
  next->random().Seed(world_->random().CurrentSeed() * 0x9E3779B97F4A7C15ull + 1);
  std::string error;
  report = GameSetup::LoadContent(*next, app_.contentDir, error);
  if (!report.ok()) return nullptr;
  if (!error.empty()) {
    report.Add({AdsSettingsFile::kRelativePath, "", "", error});
    return nullptr;
  }
  PrepareWorld(*next);
  return next;
}

void WindowGame::TakeOver(std::unique_ptr<World> next) {
  // The old world lets go of the window's parts before it goes; what they kept of its content
  // (sound clips, icons) goes with it.
  world_->Service<AudioOut>().SetSink(nullptr);
  world_->Service<WindowDrawHook>().Set(nullptr);
  if (audio_) audio_->Forget();
  pointer_.reset();
  icons_.reset();
  renderer_->icons().Forget();
  saveNotice_.Forget();
  std::unique_ptr<World> old = std::exchange(world_, std::move(next));
  AttachWorld();
  if (paused()) world_->SendApplicationPause(true);  // it resumes with the window
  old.reset();
}

void WindowGame::ShowContentFaults() {
  // The faults change with a check only.
  if (reload_->checks() == faultsShownAt_) return;
  faultsShownAt_ = reload_->checks();
  const std::vector<std::string>& faults = reload_->faults();
  if (faults.empty())
    renderer_->notice().Set("", {});
  else
    renderer_->notice().Set(kFaultsTitle, faults);
}

bool WindowGame::soundOn() const { return audio_ && audio_->isOpen(); }

void WindowGame::SoundsArrived() {
  if (!audio_) return;
  // A sink that joins is asked for the loops that play already (the music); a paused game
  // keeps it paused.
  if (!audio_->isOpen() && audio_->Open()) {
    world_->Service<AudioOut>().SetSink(audio_.get());
    audio_->SetPaused(paused());
  }
  audio_->ClipsArrived();
}

void WindowGame::UpdateGeometry() {
  int ww = 0, wh = 0;
  window_->Sizes(ww, wh, drawableWidth_, drawableHeight_);
  viewport_ = GameViewport(drawableWidth_, drawableHeight_);
  if (viewport_.width > 0 && viewport_.height > 0) {
    Screen& screen = world_->Service<Screen>();
    screen.SetSize(viewport_.width, viewport_.height);
    screen.SetSafeInsets(ViewportInsets(drawableInsets_, drawableWidth_, drawableHeight_, viewport_));
  }
  if (pointer_) pointer_->SetGeometry(ww, wh, drawableWidth_, drawableHeight_, viewport_);
}

void WindowGame::SetSafeInsets(Vec4 drawableInsets) {
  drawableInsets_ = drawableInsets;
  if (window_->isOpen()) UpdateGeometry();
}

void WindowGame::DrawNow() {
  if (drawing_) renderer_->Draw(*world_, drawableWidth_, drawableHeight_, viewport_);
}

void WindowGame::Frame(float dt, bool present) {
  if (reload_) {
    if (std::unique_ptr<World> next = reload_->Poll(*world_)) TakeOver(std::move(next));
    ShowContentFaults();
  }
  if (paused()) {
    DrawNow();
  } else {
    pointer_->BeforeFrame();
    if (bot_) bot_->Act(*world_);
    if (beforeStep_) beforeStep_(*world_);
    world_->Step(dt);
  }
  // Saves happen in the frame (a level's end) and at a pause; the next picture tells of a failure.
  if (saveNotice_.Update(*world_)) renderer_->bottomNotice().Set(saveNotice_.title(), {saveNotice_.line()});
  TakeRequestedScreenshot();
  if (present) {
    window_->Swap();
    icons_->DrawNext();
  }
}

void WindowGame::RunFrames(int frames, bool showLast) {
  for (int i = 0; i < frames; ++i) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) Quit();  // a fixed run takes no other input
    if (StopSignals::Requested()) Quit();
    if (quit_) break;
    // With frames = 3 and showLast false, frames 0 and 1 are swapped and frame 2 stays in the back
    // buffer.
    Frame(kFixedStep, showLast || i + 1 < frames);
  }
}

void WindowGame::StepFixed(bool draw) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) Quit();  // a fixed run takes no other input but a new size
    if (e.type == SDL_WINDOWEVENT &&
        (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
      UpdateGeometry();
  }
  if (StopSignals::Requested()) Quit();
  if (quit_) return;
  // DrawNow reads this flag, so the world still takes its full step when the picture is skipped.
  // Nothing is swapped here; the caller shows the result with Present.
  drawing_ = draw;
  Frame(kFixedStep, false);
  drawing_ = true;
}

void WindowGame::Quit() {
  if (!quit_) world_->SendApplicationQuit();
  quit_ = true;
}

void WindowGame::Present() { window_->Swap(); }

void WindowGame::Play() {
  using Clock = std::chrono::steady_clock;
  // The wait while paused ends after 100 ms even without an event, so a stop signal, which arrives
  // as no SDL event, is still noticed by PlayFrame.
  while (!quit_) {
    SDL_Event e;
    // While paused nothing moves: wait for the next event instead of spinning.
    if (paused() && SDL_WaitEventTimeout(&e, 100)) HandleEvent(e);
    const auto start = Clock::now();
    if (!PlayFrame()) break;
    if (!window_->vsync()) {
      // Without a display refresh to wait for, keep to about 60 frames per second.
      const float spent = std::chrono::duration<float>(Clock::now() - start).count();
      // The cast drops the fraction: after 6 ms of work, 10.67 ms remain and the delay is 10 ms.
      if (spent < kFixedStep) SDL_Delay(static_cast<Uint32>((kFixedStep - spent) * 1000.0f));
    }
  }
}

bool WindowGame::PlayFrame() {
  using Clock = std::chrono::steady_clock;
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
  // A stop signal (Ctrl-C, SIGTERM, ...) closes the game as closing the window does.
  if (StopSignals::Requested()) Quit();
  if (quit_) return false;
  const auto now = Clock::now();
  // The first frame has no predecessor, gets 0 and so falls back to kFixedStep below. A 2 s stall
  // is cut to 0.1 s. lastFrame_ also advances while paused, so a long pause does not count as
  // elapsed time on resuming.
  const float dt =
      lastFrame_ ? std::clamp(std::chrono::duration<float>(now - *lastFrame_).count(), 0.0f, kMaxStep) : 0.0f;
  lastFrame_ = now;
  Frame(dt > 0 ? dt : kFixedStep, true);
  return true;
}

void WindowGame::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      Quit();
      return;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          UpdateGeometry();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          SetPause(userPaused_, true);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_SHOWN:
          SetPause(userPaused_, false);
          break;
        default:
          break;
      }
      return;
    case SDL_KEYDOWN:
      // Without this, holding Escape down would flip the pause on and off with each key repeat.
      if (e.key.repeat) return;
      if (e.key.keysym.sym == SDLK_ESCAPE) SetPause(!userPaused_, focusPaused_);
      if (e.key.keysym.sym == SDLK_F12) screenshotRequested_ = true;
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_FINGERDOWN:
      if (userPaused_) {
        // The tap that resumes play is not a press in the game.
        if (e.type == SDL_FINGERDOWN || e.button.which != SDL_TOUCH_MOUSEID) SetPause(false, focusPaused_);
        return;
      }
      break;
    default:
      break;
  }
  // Releases that arrive during a pause are dropped here, which is fine for the input because
  // SetPause has already cancelled the held fingers.
  if (!paused() && !bot_) pointer_->Handle(e);
}

void WindowGame::SetPause(bool user, bool focus) {
  const bool was = paused();
  userPaused_ = user;
  focusPaused_ = focus;
  const bool now = paused();
  if (now)
    renderer_->SetMessage(kPauseTitle, userPaused_ ? kPauseLine : kFocusLine);
  else
    renderer_->SetMessage("", "");
  if (was == now) return;
  if (now) pointer_->CancelAll();
  if (audio_) audio_->SetPaused(now);
  world_->SendApplicationPause(now);
}

void WindowGame::TakeRequestedScreenshot() {
  if (!screenshotRequested_) return;
  screenshotRequested_ = false;
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(world_->dataDir()) / "screenshots";
  std::error_code ec;
  fs::create_directories(folder, ec);
  const std::time_t t = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&t));
  fs::path file = folder / (std::string("sundae-") + stamp + ".png");
  for (int i = 2; fs::exists(file, ec); ++i)
    file = folder / (std::string("sundae-") + stamp + "-" + std::to_string(i) + ".png");
  std::string error;
  if (SaveScreenshot(file.string(), error))
    Log::Info("Screenshot: " + file.string());
  else
    Log::Error("Screenshot: " + error);
}

bool WindowGame::SaveScreenshot(const std::string& file, std::string& error) {
  return render::SaveScreenshot(file, viewport_, error);
}

}  // namespace sundae
