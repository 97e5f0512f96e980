// CPU time of a frame in the window: the game's update plus the renderer's draw submission
// (gathering the scene, sorting it into batches, issuing the GL calls), measured on the main
// thread while the autoplay bot plays the level scene level after level. The window is real
// (run it under xvfb-run or on a desktop); the buffer swap, where the driver finishes
// drawing, is outside the measured time.
//
// Each iteration is one frame at 1/60 s. Frames of a run are also grouped by the chunk the
// runner is in; `heaviest_chunk_ms` is the mean frame time of the chunk that cost the most
// (over chunks seen for at least 30 frames), `run_frame_ms` the mean while the runner is on the
// track and `frame_ms` the mean over all frames (end screens and adverts included).
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "render/Renderer.h"
#include "runner/Player.h"
#include "window/WindowGame.h"

namespace sundae {
namespace {

constexpr float kChunkLength = 5.725f;

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Level {
  std::unique_ptr<WindowGame> game;
  std::string error;
  std::string dataDir;

  Level() {
    Log::SetEcho(false);
    dataDir = (std::filesystem::temp_directory_path() / ("sundae-render-bench-" + std::to_string(::getpid()))).string();
    AppOptions app;
    app.contentDir = SUNDAE_SOURCE_DIR "/content";
    app.dataDir = dataDir;
    app.seed = 11;
    WindowOptions window;
    window.autoplay = true;  // the bot plays; adverts close themselves
    game = std::make_unique<WindowGame>(app, window);
    if (!game->Start(error)) game.reset();
  }
  ~Level() {
    game.reset();
    std::filesystem::remove_all(dataDir);
  }

  Player* Runner() { return game->world().FindObjectOfType<Player>().Get(); }
};

void BM_LevelFrame(benchmark::State& state) {
  Level level;
  if (!level.game) {
    state.SkipWithError(("no window: " + level.error + " (run under xvfb-run)").c_str());
    return;
  }
  std::map<int, std::pair<double, int>> byChunk;  // chunk: seconds, frames
  double total = 0, running = 0;
  int frames = 0, runFrames = 0;
  float lastZ = 0;
  size_t drawn = 0;
  double gather = 0, scene = 0, interface = 0, triangles = 0, batches = 0;
  for (auto _ : state) {
    const double start = ThreadSeconds();
    level.game->RunFrames(1);
    const double spent = ThreadSeconds() - start;
    level.game->Present();
    total += spent;
    ++frames;
    // On the track and moving forward: a frame of the run, in the chunk the runner is in.
    Player* runner = level.Runner();
    const float z = runner ? runner->transform().position().z : 0;
    if (runner && z >= 0 && z > lastZ) {
      running += spent;
      ++runFrames;
      auto& slot = byChunk[static_cast<int>(std::floor(z / kChunkLength))];
      slot.first += spent;
      ++slot.second;
    }
    lastZ = z;
    const render::FrameStats& stats = level.game->renderer().lastFrame();
    drawn = std::max(drawn, stats.instances);
    gather += stats.gatherMs;
    scene += stats.sceneMs;
    interface += stats.interfaceMs;
    triangles += static_cast<double>(stats.triangles);
    batches += static_cast<double>(stats.batches);
  }
  if (std::getenv("SUNDAE_BENCH_CHUNKS"))
    for (const auto& [chunk, sum] : byChunk)
      std::fprintf(stderr, "chunk %d: %d frames, %.3f ms\n", chunk, sum.second, sum.first / sum.second * 1e3);
  double heaviest = 0;
  int heaviestChunk = 0;
  for (const auto& [chunk, sum] : byChunk)
    if (sum.second >= 30 && sum.first / sum.second > heaviest) {
      heaviest = sum.first / sum.second;
      heaviestChunk = chunk;
    }
  state.counters["frame_ms"] = frames ? total / frames * 1e3 : 0;
  state.counters["run_frame_ms"] = runFrames ? running / runFrames * 1e3 : 0;
  state.counters["heaviest_chunk_ms"] = heaviest * 1e3;
  state.counters["heaviest_chunk"] = heaviestChunk;
  state.counters["max_parts_drawn"] = static_cast<double>(drawn);
  if (frames) {
    state.counters["gather_ms"] = gather / frames;
    state.counters["scene_gl_ms"] = scene / frames;
    state.counters["interface_ms"] = interface / frames;
    state.counters["triangles"] = triangles / frames;
    state.counters["draw_calls"] = batches / frames;
  }
}
BENCHMARK(BM_LevelFrame)->Iterations(7200)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sundae
