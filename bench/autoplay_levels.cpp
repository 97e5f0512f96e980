// The headless autoplay as the program runs it: each bot (skilled, novice, idle) plays 50
// levels from a fresh data folder through the real level scene, once per seed 1 to 5; the
// novice looks at the screen through the visibility map every few frames. Reported per run:
// the frames simulated and the seconds of play, the frames simulated per CPU second, and the
// speed as a multiple of real time: the levels' played seconds over the wall time
// (x_real_time) and over the CPU time (x_real_time_cpu).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/AutoplayCommand.h"
#include "platform/Log.h"
#include "setup/AppOptions.h"

namespace sundae {
namespace {

constexpr int kLevels = 50;

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Sums one number field ("frames", "seconds") of the JSON lines the autoplay prints, one per level.
double SumOf(const std::string& lines, const std::string& field) {
  double sum = 0;
  const std::string key = "\"" + field + "\":";
  for (size_t at = lines.find(key); at != std::string::npos; at = lines.find(key, at + key.size()))
    sum += std::stod(lines.substr(at + key.size()));
  return sum;
}

void BM_Autoplay50Levels(benchmark::State& state, BotStyle bot) {
  Log::SetEcho(false);
  double frames = 0, played = 0, cpu = 0, wall = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::string pattern = (std::filesystem::temp_directory_path() / "sundae-autoplay-XXXXXX").string();
    const std::string dir = ::mkdtemp(pattern.data());
    AppOptions app;
    app.dataDir = dir;
    app.contentDir = SUNDAE_SOURCE_DIR "/content";
    app.seed = static_cast<uint64_t>(state.range(0));
    AutoplayOptions options;
    options.levels = kLevels;
    options.bot = bot;
    std::ostringstream out, err;
    state.ResumeTiming();

    const double started = CpuSeconds(), wallStarted = WallSeconds();
    if (RunAutoplay(app, options, out, err) != 0) state.SkipWithError("the autoplay failed");
    cpu += CpuSeconds() - started;
    wall += WallSeconds() - wallStarted;

    state.PauseTiming();
    frames += SumOf(out.str(), "frames");
    played += SumOf(out.str(), "seconds");
    std::filesystem::remove_all(dir);
    state.ResumeTiming();
  }
  const auto runs = static_cast<double>(state.iterations());
  state.counters["frames"] = frames / runs;
  state.counters["played_s"] = played / runs;
  state.counters["frames_per_cpu_s"] = cpu > 0 ? frames / cpu : 0;
  state.counters["x_real_time"] = wall > 0 ? played / wall : 0;
  state.counters["x_real_time_cpu"] = cpu > 0 ? played / cpu : 0;
}
// Seeds 1 to 5, one run each (the same seed plays the same games).
BENCHMARK_CAPTURE(BM_Autoplay50Levels, skilled, BotStyle::Skilled)
    ->DenseRange(1, 5)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_Autoplay50Levels, novice, BotStyle::Novice)
    ->DenseRange(1, 5)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_Autoplay50Levels, idle, BotStyle::Idle)->DenseRange(1, 5)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace sundae
