#include "app/SaveCommand.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <string>

#include "data/ProgressFileTool.h"

namespace sundae {

// `save dump FILE` prints the progress file's stored JSON text; `save write FILE` turns a
// JSON object on standard input into a progress file. Both exit 1 with a message on failure.
void AddSaveCommand(CLI::App& app) {
  CLI::App* save = app.add_subcommand("save", "Read or write a progress file");
  save->require_subcommand(1);

  auto dumpPath = std::make_shared<std::string>();
  CLI::App* dump = save->add_subcommand("dump", "Print the JSON text stored in a progress file");
  dump->add_option("FILE", *dumpPath, "progress file")->required();
  dump->callback([dumpPath]() {
    const int code = ProgressFileTool::Dump(*dumpPath, std::cout, std::cerr);
    std::cout.flush();
    if (code != 0) throw CLI::RuntimeError(code);
  });

  auto writePath = std::make_shared<std::string>();
  CLI::App* write = save->add_subcommand("write", "Write a progress file from a JSON object on standard input");
  write->add_option("FILE", *writePath, "progress file to write")->required();
  write->callback([writePath]() {
    const int code = ProgressFileTool::Write(*writePath, std::cin, std::cerr);
    if (code != 0) throw CLI::RuntimeError(code);
  });
}

}  // namespace sundae
