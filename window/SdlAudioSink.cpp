/*
 * Turns audio requests into SDL2_mixer calls. A request's clip goes through Chunk, which decodes
 * it and keeps the result, then Start, which puts it on a free channel and notes the source's id
 * in owner_. Stop and Volume find their channels again through owner_, while main_ remembers the
 * channel of a source's Play so that the next Play can replace it. Channels are reused, so both
 * records are checked against what still plays. Requests do nothing until Open succeeds.
 */
#include "window/SdlAudioSink.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "platform/Log.h"
#include "platform/SafeFile.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioRequest.h"

namespace sundae {

namespace {

// Mixer volumes are whole numbers from 0 to MIX_MAX_VOLUME (128): 0.5 gives 64, and 1.7 is held at
// 128.
int MixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// Decodes the sound file `file` whole; null with `problem`. The file is read through the
// program's file handle, so no FIFO or device in the content can hold up the game.
Mix_Chunk* Load(const std::string& file, std::string& problem) {
  std::string bytes;
  if (SafeFile::ReadAll(file, bytes, problem) != SafeFile::ReadResult::Read) {
    if (problem.empty()) problem = "no file is there";
    return nullptr;
  }
  if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
    problem = "too large for a sound";
    return nullptr;
  }
  // The final 1 has the mixer close the memory stream, on failure too; the chunk has its own
  // decoded samples, so `bytes` may go afterwards.
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  if (!chunk) problem = Mix_GetError();
  return chunk;
}

}  // namespace

SdlAudioSink::SdlAudioSink(std::string contentDir) : contentDir_(std::move(contentDir)) {}

SdlAudioSink::~SdlAudioSink() {
  Forget();
  if (open_) Mix_CloseAudio();
  if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioSink::Forget() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (auto& [clip, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  // The map is keyed by address: a new world's clip could land on an old one's address and get its
  // sound.
  chunks_.clear();
  waitingLoops_.clear();  // their clips are the old world's
  std::fill(owner_.begin(), owner_.end(), 0);
  main_.clear();
}

bool SdlAudioSink::Open() {
  if (open_) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("Sound: no audio device, the game runs silent (") + SDL_GetError() + ")");
    return false;
  }
  audioStarted_ = true;
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Warning(std::string("Sound: no audio device, the game runs silent (") + Mix_GetError() + ")");
    // Undone here so that a later Open starts afresh and the destructor does not quit the
    // subsystem a second time.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioStarted_ = false;
    return false;
  }
  Mix_AllocateChannels(kChannels);
  owner_.assign(kChannels, 0);
  open_ = true;
  return true;
}

Mix_Chunk* SdlAudioSink::Chunk(const AudioClip* clip) {
  if (!clip) return nullptr;
  auto it = chunks_.find(clip);
  // A stored null comes back as well, so a clip that failed is logged once and not read again.
  if (it != chunks_.end()) return it->second;
  std::string problem;
  const std::string file = clip->FileIn(contentDir_, &problem);
  std::error_code missing;
  if (clipsLater_ && !file.empty() && !std::filesystem::exists(file, missing)) return nullptr;  // not yet
  Mix_Chunk* chunk = file.empty() ? nullptr : Load(file, problem);
  if (!chunk)
    Log::Warning("Sound: the clip \"" + clip->assetName() +
                 "\" does not play: " + (file.empty() ? problem : file + ": " + problem));
  chunks_.emplace(clip, chunk);
  return chunk;
}

std::vector<int> SdlAudioSink::ChannelsOf(uint64_t source) const {
  std::vector<int> out;
  // A finished channel keeps its last owner, hence the Mix_Playing check; a paused channel still
  // counts as playing.
  for (int ch = 0; ch < static_cast<int>(owner_.size()); ++ch)
    if (owner_[static_cast<size_t>(ch)] == source && Mix_Playing(ch)) out.push_back(ch);
  return out;
}

int SdlAudioSink::Start(Mix_Chunk* chunk, bool loop, float volume, uint64_t source) {
  if (!chunk) return -1;
  const int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (ch < 0 || ch >= static_cast<int>(owner_.size())) return -1;  // every channel is busy: this sound is skipped
  // A channel keeps the volume of its previous sound, so every start sets it.
  Mix_Volume(ch, MixVolume(volume));
  owner_[static_cast<size_t>(ch)] = source;
  return ch;
}

void SdlAudioSink::StopSource(uint64_t source) {
  for (int ch : ChannelsOf(source)) Mix_HaltChannel(ch);
  main_.erase(source);
}

void SdlAudioSink::OnAudioRequest(const AudioRequest& r) {
  if (!open_) return;
  switch (r.kind) {
    case AudioRequest::Kind::Play: {
      // Play replaces what the source's own clip was playing; its one-shots go on.
      if (auto it = main_.find(r.sourceId); it != main_.end()) {
        // If source 7's clip ended on channel 3 and source 9 started there, owner_[3] is 9 and
        // that sound is left alone.
        if (owner_[static_cast<size_t>(it->second)] == r.sourceId && Mix_Playing(it->second))
          Mix_HaltChannel(it->second);
        main_.erase(it);
      }
      waitingLoops_.erase(r.sourceId);
      Mix_Chunk* chunk = Chunk(r.clip);
      if (!chunk && clipsLater_ && r.loop) waitingLoops_.insert_or_assign(r.sourceId, r);
      const int ch = Start(chunk, r.loop, r.volume, r.sourceId);
      if (ch >= 0) main_[r.sourceId] = ch;
      break;
    }
    case AudioRequest::Kind::PlayOneShot:
      Start(Chunk(r.clip), false, r.volume, r.sourceId);
      break;
    case AudioRequest::Kind::Stop:
      waitingLoops_.erase(r.sourceId);
      StopSource(r.sourceId);
      break;
    case AudioRequest::Kind::Volume:
      // A loop asked for at 1.0 and then set to 0.3 while waiting starts at 0.3.
      if (auto waiting = waitingLoops_.find(r.sourceId); waiting != waitingLoops_.end())
        waiting->second.volume = r.volume;
      for (int ch : ChannelsOf(r.sourceId)) Mix_Volume(ch, MixVolume(r.volume));
      break;
  }
}

void SdlAudioSink::ClipsArrived() {
  // Cleared first, so a file still missing is logged now and its loop is not put back to wait.
  clipsLater_ = false;
  // Moved out because OnAudioRequest erases from waitingLoops_, which would upset this iteration.
  auto waiting = std::move(waitingLoops_);
  waitingLoops_.clear();
  for (auto& [source, request] : waiting) OnAudioRequest(request);
}

void SdlAudioSink::SetPaused(bool paused) {
  if (!open_) return;
  if (paused)
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

int SdlAudioSink::playingChannels() const { return open_ ? Mix_Playing(-1) : 0; }

}  // namespace sundae
