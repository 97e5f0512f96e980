#pragma once
// The world's sound output. Audio sources send it their play and stop requests; it keeps them
// in order (tests read them), passes each to the attached sink, and advances the clocks of the
// playing sources at the start of every frame so that a clip ends after its length.
//
// The record is bounded (the oldest requests give way) so a run of thousands of levels does not
// grow without end; totalRequests() counts them all.
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/Handle.h"
#include "platform/World.h"
#include "platform/audio/AudioRequest.h"

namespace sundae {

class AudioSink;
class AudioSource;

class AudioOut : public WorldService {
 public:
  static constexpr size_t kDefaultHistory = 4096;

  explicit AudioOut(World& world) : world_(world) {}

  // The sink gets every later request; null detaches it. The sink must outlive the world or
  // detach itself first. A sink that joins while looped clips play (a window taking over a
  // world that already runs) is asked to play them from their start.
  void SetSink(AudioSink* sink);
  AudioSink* sink() const { return sink_; }

  const std::deque<AudioRequest>& requests() const { return requests_; }
  uint64_t totalRequests() const { return total_; }
  void ClearRequests() { requests_.clear(); }
  void SetHistoryLimit(size_t limit);

  // Sources currently playing (for a backend that wants to resynchronise).
  size_t playingCount() const { return playing_.size(); }

  // Called by AudioSource.
  uint64_t NewSourceId() { return nextSourceId_++; }
  void Submit(AudioRequest request);
  void StartedPlaying(AudioSource& source);

  void OnPhase(FramePhase phase, float dt) override;
  void OnObjectSwept(GameObject& obj) override;

 private:
  World& world_;
  AudioSink* sink_ = nullptr;
  std::deque<AudioRequest> requests_;
  size_t historyLimit_ = kDefaultHistory;
  uint64_t total_ = 0;
  uint64_t nextSourceId_ = 1;
  std::vector<Ref<AudioSource>> playing_;
};

}  // namespace sundae
