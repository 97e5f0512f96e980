#pragma once
// Plays the world's sound requests (platform/audio/AudioOut) with SDL2_mixer: each audio
// source plays its clip on a mixer channel of its own, one-shots take any free channel, and a
// stop or a volume change reaches every channel the source is playing on. Clips load from the
// content folder on first use.
//
// Without an audio device the sink stays closed: the game runs silent and the log says so
// once.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioRequest.h"
#include "platform/audio/AudioSink.h"

struct Mix_Chunk;

namespace sundae {

class AudioClip;

class SdlAudioSink : public AudioSink {
 public:
  static constexpr int kChannels = 32;

  explicit SdlAudioSink(std::string contentDir);
  ~SdlAudioSink() override;
  SdlAudioSink(const SdlAudioSink&) = delete;
  SdlAudioSink& operator=(const SdlAudioSink&) = delete;

  // Opens the audio device; false (logged once) when there is none.
  bool Open();
  bool isOpen() const { return open_; }

  void OnAudioRequest(const AudioRequest& request) override;
  // Holds or resumes everything that plays (the game paused).
  void SetPaused(bool paused);
  // Stops everything and forgets the clips it read and the loops waiting for theirs: the world
  // whose clips they were is gone (the content was loaded again).
  void Forget();

  // The content's sound files arrive after the start (a web page downloads them after its
  // first frame): until ClipsArrived, a clip whose file is not there yet is not given up on,
  // and a looping Play (the music) that found no file starts when they arrive. One-shots
  // asked for meanwhile are skipped.
  void ExpectClipsLater() { clipsLater_ = true; }
  void ClipsArrived();

  // Channels playing now (for tests).
  int playingChannels() const;

 private:
  Mix_Chunk* Chunk(const AudioClip* clip);
  int Start(Mix_Chunk* chunk, bool loop, float volume, uint64_t source);
  void StopSource(uint64_t source);
  std::vector<int> ChannelsOf(uint64_t source) const;

  std::string contentDir_;
  bool open_ = false;
  bool audioStarted_ = false;
  std::unordered_map<const AudioClip*, Mix_Chunk*> chunks_;  // null: could not be read
  std::vector<uint64_t> owner_;                              // per channel: the source that last started it (0: none)
  std::unordered_map<uint64_t, int> main_;                   // the channel of each source's Play
  bool clipsLater_ = false;
  std::unordered_map<uint64_t, AudioRequest> waitingLoops_;  // looping Plays waiting for their file
};

}  // namespace sundae
