#pragma once
// What actually makes sound: the window backend implements it (with SDL2_mixer) and attaches
// itself to the world's AudioOut. Headless runs have none and stay silent.
namespace sundae {

struct AudioRequest;

class AudioSink {
 public:
  virtual ~AudioSink() = default;
  // Called once per request, at the moment the game makes it (main thread).
  virtual void OnAudioRequest(const AudioRequest& request) = 0;
};

}  // namespace sundae
