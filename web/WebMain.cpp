// The game as a web page: the same window game as on the desktop (app/WindowGame.h), with the
// content packed into the page, its frames called by the browser's animation loop instead of
// a loop of its own, which a page must not run.
#include <emscripten.h>

#include <iostream>
#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "app/WindowGame.h"
#include "app/WindowOptions.h"

namespace {

void Frame(void* game) {
  if (!static_cast<sundae::WindowGame*>(game)->PlayFrame()) emscripten_cancel_main_loop();
}

}  // namespace

int main() {
  sundae::AppOptions app;
  app.contentDir = "/content";  // where the page's data file puts it
  app.dataDir = "/data";
  auto game = std::make_unique<sundae::WindowGame>(app, sundae::WindowOptions{});
  std::string error;
  if (!game->Start(error)) {
    std::cerr << "error: the game does not start: " << error << '\n';
    return 1;
  }
  // The game lives as long as the page; the loop never returns here.
  emscripten_set_main_loop_arg(Frame, game.release(), 0, true);
  return 0;
}
