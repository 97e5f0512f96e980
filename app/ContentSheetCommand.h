#pragma once
// `sundae content sheet --out DIR [--players N] [--levels L] [--level N] [--bot novice,skilled]
//  [--jobs J] [--seed S] [--chunk PATH]...`: the page a designer scans to find the chunk that
// is too hard or too easy. Every chunk template (or the --chunk ones) is drawn from above and
// from the follow camera into DIR/pictures/, and each bot's players play levels made of that
// chunk alone (`sundae --chunk PATH autoplay`, as many at a time as there are cores): players
// of their own, each starting at level N with every item unlocked. DIR/index.html shows it all
// (ChunkSheetPage). The pictures need OpenGL: a display, xvfb-run, or, without either, SDL's
// off-screen driver, which the command then picks itself.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace sundae {

struct AppOptions;

struct ContentSheetOptions {
  std::string out;
  int players = 20;     // per bot and chunk
  int levels = 1;       // each player's, won or lost
  int startLevel = 10;  // the level every player starts at
  std::vector<std::string> bots = {"novice", "skilled"};
  std::optional<int> jobs;  // none: every core
};

void AddContentSheetCommand(CLI::App& content, const AppOptions& options);

// Returns the exit status: 0 when the page is written with every picture and figure, 1 when
// the content does not pass its check or something failed (the page holds what was made), 2
// for wrong arguments, 130 after Ctrl-C.
int RunContentSheet(const AppOptions& app, const ContentSheetOptions& options, std::ostream& out, std::ostream& err);

}  // namespace sundae
