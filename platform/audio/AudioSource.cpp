/*
 * Turns calls on the source into requests for the world's AudioOut and keeps a separate clock of
 * what plays. Play, PlayOneShot and Stop change the playing state first, then submit a request.
 * AudioOut drives Advance with the frame time until isPlaying() turns false. A clip that simply
 * runs out sends no request.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioOut.h"
#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"

namespace sundae {

SUNDAE_REGISTER_COMPONENT(AudioSource)

uint64_t AudioSource::id() const {
  // 0 means no id yet, as AudioOut counts from 1.
  if (!id_) id_ = Out().NewSourceId();
  return id_;
}

void AudioSource::Reflect(FieldSink& f) {
  f.Field("clip", clip_);
  f.Field("volume", volume_, FieldSink::Range<float>{0, 1});
  f.Field("loop", loop_);
  f.Field("mute", mute_);
  f.Field("playOnAwake", playOnAwake_);
  // The fields above are filled without SetVolume, so its 0..1 range is applied here.
  volume_ = std::clamp(volume_, 0.0f, 1.0f);
}

AudioOut& AudioSource::Out() const { return world().Service<AudioOut>(); }

void AudioSource::Send(AudioRequest::Kind kind, const AudioClip* clip, float volume, bool loop) {
  AudioRequest r;
  r.kind = kind;
  r.sourceId = id();
  r.objectName = gameObject()->name();
  r.clip = clip;
  r.volume = volume;
  r.loop = loop;
  Out().Submit(std::move(r));
}

void AudioSource::WarnOnce(const std::string& text) {
  if (warned_) return;
  warned_ = true;
  Log::Warning("audio source on \"" + gameObject()->name() + "\": " + text);
}

void AudioSource::SetVolume(float volume) {
  const float v = std::clamp(volume, 0.0f, 1.0f);
  // Compared after clamping: asking for 3 at volume 1 sends nothing.
  if (v == volume_) return;
  volume_ = v;
  if (isPlaying()) Send(AudioRequest::Kind::Volume, playingClip_, EffectiveVolume(), loop_);
}

void AudioSource::SetMute(bool mute) {
  if (mute == mute_) return;
  mute_ = mute;
  if (isPlaying()) Send(AudioRequest::Kind::Volume, playingClip_, EffectiveVolume(), loop_);
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) return WarnOnce("cannot play while disabled or inactive");
  if (!clip_) return WarnOnce("has no clip to play");
  playing_ = true;
  // Kept apart from clip_, so a SetClip during playback doesn't change the length Advance measures
  // against.
  playingClip_ = clip_;
  position_ = 0;
  Send(AudioRequest::Kind::Play, clip_, EffectiveVolume(), loop_);
  Out().StartedPlaying(*this);
}

void AudioSource::PlayOneShot(const AudioClip* clip, float volumeScale) {
  if (!isActiveAndEnabled()) return WarnOnce("cannot play while disabled or inactive");
  if (!clip) return WarnOnce("was given no clip for a one-shot");
  oneShots_.push_back({clip, clip->length});
  // The scale has no upper limit: volume 0.5 with scale 3 sends 1.5, while a negative scale sends
  // 0.
  Send(AudioRequest::Kind::PlayOneShot, clip, EffectiveVolume() * std::max(volumeScale, 0.0f), false);
  Out().StartedPlaying(*this);
}

void AudioSource::Stop() {
  playing_ = false;
  position_ = 0;
  oneShots_.clear();
  Send(AudioRequest::Kind::Stop, playingClip_, EffectiveVolume(), loop_);
}

void AudioSource::OnEnable() {
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
  // A source that goes away or is switched off falls silent.
  if (isPlaying()) Stop();
}

bool AudioSource::Advance(float dt) {
  if (playing_) {
    const float length = playingClip_->length;
    position_ += dt;
    if (position_ >= length) {
      if (!loop_) {
        playing_ = false;
        position_ = 0;
      } else {
        // Keeps the overshoot so loops don't drift: length 2, position 1.9 and dt 0.3 give 2.2,
        // then 0.2. A zero length has no remainder to take and stays at 0.
        position_ = length > 0 ? std::fmod(position_, length) : 0.0f;
      }
    }
  }
  for (OneShot& s : oneShots_) s.remaining -= dt;
  std::erase_if(oneShots_, [](const OneShot& s) { return s.remaining <= 0; });
  return isPlaying();
}

}  // namespace sundae
