#pragma once
// `sundae content check [DIR]`.
#include <iosfwd>
#include <string>

namespace CLI {
class App;
}

namespace sundae {

struct AppOptions;

void AddContentCommand(CLI::App& app, const AppOptions& options);

// Checks the content folder `dir`: prints each fault on its own line, or
// "content OK: N assets, M templates, K scenes". Returns the exit status (1 on a fault).
int RunContentCheck(const std::string& dir, std::ostream& out, std::ostream& err);

}  // namespace sundae
