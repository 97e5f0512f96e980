// The game in its window: focus loss, hiding and Escape pause it (the world stops, the game
// hears the pause and saves), focus back, showing, Escape again or a tap resume it, and closing
// the window quits with a save; while a save fails the player is told so on screen. Runs the
// real level scene. A page's game, whose sounds come after its first frame, opens the sound
// device only then.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/input/Input.h"
#include "render/Screenshot.h"
#include "window/WindowGame.h"

namespace sundae {
namespace {

namespace fs = std::filesystem;

// Writes down the application notices it gets.
class Notices : public Component {
 public:
  std::vector<std::string> heard;

 protected:
  void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
  void OnApplicationQuit() override { heard.push_back("quit"); }
};

SDL_Event WindowEvent(Uint8 which) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = which;
  return e;
}
SDL_Event Key(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  return e;
}
SDL_Event Click(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 270;
  e.button.y = 480;
  return e;
}

class WindowGameTest : public ::testing::Test {
 protected:
  fs::path data = fs::temp_directory_path() / ("sundae-window-game-" + std::to_string(::getpid()));
  std::unique_ptr<WindowGame> game;
  Notices* notices = nullptr;

  void SetUp() override {
    AppOptions app;
    app.contentDir = SUNDAE_SOURCE_DIR "/content";
    app.dataDir = data.string();
    app.seed = 3;
    game = std::make_unique<WindowGame>(app, WindowOptions{});
    std::string error;
    ASSERT_TRUE(game->Start(error)) << error;
    GameObject& obj = game->world().CreateObject("Listener");
    game->world().DontDestroyOnLoad(&obj);
    notices = &obj.AddComponent<Notices>();
    game->RunFrames(120);  // the first level's progress has loaded
    game->world().log().Clear();
  }
  void TearDown() override {
    game.reset();
    fs::remove_all(data);
  }
  uint64_t FramesAfter(int n) {
    game->RunFrames(n);
    return game->world().frameCount();
  }
};

TEST_F(WindowGameTest, FocusLossOrHidingPausesAndSavesUntilItComesBack) {
  // A desktop window loses the focus; a browser's page is hidden behind another tab or app.
  const std::pair<Uint8, Uint8> awayAndBack[] = {{SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
                                                 {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}};
  for (const auto& [away, back] : awayAndBack) {
    SCOPED_TRACE(static_cast<int>(away));
    notices->heard.clear();
    game->world().log().Clear();
    game->HandleEvent(WindowEvent(away));
    EXPECT_TRUE(game->paused());
    EXPECT_EQ(notices->heard, std::vector<std::string>{"pause"});
    EXPECT_TRUE(game->world().log().Contains("SAVE")) << "the game saves through its own pause handler";
    const uint64_t frame = game->world().frameCount();
    EXPECT_EQ(FramesAfter(30), frame) << "the world stands still while paused";
    // A press while paused by the focus is not the player's: nothing reaches the game.
    game->HandleEvent(Click(SDL_MOUSEBUTTONDOWN));
    game->RunFrames(1);
    EXPECT_EQ(game->world().Service<Input>().touchCount(), 0);
    game->HandleEvent(WindowEvent(away));  // told twice: heard once
    game->HandleEvent(WindowEvent(back));
    EXPECT_FALSE(game->paused());
    EXPECT_EQ(notices->heard, (std::vector<std::string>{"pause", "resume"}));
    EXPECT_EQ(FramesAfter(10), frame + 10);
  }
}

TEST_F(WindowGameTest, EscapePausesAndEscapeOrATapResumes) {
  game->HandleEvent(Key(SDLK_ESCAPE));
  EXPECT_TRUE(game->paused());
  game->HandleEvent(Key(SDLK_ESCAPE));
  EXPECT_FALSE(game->paused());
  game->HandleEvent(Key(SDLK_ESCAPE));
  // The tap that resumes is not a press in the game.
  game->HandleEvent(Click(SDL_MOUSEBUTTONDOWN));
  EXPECT_FALSE(game->paused());
  game->RunFrames(1);
  EXPECT_EQ(game->world().Service<Input>().touchCount(), 0);
  EXPECT_EQ(notices->heard, (std::vector<std::string>{"pause", "resume", "pause", "resume"}));
  // Paused by Escape, the focus coming back does not resume.
  game->HandleEvent(Key(SDLK_ESCAPE));
  game->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  game->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_TRUE(game->paused());
}

TEST_F(WindowGameTest, ClosingTheWindowQuitsWithASaveAndF12WritesAScreenshot) {
  game->HandleEvent(Key(SDLK_F12));
  game->RunFrames(1);
  ASSERT_TRUE(fs::is_directory(data / "screenshots"));
  EXPECT_EQ(std::distance(fs::directory_iterator(data / "screenshots"), fs::directory_iterator()), 1);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  game->HandleEvent(quit);
  game->HandleEvent(quit);
  EXPECT_TRUE(game->quitRequested());
  EXPECT_EQ(notices->heard, std::vector<std::string>{"quit"});
  EXPECT_TRUE(game->world().log().Contains("SAVE"));
}

TEST_F(WindowGameTest, WhileTheProgressCannotBeSavedTheScreenSaysSoAndTheGameTriesAgainAtEverySave) {
  // The colour at the bottom middle of what was drawn last (rows top first), where the notice goes.
  const auto bottom = [this] {
    const std::vector<unsigned char> px = render::ReadPixels(game->viewport());
    const auto w = static_cast<size_t>(game->viewport().width), h = static_cast<size_t>(game->viewport().height);
    const size_t at = ((h - 5) * w + w / 2) * 4;
    return std::vector<int>{px[at], px[at + 1], px[at + 2]};
  };
  const auto red = [](const std::vector<int>& c) { return c[0] > 110 && c[1] < 50 && c[2] < 50; };
  EXPECT_TRUE(game->saveNotice().title().empty());
  EXPECT_FALSE(red(bottom()));

  // A folder takes the progress file's place: the save of the pause cannot replace it.
  const fs::path file = data / "MySharedData.dat";
  fs::remove(file);
  fs::create_directories(file / "inside");
  game->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  game->RunFrames(2);
  EXPECT_EQ(game->saveNotice().title(), "Progress cannot be saved");
  EXPECT_NE(game->saveNotice().line().find("Trying again at every save"), std::string::npos)
      << game->saveNotice().line();
  EXPECT_TRUE(red(bottom())) << "the notice is drawn";
  EXPECT_TRUE(fs::exists(file / "inside"));

  // The place is free again: the next save writes the file, and the notice goes.
  fs::remove_all(file);
  game->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  game->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  game->RunFrames(2);
  EXPECT_TRUE(game->saveNotice().title().empty());
  EXPECT_TRUE(fs::is_regular_file(file));
  EXPECT_FALSE(red(bottom()));
}

// A web page downloads the sounds after its first frame: until they come the game has no sound
// device (opening it would hold up that frame); when they come it opens, the music the level
// asked for meanwhile starts, and a game paused meanwhile keeps it paused until it resumes.
TEST(WindowGameSoundsLaterTest, TheDeviceOpensWhenTheSoundsComeAndAPausedGameStaysPaused) {
  for (const bool pausedMeanwhile : {false, true}) {
    SCOPED_TRACE(pausedMeanwhile ? "paused meanwhile" : "playing");
    const fs::path data = fs::temp_directory_path() / ("sundae-sounds-later-" + std::to_string(::getpid()));
    AppOptions app;
    app.contentDir = SUNDAE_SOURCE_DIR "/content";
    app.dataDir = data.string();
    app.seed = 3;
    {
      WindowOptions options;
      options.soundsLater = true;
      WindowGame game(app, options);
      std::string error;
      ASSERT_TRUE(game.Start(error)) << error;
      game.RunFrames(120);  // the level plays, its music asked for
      EXPECT_FALSE(game.soundOn()) << "the device opened before the sounds came";
      if (pausedMeanwhile) game.HandleEvent(Key(SDLK_ESCAPE));
      game.SoundsArrived();
      ASSERT_TRUE(game.soundOn());
      EXPECT_GE(Mix_Playing(-1), 1) << "the music does not play";
      EXPECT_EQ(Mix_Paused(-1) > 0, pausedMeanwhile);
      if (pausedMeanwhile) {
        game.HandleEvent(Key(SDLK_ESCAPE));
        EXPECT_EQ(Mix_Paused(-1), 0) << "the music stays paused after the game resumed";
        EXPECT_GE(Mix_Playing(-1), 1);
      }
    }
    fs::remove_all(data);
  }
}

}  // namespace
}  // namespace sundae
