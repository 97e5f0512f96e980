/*
 * Declares the options for play without a subcommand, settles those left open, and chooses between
 * the window and a headless bot run. The order matters: main calls AddPlayOptions before parsing,
 * ResolvePlayOptions after it, since that asks which flags were given, and RunPlay last. A build
 * without the window takes the same options and says why it cannot use them.
 */
#include "app/PlayCommand.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "app/AutoplayCommand.h"
#include "level/ChunkChoice.h"
#include "platform/StopSignals.h"
#include "setup/AppOptions.h"
#include "window/WindowOptions.h"
#if SUNDAE_HAS_WINDOW
#include "app/WindowCommand.h"
#include "window/SdlWindow.h"
#endif

namespace sundae {

namespace {

// "540x960" (or "540X960"): both sides whole numbers from 64 to 8192.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
  // Splits at the first x. A second one, as in "64x64x64", falls into the height and fails there.
  const size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  auto side = [](std::string_view part, int& out) {
    // from_chars stops at the first character that is no digit, so reaching the end of the part
    // rules out "540px"; an empty part gives an error code.
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
    return ec == std::errc() && end == part.data() + part.size() && out >= 64 && out <= 8192;
  };
  const std::string_view all(text);
  return side(all.substr(0, x), width) && side(all.substr(x + 1), height);
}

}  // namespace

void AddPlayOptions(CLI::App& app, WindowOptions& options) {
  app.add_option("--screenshot", options.screenshot,
                 "play --frames frames in a window and write the last one to this PNG");
  app.add_option("--frames", options.frames, "frames to play for --screenshot")
      ->check(CLI::Range(1, 1000000))
      ->capture_default_str();
  app.add_flag("--autoplay", options.autoplay,
               "the bot plays instead of the mouse (in the window or for --screenshot)");
  app.add_option_function<std::string>(
      "--window-size",
      [&options](const std::string& size) {
        // Parsed into locals because the width can be set before the height turns out wrong;
        // `options` changes only when both are good.
        int w = 0, h = 0;
        if (!ParseWindowSize(size, w, h))
          throw CLI::ValidationError("--window-size", "'" + size + "' is not WIDTHxHEIGHT from 64x64 to 8192x8192");
        options.width = w;
        options.height = h;
      },
      "the window's size in screen points, WIDTHxHEIGHT (default 540x960)");
  app.add_option("--scene", options.scene, "the scene to open instead of the level (the page's icon: AppIcon)");
  app.add_flag("--watch", options.watch,
               "follow changes of the content folder: check them and start the scene again on them "
               "(default for play from a source checkout)");
  app.add_flag("--no-watch")->description("do not follow changes of the content folder")->excludes("--watch");
}

bool InSourceCheckout(const std::string& contentDir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Links are resolved first, so the walk goes up through the real parent folders.
  fs::path at = fs::weakly_canonical(fs::absolute(contentDir, ec), ec);
  if (ec) return false;
  for (; !at.empty(); at = at.parent_path()) {
    // Any entry of that name will do: in a git worktree .git is a file, not a folder.
    if (fs::exists(at / ".git", ec)) return true;
    // The root's parent path is the root itself, so without this the loop would not end.
    if (at == at.root_path()) break;
  }
  return false;
}

void ResolvePlayOptions(const CLI::App& app, const AppOptions& options, WindowOptions& window) {
  // A designer plays from the checkout they edit; a player's installed game has no checkout
  // around its content, and a screenshot run keeps to the content it started with.
  if (app.count("--watch") == 0 && app.count("--no-watch") == 0)
    window.watch = window.screenshot.empty() && InSourceCheckout(options.contentDir);
}

int RunPlay(const AppOptions& app, const WindowOptions& options) {
  // Ctrl-C, SIGTERM, SIGHUP and SIGQUIT end the game as closing it does, in the window and
  // headless alike.
  StopSignals::Install();
  // Checked before a window opens or the bot starts, with the same status 2 that main gives for
  // wrong arguments.
  if (std::string problem = ChunkChoice::Check(app.contentDir, app.chunks); !problem.empty()) {
    std::cerr << "sundae: --chunk " << problem << '\n';
    return 2;
  }
#if SUNDAE_HAS_WINDOW
  // A screenshot run also works on SDL's off-screen driver, which needs no display at all.
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const bool offscreen = driver && std::string(driver) == "offscreen";
  if (!options.screenshot.empty()) {
    if (!SdlWindow::DisplayNamed() && !offscreen) {
      std::cerr << "sundae: --screenshot needs a display: no $DISPLAY or $WAYLAND_DISPLAY is set "
                   "(run it under xvfb-run, or with SDL_VIDEODRIVER=offscreen)\n";
      return 1;
    }
    return RunWindow(app, options);
  }
  // The off-screen driver does not count here: play without a display goes to the bot even when
  // that driver is set, as nobody could see the window.
  if (SdlWindow::DisplayNamed()) return RunWindow(app, options);
  std::cerr << "sundae: no display ($DISPLAY and $WAYLAND_DISPLAY are not set), so no window: "
               "the bot plays "
            << kHeadlessLevels << " levels headless instead" << kHeadlessHint << '\n';
#else
  if (!options.screenshot.empty()) {
    std::cerr << "sundae: this build has no window (configured with SUNDAE_WINDOW=OFF), so no --screenshot\n";
    return 1;
  }
  std::cerr << "sundae: this build has no window (configured with SUNDAE_WINDOW=OFF): the bot plays " << kHeadlessLevels
            << " levels headless" << kHeadlessHint << '\n';
#endif
  // Reached only for play without a window; the screenshot branches above have all returned.
  return RunHeadlessPlay(app);
}

int RunHeadlessPlay(const AppOptions& app) {
  AutoplayOptions autoplay;
  autoplay.levels = kHeadlessLevels;
  return RunAutoplay(app, autoplay, std::cout, std::cerr);
}

}  // namespace sundae
