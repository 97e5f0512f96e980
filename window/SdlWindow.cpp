#include "window/SdlWindow.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>

#include "render/Gl.h"

namespace sundae {

SdlWindow::~SdlWindow() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::DisplayNamed() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

bool SdlWindow::Open(const std::string& title, int width, int height, std::string& error, bool mustShow, bool es) {
#ifdef __EMSCRIPTEN__
  es = true;  // a browser has WebGL 2 only
#endif
  // Touch screens also send mouse events for each finger and the mouse sends touches; the
  // input keeps one source of each, so both hints stay at their defaults.
  // The stop signals are the program's own (StopSignals), for the window as for headless play.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return false;
  }
  videoStarted_ = true;
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (mustShow && (driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
    error = "no display to show a window on (only SDL's \"" + driver + "\" video driver started)";
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // the renderer keeps shadows off the sky with it
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error = std::string(es ? "no OpenGL ES 3.0 context: " : "no OpenGL 3.3 core context: ") + SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
  vsync_ = SDL_GL_SetSwapInterval(1) == 0;  // refused under Xvfb: the loop then paces itself
  if (const auto* v = glGetString(GL_VERSION)) glVersion_ = reinterpret_cast<const char*>(v);
  return true;
}

void SdlWindow::Sizes(int& windowWidth, int& windowHeight, int& drawableWidth, int& drawableHeight) const {
  windowWidth = windowHeight = drawableWidth = drawableHeight = 0;
  if (!window_) return;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  SDL_GL_GetDrawableSize(window_, &drawableWidth, &drawableHeight);
}

void SdlWindow::MakeCurrent() {
  if (window_ && context_) SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

void SdlWindow::Swap() {
  if (window_) SDL_GL_SwapWindow(window_);
}

}  // namespace sundae
