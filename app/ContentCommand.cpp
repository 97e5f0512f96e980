/*
 * Registers the `content` command group and runs its `check`, which loads the folder's report once
 * and turns it into lines and an exit status. Faults go to `out` and their count to `err`, so the
 * list can be piped on its own. A failing status leaves the callback as CLI::RuntimeError, which
 * main turns into the program's status.
 */
#include "app/ContentCommand.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "app/ContentSheetCommand.h"
#include "platform/content/ContentLoader.h"
#include "setup/AppOptions.h"

namespace sundae {

int RunContentCheck(const std::string& dir, std::ostream& out, std::ostream& err) {
  const ContentReport report = ContentLoader::Check(dir);
  for (const ContentFault& f : report.faults()) out << f.ToString() << '\n';
  if (!report.ok()) {
    err << report.faults().size() << " fault(s) in " << dir << '\n';
    return 1;
  }
  out << "content OK: " << report.assetCount << " assets, " << report.templateCount << " templates, "
      << report.sceneCount << " scenes\n";
  return 0;
}

void AddContentCommand(CLI::App& app, const AppOptions& options) {
  CLI::App* content = app.add_subcommand("content", "Work with the designers' content folder");
  content->require_subcommand(1);
  // Shared with the callback because parsing fills it in after this function has returned.
  auto dir = std::make_shared<std::string>();
  CLI::App* check = content->add_subcommand("check", "Check every content file and print each fault");
  check->add_option("DIR", *dir, "content folder (default: --content-dir)");
  check->callback([dir, &options]() {
    const int code = RunContentCheck(dir->empty() ? options.contentDir : *dir, std::cout, std::cerr);
    std::cout.flush();
    if (code != 0) throw CLI::RuntimeError(code);
  });
  AddContentSheetCommand(*content, options);
}

}  // namespace sundae
