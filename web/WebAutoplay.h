#pragma once
// The page's autoplay with a set number of levels: while the window game's bot plays, it
// follows each level as the `sundae autoplay` command does and gives its line (the same JSON
// fields) once the level is over. The run is done after the asked number of levels and fails
// when the level scene has no level controller or a level does not end within the frame cap
// (the game is stuck).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace sundae {

class AutoplayLevelWatch;
class World;

class WebAutoplay {
 public:
  // Ten minutes of play at 60 frames a second, as the command allows by default.
  static constexpr uint64_t kFrameCap = 60ull * 60 * 10;

  WebAutoplay(World& world, int levels, uint64_t frameCap = kFrameCap);
  ~WebAutoplay();
  WebAutoplay(const WebAutoplay&) = delete;
  WebAutoplay& operator=(const WebAutoplay&) = delete;

  // Before every step of the world, after the bot has acted.
  void BeforeStep();
  // After every step: the line of the level that ended in it, if one did.
  std::optional<std::string> AfterStep();

  bool done() const { return finished_ >= levels_; }
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  int finished() const { return finished_; }

 private:
  bool running() const { return !done() && !failed(); }

  World& world_;
  int levels_;
  uint64_t frameCap_;
  int finished_ = 0;
  std::unique_ptr<AutoplayLevelWatch> watch_;
  std::string error_;
};

}  // namespace sundae
