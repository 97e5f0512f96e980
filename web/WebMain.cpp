// The game as a web page: the same window game as on the desktop (window/WindowGame.h), with
// the content packed into the page, its frames called by the browser's animation loop instead
// of a loop of its own, which a page must not run.
//
// The page's address may ask for the bot (web/PageOptions.h); with a number of levels the
// bot plays them as fast as the browser allows, each level's line goes to the console and
// the page's title then reads "sundae:done" ("sundae:error <why>" when anything fails).
// The data folder is kept in the browser's storage (web/DataStorage.js): after each frame
// that wrote to it and when the page is hidden, which pauses the game and so saves.
//
// The sounds are not in the page's data file: the page downloads them after the first frame
// and tells the game when they are there (the music starts then), so the first frame waits
// for a third less.
//
// The page (index.html) also calls in: the safe-area insets of the screen, a pause while the
// WebGL context is lost, the hand-over to another tab (pause, save, stop), and the browser's
// back button, which in the shop presses the shop's own Back. The game tells the page which
// scene shows and whether a run is on (for the back button and the screen wake lock).
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <emscripten.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <string>

#include "flow/GameController.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/PressButton.h"
#include "setup/AppOptions.h"
#include "shop/ShopController.h"
#include "web/DataFolderWatch.h"
#include "web/PageOptions.h"
#include "web/PageProbe.h"
#include "web/WebAutoplay.h"
#include "window/WindowGame.h"
#include "window/WindowOptions.h"

namespace {

constexpr const char* kDataDir = "/data";  // mounted on the browser's storage before main

EM_JS(void, PageFailed, (const char* why), {
  const text = UTF8ToString(why);
  document.title = "sundae:error " + text;
  Module['setStatus']("The game stopped: " + text);
});
EM_JS(void, PageFirstFrame, (), {
  Module['sundaeFirstFrame'] = performance.now();
  Module['setStatus']("");
  if (Module['sundaeAfterFirstFrame']) Module['sundaeAfterFirstFrame']();
});
EM_JS(void, PageStoreData, (), { Module['sundaeStoreData'](); });
EM_JS(void, PageStoreDataThenTitle, (const char* title), {
  const text = UTF8ToString(title);
  Module['sundaeStoreData'](function() { document.title = text; });
});
EM_JS(void, PageOffersProbe, (void* page), {
  Module['sundaeProbe'] = function() { return JSON.parse(UTF8ToString(Module['_sundae_probe'](page))); };
  Module['sundaePage'] = page;
});
EM_JS(void, PageSceneShows, (const char* scene, int running), {
  if (Module['sundaeSceneShows']) Module['sundaeSceneShows'](UTF8ToString(scene), !!running);
});

class WebPage {
 public:
  // How long one animation frame of the levels' autoplay steps the game before it draws.
  static constexpr double kAutoplayStepBudgetMs = 12.0;

  WebPage(const sundae::AppOptions& app, const sundae::PageOptions& page)
      : game_(app, sundae::WindowOptions{.autoplay = page.autoplay, .soundsLater = true}), storedLook_(kDataDir) {
    if (page.autoplay && page.levels > 0) {
      autoplay_ = std::make_unique<sundae::WebAutoplay>(game_.world(), page.levels);
      game_.SetBeforeStep([this](sundae::World&) { autoplay_->BeforeStep(); });
    }
  }

  bool Start(std::string& error) {
    if (!game_.Start(error)) return false;
    SDL_AddEventWatch(&WebPage::Watch, this);
    PageOffersProbe(this);
    return true;
  }

  void Frame() {
    if (autoplay_)
      AutoplayFrame();
    else if (!game_.PlayFrame())
      Stop();
    if (!firstFrameShown_) {
      firstFrameShown_ = true;
      PageFirstFrame();
    }
    StoreIfWritten();
    TellScene();
  }

  // Paused by the page (its picture is gone) or going on again.
  void PausedByPage(bool on) {
    if (stopped_) return;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = on ? SDL_WINDOWEVENT_HIDDEN : SDL_WINDOWEVENT_SHOWN;
    game_.HandleEvent(e);
    StoreIfWritten();
    if (on)
      emscripten_pause_main_loop();
    else
      emscripten_resume_main_loop();
  }

  // Another tab plays now: pause (which saves) and stop for good.
  void HandOver() {
    if (stopped_) return;
    PausedByPage(true);
    Stop();
  }

  // The browser's back button: in the shop it is the shop's Back; elsewhere nothing.
  void Back() {
    if (stopped_) return;
    if (sundae::Ref<sundae::ShopController> shop = game_.world().FindObjectOfType<sundae::ShopController>())
      if (const sundae::Ref<sundae::Button>& back = shop->backBtn(); back && back->gameObject())
        sundae::PressButton(*back->gameObject());
  }

  // The sounds, downloaded after the first frame, are in the content folder now.
  void SoundsArrived() { game_.SoundsArrived(); }

  void SetSafeInsets(float left, float bottom, float right, float top) {
    game_.SetSafeInsets(sundae::Vec4(left, bottom, right, top));
  }

  const char* Probe() {
    const auto& v = game_.viewport();
    sundae::PageProbe::Window window{v.x, v.y, v.width, v.height, game_.paused()};
    if (game_.soundOn()) {  // the mixer's channels are there only while it is open
      window.soundOpen = true;
      window.soundsPlaying = Mix_Playing(-1);
      window.soundsHeld = Mix_Paused(-1);
    }
    probe_ = sundae::PageProbe::Describe(game_.world(), window);
    return probe_.c_str();
  }

  void Fail(const std::string& why) {
    std::cerr << "error: " << why << std::endl;
    PageFailed(why.c_str());
    Stop();
  }

 private:
  using Clock = std::chrono::steady_clock;

  // The bot's levels, at the game's fixed frame time: steps until the frame's budget is
  // spent and draws the last step only, so the run goes as fast as the browser allows.
  void AutoplayFrame() {
    if (game_.paused()) {  // hidden: the world stands still, and the levels' frames with it
      game_.StepFixed(true);
      game_.Present();
      return;
    }
    const auto start = Clock::now();
    for (;;) {
      const bool last =
          std::chrono::duration<double, std::milli>(Clock::now() - start).count() >= kAutoplayStepBudgetMs;
      game_.StepFixed(last);
      if (auto line = autoplay_->AfterStep()) std::cout << *line << std::endl;
      if (autoplay_->failed()) return Fail(autoplay_->error());
      if (autoplay_->done()) return Finish();
      if (game_.quitRequested()) return Stop();
      if (last) break;
    }
    game_.Present();
  }

  // As when the player closes the game: the progress is saved on the way out, stored, and
  // only then the run is reported done.
  void Finish() {
    game_.world().SendApplicationQuit();
    storedLook_.Changed();
    PageStoreDataThenTitle("sundae:done");
    Stop();
  }

  void Stop() {
    if (!stopped_) emscripten_cancel_main_loop();
    stopped_ = true;
  }

  void StoreIfWritten() {
    if (storedLook_.Changed()) PageStoreData();
  }

  void TellScene() {
    const std::string& scene = game_.world().activeSceneName();
    bool running = false;
    if (sundae::Ref<sundae::GameController> level = game_.world().FindObjectOfType<sundae::GameController>())
      running = !level->gameOver();  // from the order-start press to the finish line
    if (scene == toldScene_ && running == toldRunning_) return;
    toldScene_ = scene;
    toldRunning_ = running;
    PageSceneShows(scene.c_str(), running ? 1 : 0);
  }

  // A page that is hidden may never come back: the game pauses (and so saves) at once, in the
  // browser's own event, not at the next frame, which a hidden page does not get. Shown again,
  // it resumes the same way (the levels' autoplay takes no other window events).
  static int Watch(void* self, SDL_Event* e) {
    auto* page = static_cast<WebPage*>(self);
    const bool shownOrHidden = e->type == SDL_WINDOWEVENT &&
                               (e->window.event == SDL_WINDOWEVENT_HIDDEN || e->window.event == SDL_WINDOWEVENT_SHOWN);
    if (shownOrHidden && !page->stopped_) {
      page->game_.HandleEvent(*e);
      page->StoreIfWritten();
    }
    return 1;
  }

  sundae::WindowGame game_;
  std::unique_ptr<sundae::WebAutoplay> autoplay_;
  sundae::DataFolderWatch storedLook_;
  std::string probe_;
  std::string toldScene_;
  bool toldRunning_ = false;
  bool firstFrameShown_ = false;
  bool stopped_ = false;
};

void Frame(void* page) { static_cast<WebPage*>(page)->Frame(); }

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* sundae_probe(void* page) { return static_cast<WebPage*>(page)->Probe(); }
extern "C" EMSCRIPTEN_KEEPALIVE void sundae_page_pause(void* page, int on) {
  static_cast<WebPage*>(page)->PausedByPage(on != 0);
}
extern "C" EMSCRIPTEN_KEEPALIVE void sundae_hand_over(void* page) { static_cast<WebPage*>(page)->HandOver(); }
extern "C" EMSCRIPTEN_KEEPALIVE void sundae_back(void* page) { static_cast<WebPage*>(page)->Back(); }
extern "C" EMSCRIPTEN_KEEPALIVE void sundae_sounds_arrived(void* page) { static_cast<WebPage*>(page)->SoundsArrived(); }
// Insets in the canvas's pixels (the page has multiplied the CSS insets by the pixel ratio).
extern "C" EMSCRIPTEN_KEEPALIVE void sundae_safe_insets(void* page, float left, float bottom, float right, float top) {
  static_cast<WebPage*>(page)->SetSafeInsets(left, bottom, right, top);
}

// argv[1] is the page address's query (index.html passes it).
int main(int argc, char** argv) {
  sundae::PageOptions page;
  std::string error;
  if (!sundae::PageOptions::Parse(argc > 1 ? argv[1] : "", page, error)) {
    std::cerr << "error: " << error << std::endl;
    PageFailed(error.c_str());
    return 2;
  }
  sundae::AppOptions app;
  app.contentDir = "/content";  // where the page's data file puts it
  app.dataDir = kDataDir;
  app.seed = page.seed;
  auto game = std::make_unique<WebPage>(app, page);
  if (!game->Start(error)) {
    game->Fail("the game does not start: " + error);
    return 1;
  }
  // The game lives as long as the page; the loop never returns here.
  emscripten_set_main_loop_arg(Frame, game.release(), 0, true);
  return 0;
}
