#pragma once
// What `sundae` does without a command: with a display it opens the window and plays; without
// one it says so and the bot plays a few levels headless. `--screenshot FILE --frames N [--autoplay]` plays
// N frames in a window (a real display, xvfb-run or SDL_VIDEODRIVER=offscreen) and writes the
// last one as a PNG.
namespace CLI {
class App;
}

namespace sundae {

struct AppOptions;
struct WindowOptions;

// Levels the bot plays when `sundae` runs without a display, and where to go for more.
constexpr int kHeadlessLevels = 3;
constexpr const char* kHeadlessHint = "; `sundae autoplay --levels N` lets the bot play whole levels headless";

void AddPlayOptions(CLI::App& app, WindowOptions& options);
int RunPlay(const AppOptions& app, const WindowOptions& options);
// The bot plays kHeadlessLevels levels headless, printing a line per level.
int RunHeadlessPlay(const AppOptions& app);

}  // namespace sundae
