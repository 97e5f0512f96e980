/*
 * Drives one WindowGame through its stages: open the window, start the game, then either play or
 * run a fixed number of frames and save the last. The stages share one error string, which is
 * printed by whichever stage fails.
 */
#include "app/WindowCommand.h"

#include <iostream>

#include "app/PlayCommand.h"
#include "setup/AppOptions.h"
#include "window/WindowGame.h"
#include "window/WindowOptions.h"

namespace sundae {

int RunWindow(const AppOptions& app, const WindowOptions& options) {
  WindowGame game(app, options);
  std::string error;
  const bool screenshot = !options.screenshot.empty();
  // Opening comes before the game starts, so the fallback to headless play can still begin a game
  // of its own.
  if (!game.OpenWindow(error)) {
    if (screenshot) {
      std::cerr << "sundae: " << error << '\n';
      return 1;
    }
    std::cerr << "sundae: " << error << ", so no window: the bot plays " << kHeadlessLevels
              << " levels headless instead" << kHeadlessHint << '\n';
    return RunHeadlessPlay(app);
  }
  if (!game.StartGame(error)) {
    std::cerr << "sundae: " << error << '\n';
    return 1;
  }
  if (!screenshot) {
    game.Play();
    return 0;
  }
  // The frames must run before saving, as the picture shows the last of them.
  game.RunFrames(options.frames);
  if (!game.SaveScreenshot(options.screenshot, error)) {
    std::cerr << "sundae: " << error << '\n';
    return 1;
  }
  std::cout << "Screenshot: " << options.screenshot << " (" << game.viewport().width << "x" << game.viewport().height
            << ", frame " << game.world().frameCount() << ")\n";
  return 0;
}

}  // namespace sundae
