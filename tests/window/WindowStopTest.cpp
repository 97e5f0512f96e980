// The game in its window, stopped from outside (Ctrl-C in the terminal, SIGTERM): it ends as
// when the window is closed, saving the progress, and exits 0.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "data/ProgressFile.h"
#include "tests/app/SundaeProgram.h"
#include "tests/app/TextFiles.h"
#include "window/SdlWindow.h"

namespace {

namespace fs = std::filesystem;
using sundae::ProgressFile;
using sundae::test::ReadText;
using sundae::test::RunningSundae;

// Waits at most `seconds` for `file` to hold `text`.
bool WaitFor(const fs::path& file, const std::string& text, int seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < until) {
    if (ReadText(file).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

TEST(WindowStopTest, ASignalClosesTheGameAsClosingTheWindowDoesAndTheProgressIsSaved) {
  const fs::path tmp = fs::temp_directory_path() / ("sundae-window-stop-" + std::to_string(::getpid()));
  fs::remove_all(tmp);
  fs::create_directories(tmp);
  struct Case {
    const char* label;
    int signal;
    std::vector<std::string> args;
  };
  std::vector<Case> cases = {
      {"a screenshot run, SIGTERM", SIGTERM, {"--screenshot", (tmp / "shot.png").string(), "--frames", "1000000"}}};
  // Play in a window someone sees needs a display (xvfb-run gives one).
  if (sundae::SdlWindow::DisplayNamed()) {
    cases.push_back({"play, SIGINT", SIGINT, {}});
    cases.push_back({"play, SIGTERM", SIGTERM, {}});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const fs::path data = tmp / "data";
    fs::remove_all(data);
    std::vector<std::string> args = {"--data-dir", data.string(), "--autoplay", "--seed", "4"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const fs::path err = tmp / "stderr.txt";
    RunningSundae game(args, err.string());
    ASSERT_TRUE(game.started());
    // Some frames into the level: its adverts say they are ready half a second of play in.
    ASSERT_TRUE(WaitFor(err, "--ADS INIT--", 120)) << ReadText(err);
    game.Signal(c.signal);
    int endedBy = 0;
    EXPECT_EQ(game.Wait(60, &endedBy), 0) << "ended by signal " << endedBy << ":\n" << ReadText(err);
    const ProgressFile::Decoded saved = ProgressFile::Decode(ReadText(ProgressFile::PathIn(data.string())));
    EXPECT_TRUE(saved.ok) << "the quit saved the progress:\n" << ReadText(err);
  }
  fs::remove_all(tmp);
}

}  // namespace
