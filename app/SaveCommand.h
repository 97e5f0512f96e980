#pragma once
// `sundae save dump FILE` and `sundae save write FILE`.
namespace CLI {
class App;
}
namespace sundae {
void AddSaveCommand(CLI::App& app);
}
