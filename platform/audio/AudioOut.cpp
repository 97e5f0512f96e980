/*
 * Stamps audio requests with the frame, hands them to an optional sink and keeps the newest in a
 * bounded history. Sources join playing_ through StartedPlaying, advance at FrameBegin and leave
 * when Advance returns false or their object is swept. Each source's registered_ flag mirrors its
 * place in that list, so both must change together.
 */
#include "platform/audio/AudioOut.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/audio/AudioSink.h"
#include "platform/audio/AudioSource.h"

namespace sundae {

void AudioOut::SetHistoryLimit(size_t limit) {
  historyLimit_ = limit;
  while (requests_.size() > historyLimit_) requests_.pop_front();
}

void AudioOut::SetSink(AudioSink* sink) {
  sink_ = sink;
  if (!sink_) return;
  // A sink set mid-game missed the Play of loops already running, so they are announced again;
  // clips that don't loop are skipped.
  for (const Ref<AudioSource>& s : playing_) {
    const AudioSource* src = s.Get();
    if (!src || !s.Alive() || !src->playing_ || !src->playingClip_ || !src->loop_) continue;
    AudioRequest r;
    r.kind = AudioRequest::Kind::Play;
    r.sourceId = src->id();
    r.objectName = src->gameObject()->name();
    r.clip = src->playingClip_;
    r.volume = src->EffectiveVolume();
    r.loop = true;
    r.frame = world_.frameCount();
    sink_->OnAudioRequest(r);  // not a request of the game's: the history stays as it was
  }
}

void AudioOut::Submit(AudioRequest request) {
  request.frame = world_.frameCount();
  ++total_;
  if (sink_) sink_->OnAudioRequest(request);
  // Must precede the trim: with limit 0, 0 >= 0 holds and pop_front would hit an empty queue.
  if (historyLimit_ == 0) return;
  if (requests_.size() >= historyLimit_) requests_.pop_front();
  requests_.push_back(std::move(request));
}

void AudioOut::StartedPlaying(AudioSource& source) {
  if (source.registered_) return;
  source.registered_ = true;
  playing_.push_back(source.Self<AudioSource>());
}

void AudioOut::OnPhase(FramePhase phase, float dt) {
  if (phase != FramePhase::FrameBegin) return;
  // Clocks advance before any game code runs, so a clip ends on the same frame whichever
  // component started it.
  std::erase_if(playing_, [dt](const Ref<AudioSource>& s) {
    AudioSource* src = s.Get();
    if (!src) return true;
    if (s.Alive() && src->Advance(dt)) return false;
    // Lets a later StartedPlaying list the source again.
    src->registered_ = false;
    return true;
  });
}

void AudioOut::OnObjectSwept(GameObject& obj) {
  std::erase_if(playing_, [&obj](const Ref<AudioSource>& s) {
    // Empty handles go too, whichever object is leaving.
    if (s.Get() && s->gameObject() != &obj) return false;
    if (s.Get()) s->registered_ = false;
    return true;
  });
}

}  // namespace sundae
