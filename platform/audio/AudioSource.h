#pragma once
// Plays sound clips on its object. Play starts the source's clip from its beginning (cutting
// off what it played); PlayOneShot plays a clip once over it; Stop ends both. The source plays
// while its clip lasts, or forever when looping; isPlaying() tells, also for one-shots.
//
// Hooks: OnEnable plays the clip when playOnAwake is set; OnDisable (deactivation, destruction)
// stops whatever plays.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/audio/AudioRequest.h"

namespace sundae {

class AudioClip;
class AudioOut;

class AudioSource : public Component {
 public:
  AudioSource() = default;

  const AudioClip* clip() const { return clip_; }
  // Takes effect at the next Play; what plays now plays on.
  void SetClip(const AudioClip* clip) { clip_ = clip; }
  float volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to 0..1
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }  // also for the clip playing now
  bool mute() const { return mute_; }
  void SetMute(bool mute);
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool on) { playOnAwake_ = on; }

  void Play();
  void Stop();
  void PlayOneShot(const AudioClip* clip, float volumeScale = 1.0f);

  bool isPlaying() const { return playing_ || !oneShots_.empty(); }
  // Seconds into the clip that Play started (within the loop when looping).
  float time() const { return position_; }
  // Names the source in its requests: given by the world's sound output when first needed,
  // stable from then on.
  uint64_t id() const;

  void Reflect(FieldSink& f) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioOut;
  struct OneShot {
    const AudioClip* clip;
    float remaining;
  };

  AudioOut& Out() const;
  void Send(AudioRequest::Kind kind, const AudioClip* clip, float volume, bool loop);
  float EffectiveVolume() const { return mute_ ? 0.0f : volume_; }
  // Called by AudioOut at the start of a frame; false once nothing plays any more.
  bool Advance(float dt);
  void WarnOnce(const std::string& text);

  const AudioClip* clip_ = nullptr;
  float volume_ = 1.0f;
  bool loop_ = false;
  bool mute_ = false;
  bool playOnAwake_ = false;

  mutable uint64_t id_ = 0;
  bool playing_ = false;
  const AudioClip* playingClip_ = nullptr;
  float position_ = 0.0f;
  std::vector<OneShot> oneShots_;
  bool registered_ = false;  // listed by AudioOut as playing
  bool warned_ = false;
};

}  // namespace sundae
