#pragma once
// The sound player: plays the background music while the "Music" preference is exactly 1,
// and the game's five effects while "Sound" is not 0, all effects on one source so a new one
// cuts off the one playing. It reads the music key every frame and the sound key before every
// effect, so a switch takes effect at once.
//
// It lives on across scene loads: the first sound player created in the run keeps its object
// (which must be a scene root) and every later one destroys its own, so the music plays on
// without a gap when a level is loaded again.
#include "platform/Component.h"

namespace sundae {

class AudioClip;
class AudioSource;
class FieldSink;
class World;

class MusicManager : public Component {
 public:
  // The win clip (true) or the lose clip (false), once.
  void PlayResultSound(bool status);
  void PlayFinishSound();
  // A scoop or fruit joining the stack.
  void PlayPOPSound();
  // True starts the powder clip looping; false stops the effects source.
  void PlayPowderSound(bool status);
  // Whether the "Sound" switch lets effects play; other players of effects ask here too.
  static bool SoundEffectsOn(World& world);

  void Reflect(FieldSink& f) override;

 protected:
  // On creation: keeps its object across scene loads, or removes it when an earlier sound
  // player already serves the run.
  void Awake() override;
  // Every frame: starts or stops the music as the "Music" preference says.
  void Update() override;

 private:
  bool SoundOn();
  void PlayEffect(const AudioClip* clip, bool loop);

  Ref<AudioSource> m_musicAudio;
  Ref<AudioSource> m_soundAudio;
  const AudioClip* m_winClip = nullptr;
  const AudioClip* m_loseClip = nullptr;
  const AudioClip* m_finishClip = nullptr;
  const AudioClip* m_powderClip = nullptr;
  const AudioClip* m_popClip = nullptr;
};

}  // namespace sundae
