#pragma once
// The game's window: SDL2 video, a resizable window and an OpenGL 3.3 core context (OpenGL ES
// 3.0 when asked, and always in a browser, where it is WebGL 2), made current for the window's
// whole life. Only the window code includes SDL.
#include <string>

struct SDL_Window;

namespace sundae {

class SdlWindow {
 public:
  SdlWindow() = default;
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Starts SDL video and opens the window; false with `error` when there is no display or no
  // usable OpenGL. With `mustShow`, SDL's invisible video drivers (off-screen, dummy), which it
  // falls back to when the display cannot be reached, count as no display unless
  // $SDL_VIDEODRIVER asks for them. With `es` the context is OpenGL ES 3.0 instead of 3.3 core.
  bool Open(const std::string& title, int width, int height, std::string& error, bool mustShow = false,
            bool es = false);
  bool isOpen() const { return window_ != nullptr; }

  // Window size in screen points (what mouse positions count in) and the drawable's size in
  // pixels (more on high-density screens).
  void Sizes(int& windowWidth, int& windowHeight, int& drawableWidth, int& drawableHeight) const;
  // Whether the display waits for its refresh on Swap (it may refuse).
  bool vsync() const { return vsync_; }
  void Swap();
  // Makes this window's GL context the current one (after another window took it).
  void MakeCurrent();
  SDL_Window* handle() const { return window_; }
  const std::string& glVersion() const { return glVersion_; }

  // Whether this process could show a window: $DISPLAY or $WAYLAND_DISPLAY is set.
  static bool DisplayNamed();

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool videoStarted_ = false;
  bool vsync_ = false;
  std::string glVersion_;
};

}  // namespace sundae
