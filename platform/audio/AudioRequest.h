#pragma once
// One request an audio source makes of the sound output, in the order the game made them.
#include <cstdint>
#include <string>

namespace sundae {

class AudioClip;

struct AudioRequest {
  enum class Kind {
    Play,         // start `clip` on the source from its beginning, replacing what it played
    PlayOneShot,  // play `clip` once over whatever the source plays
    Stop,         // stop everything the source plays
    Volume,       // the source's volume or mute changed while it plays
  };

  Kind kind = Kind::Play;
  uint64_t sourceId = 0;   // stable per source for the run
  std::string objectName;  // the source's object, for reading logs and tests
  const AudioClip* clip = nullptr;
  float volume = 1.0f;  // effective volume: 0 when muted; for one-shots, times the scale
  bool loop = false;
  uint64_t frame = 0;  // the world frame the request was made in
};

}  // namespace sundae
