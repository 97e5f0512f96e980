#pragma once
// What `sundae` does without a command: with a display it opens the window and plays; without
// one it says so and the bot plays a few levels headless. `--screenshot FILE --frames N [--autoplay]` plays
// N frames in a window (a real display, xvfb-run or SDL_VIDEODRIVER=offscreen) and writes the
// last one as a PNG.
#include <string>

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
// What the parsed command line leaves open: following the content folder (`--watch`,
// `--no-watch`) is on by default for play in a window from a source checkout's content folder.
void ResolvePlayOptions(const CLI::App& app, const AppOptions& options, WindowOptions& window);
// Whether `contentDir` lies in a source checkout (a folder above it holds .git).
bool InSourceCheckout(const std::string& contentDir);
int RunPlay(const AppOptions& app, const WindowOptions& options);
// The bot plays kHeadlessLevels levels headless, printing a line per level.
int RunHeadlessPlay(const AppOptions& app);

}  // namespace sundae
