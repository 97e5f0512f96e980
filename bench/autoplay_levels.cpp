// The headless autoplay as the program runs it: each bot (skilled, novice, idle) plays 50
// levels from a fresh data folder through the real level scene (seed 1); the novice looks at
// the screen through the visibility map every few frames. Reported per run: the frames simulated, the
// frames simulated per CPU second, and that rate as a multiple of real time (60 frames a
// second of play).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/AutoplayCommand.h"
#include "platform/Log.h"
#include "setup/AppOptions.h"

namespace sundae {
namespace {

constexpr int kLevels = 50;
constexpr double kFramesPerSecondOfPlay = 60.0;

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Sums the "frames" of the JSON lines the autoplay prints, one per level.
double FramesIn(const std::string& lines) {
  double frames = 0;
  const std::string key = "\"frames\":";
  for (size_t at = lines.find(key); at != std::string::npos; at = lines.find(key, at + key.size()))
    frames += std::stod(lines.substr(at + key.size()));
  return frames;
}

void BM_Autoplay50Levels(benchmark::State& state, BotStyle bot) {
  Log::SetEcho(false);
  double frames = 0, cpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::string pattern = (std::filesystem::temp_directory_path() / "sundae-autoplay-XXXXXX").string();
    const std::string dir = ::mkdtemp(pattern.data());
    AppOptions app;
    app.dataDir = dir;
    app.contentDir = SUNDAE_SOURCE_DIR "/content";
    app.seed = 1;
    AutoplayOptions options;
    options.levels = kLevels;
    options.bot = bot;
    std::ostringstream out, err;
    state.ResumeTiming();

    const double started = CpuSeconds();
    if (RunAutoplay(app, options, out, err) != 0) state.SkipWithError("the autoplay failed");
    cpu += CpuSeconds() - started;

    state.PauseTiming();
    frames += FramesIn(out.str());
    std::filesystem::remove_all(dir);
    state.ResumeTiming();
  }
  state.counters["frames"] = frames / static_cast<double>(state.iterations());
  state.counters["frames_per_cpu_s"] = cpu > 0 ? frames / cpu : 0;
  state.counters["x_real_time"] = cpu > 0 ? frames / cpu / kFramesPerSecondOfPlay : 0;
}
BENCHMARK_CAPTURE(BM_Autoplay50Levels, skilled, BotStyle::Skilled)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Autoplay50Levels, novice, BotStyle::Novice)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Autoplay50Levels, idle, BotStyle::Idle)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace sundae
