#pragma once
// The window runs of `sundae`: play in a window, or play a fixed number of frames and write a
// screenshot of the last one (`--screenshot FILE --frames N [--autoplay]`).
namespace sundae {

struct AppOptions;
struct WindowOptions;

// Returns the exit status. Playing falls back to the headless demo when the window cannot
// open (saying why); a screenshot run fails with 1 then. The game not starting or the
// screenshot not being written also give 1, with the reason on standard error.
int RunWindow(const AppOptions& app, const WindowOptions& window);

}  // namespace sundae
