#pragma once
// The global options of the `sundae` program, shared by every command.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sundae {

struct AppOptions {
  std::string dataDir;           // persistent data folder; empty: the default (GameSetup::DefaultDataDir)
  std::string contentDir;        // the designers' content folder
  std::optional<uint64_t> seed;  // the run's random seed; none: drawn at start-up
  // Chunk templates every new level is built of after its lead-in (`--chunk`, in order);
  // none: the level generator draws them.
  std::vector<std::string> chunks;
};

}  // namespace sundae
