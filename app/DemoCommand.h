#pragma once
// What `sundae` does without a command, for now: starts up like the game, then runs the
// "Demo" scene headless for 300 frames and prints one summary line.
namespace sundae {

struct AppOptions;

// Returns the exit status: 0, or 1 when the game cannot start.
int RunDemo(const AppOptions& options);

}  // namespace sundae
