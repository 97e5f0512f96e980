#include "app/SaveCommand.h"

#include <CLI/CLI.hpp>

namespace sundae {
// Filled in with the progress file codec.
void AddSaveCommand(CLI::App&) {}
}  // namespace sundae
