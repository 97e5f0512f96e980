/*
 * Works by polling: each frame the music source is brought in line with the stored preference, and
 * each effect request looks up its own preference before it touches the effects source. The public
 * play methods differ only in the clip and loop flag they hand to PlayEffect, which replaces
 * whatever that source held. Awake settles first which copy survives a scene load.
 */
#include "ui/MusicManager.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"
#include "platform/prefs/Preferences.h"

namespace sundae {

SUNDAE_REGISTER_COMPONENT(MusicManager)

namespace {
constexpr const char* kMusicKey = "Music";
constexpr const char* kSoundKey = "Sound";
constexpr int kDefaultOn = 1;
}  // namespace

void MusicManager::Reflect(FieldSink& f) {
  f.Field("m_musicAudio", m_musicAudio);
  f.Field("m_soundAudio", m_soundAudio);
  f.Field("m_winClip", m_winClip);
  f.Field("m_loseClip", m_loseClip);
  f.Field("m_finishClip", m_finishClip);
  f.Field("m_powderClip", m_powderClip);
  f.Field("m_popClip", m_popClip);
}

void MusicManager::Awake() {
  // Every sound player counts, also one on an inactive object; a copy that is already
  // removing itself does not.
  const auto all = world().FindObjectsOfType<MusicManager>(true);
  if (all.size() < 2) {
    world().DontDestroyOnLoad(gameObject());
    return;
  }
  // Of several, only the earliest created one stays, so it is the one that serves the run.
  for (const auto& other : all)
    if (other.Get() != this && other->gameObject()->createOrder() < gameObject()->createOrder()) {
      // The copies reach the same answer whichever wakes first: with creation orders 3 and 8, the
      // 8 finds a lower number and goes, while the 3 finds none and falls through to the last
      // line.
      world().Destroy(gameObject());
      return;
    }
  world().DontDestroyOnLoad(gameObject());
}

void MusicManager::Update() {
  AudioSource* music = m_musicAudio.Get();
  if (!music) return;
  const bool wanted = world().Service<Preferences>().GetInt(kMusicKey, kDefaultOn) == 1;
  // Acts only on a difference, so Play is not called every frame. A source that has stopped while
  // music is wanted is started again on the next frame.
  if (wanted && !music->isPlaying())
    music->Play();
  else if (!wanted && music->isPlaying())
    music->Stop();
}

// Static, so a caller needs only the world and no sound player in the scene.
bool MusicManager::SoundEffectsOn(World& world) {
  return world.Service<Preferences>().GetInt(kSoundKey, kDefaultOn) != 0;
}

bool MusicManager::SoundOn() { return SoundEffectsOn(world()); }

void MusicManager::PlayEffect(const AudioClip* clip, bool loop) {
  AudioSource* source = m_soundAudio.Get();
  if (!source) return;
  source->SetClip(clip);
  // Set on every call because the source is shared: after the looping powder clip, a single effect
  // would otherwise inherit the loop.
  source->SetLoop(loop);
  source->Play();
}

void MusicManager::PlayResultSound(bool status) {
  if (SoundOn()) PlayEffect(status ? m_winClip : m_loseClip, false);
}

void MusicManager::PlayFinishSound() {
  if (SoundOn()) PlayEffect(m_finishClip, false);
}

void MusicManager::PlayPOPSound() {
  if (SoundOn()) PlayEffect(m_popClip, false);
}

void MusicManager::PlayPowderSound(bool status) {
  if (!SoundOn()) return;
  if (status) {
    PlayEffect(m_powderClip, true);
    return;
  }
  // Stops whatever effect the source is playing, not only the powder clip.
  if (AudioSource* source = m_soundAudio.Get()) {
    source->SetLoop(false);
    source->Stop();
  }
}

}  // namespace sundae
