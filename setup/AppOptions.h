#pragma once
// The global options of the `sundae` program, shared by every command.
#include <cstdint>
#include <optional>
#include <string>

namespace sundae {

struct AppOptions {
  std::string dataDir;           // persistent data folder; empty: the default (GameSetup::DefaultDataDir)
  std::string contentDir;        // the designers' content folder
  std::optional<uint64_t> seed;  // the run's random seed; none: drawn at start-up
};

}  // namespace sundae
