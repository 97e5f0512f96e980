#pragma once
// `sundae autoplay --levels N [--seed S] [--data-dir D] [--ads-fill F] [--frame-cap C] [--shop-every K]
// [--bot skilled|novice|idle]` (and the global `--chunk PATH`):
// a bot plays N levels headless through the real level scene, the real flow, physics and
// buttons, at a fixed frame time of 1/60 s and as fast as the machine allows, and prints one
// JSON line per finished level. The progress file in the data folder carries over between runs; the same seed, data
// and options play the same games. A stop signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT) stops the run
// between two frames: the game quits as a player's would, saving its progress, and the command
// exits 0. A save that fails stops the run at once with exit 1 and says how many levels are not
// saved: a bot playing on would only pile up more of them.
#include <cstdint>
#include <iosfwd>
#include <optional>

#include "bot/BotStyle.h"

namespace CLI {
class App;
}

namespace sundae {

struct AppOptions;

struct AutoplayOptions {
  int levels = 0;
  std::optional<float> adsFill;  // the local ad provider's fill rate, 0..1
  // A level that has not finished after this many frames (ten minutes of play) is a fault of
  // the game: the run stops with an error instead of hanging.
  uint64_t frameCap = 60ull * 60 * 10;
  // After every shopEvery-th finished level the bot visits the shop before the next level
  // (0: never).
  int shopEvery = 0;
  BotStyle bot = BotStyle::Skilled;
};

void AddAutoplayCommand(CLI::App& app, const AppOptions& options);

// Returns the exit status: 0 when every level finished or a stop signal ended the run, 1 when
// the game could not start (another game plays with the data folder, faulty content, ...), a
// level did not finish or the progress could not be saved, 2 when a --chunk path names no chunk
// template.
int RunAutoplay(const AppOptions& app, const AutoplayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace sundae
