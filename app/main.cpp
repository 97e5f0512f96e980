// The `sundae` program: global options, one subcommand per file (ContentCommand, SaveCommand,
// ...), and the game itself when no subcommand is given (PlayCommand).
#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdint>
#include <exception>
#include <iostream>
#include <limits>

#include "app/AutoplayCommand.h"
#include "app/BalanceCommand.h"
#include "app/ContentCommand.h"
#include "app/PlayCommand.h"
#include "app/SaveCommand.h"
#include "setup/AppOptions.h"
#include "window/WindowOptions.h"

namespace {

// An empty --data-dir would quietly stand for the default folder, the player's own.
const CLI::Validator kNamesAFolder(
    [](const std::string& path) {
      return path.empty() ? std::string("an empty path names no folder; leave --data-dir out for the default one")
                          : std::string();
    },
    "PATH");

// A seed is a whole number from 0 up: "-1" or one past the largest would otherwise wrap round
// to the largest seed.
CLI::Validator SeedNumber() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        uint64_t value = 0;
        const char* end = text.data() + text.size();
        const auto [stop, failed] = std::from_chars(text.data(), end, value);
        if (text.empty() || failed != std::errc() || stop != end)
          return "\"" + text + "\" is not a whole number from 0 to " +
                 std::to_string(std::numeric_limits<uint64_t>::max());
        return {};
      },
      "SEED");
}

}  // namespace

int main(int argc, char** argv) try {
  using namespace sundae;
  CLI::App app{"Sundae Run: stack ice cream on the run and serve the order", "sundae"};
  AppOptions options;
  options.contentDir = SUNDAE_CONTENT_DIR;
  app.add_option("--data-dir", options.dataDir, "persistent data folder (default: $XDG_DATA_HOME/sundae-run)")
      ->check(kNamesAFolder);
  app.add_option("--content-dir", options.contentDir, "content folder")->capture_default_str();
  app.add_option("--seed", options.seed, "random seed of the run")->check(SeedNumber());
  app.add_option("--chunk", options.chunks,
                 "play levels made of this chunk template after the lead-in (repeatable, in order), "
                 "e.g. HolderChunks/Icecreams/7")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  WindowOptions window;
  AddPlayOptions(app, window);
  // Global options may also follow a subcommand.
  app.fallthrough();

  AddContentCommand(app, options);
  AddAutoplayCommand(app, options);
  AddBalanceCommand(app, options);
  AddSaveCommand(app);

  try {
    app.parse(argc, argv);
  } catch (const CLI::RuntimeError& e) {
    return e.get_exit_code();  // a command failed and has said why
  } catch (const CLI::ParseError& e) {
    // Help prints and succeeds; every wrong argument or unknown command exits with 2.
    return app.exit(e) == 0 ? 0 : 2;
  }
  if (app.get_subcommands().empty()) {
    ResolvePlayOptions(app, options, window);
    return RunPlay(options, window);
  }
  return 0;
} catch (const std::exception& e) {
  // A fault that no command handled: say what it was and exit with 1 instead of aborting.
  std::cout.flush();
  std::cerr << "error: " << e.what() << '\n';
  return 1;
}
