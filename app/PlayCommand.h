#pragma once
// What `sundae` does without a command: with a display it opens the window and plays; without
// one it says so and runs the headless demo. `--screenshot FILE --frames N [--autoplay]` plays
// N frames in a window (a real display, xvfb-run or SDL_VIDEODRIVER=offscreen) and writes the
// last one as a PNG.
namespace CLI {
class App;
}

namespace sundae {

struct AppOptions;
struct WindowOptions;

// Said with the headless demo: where to go for whole levels without a window.
constexpr const char* kHeadlessHint = "; `sundae autoplay --levels N` lets the bot play whole levels headless";

void AddPlayOptions(CLI::App& app, WindowOptions& options);
int RunPlay(const AppOptions& app, const WindowOptions& options);

}  // namespace sundae
