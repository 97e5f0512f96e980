// Sound in the window: the world's audio sources play on mixer channels as they ask, stop and
// change volume on every channel they play on; a clip that cannot be read is reported once;
// without an audio device the game stays silent and says so once; sounds that arrive after the
// start (the web page's) start the music asked for meanwhile.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioOut.h"
#include "platform/audio/AudioSource.h"
#include "window/SdlAudioSink.h"

namespace sundae {
namespace {

int Mentions(const std::string& fragment) {
  int n = 0;
  for (const std::string& line : Log::Lines()) n += line.find(fragment) != std::string::npos;
  return n;
}

class AudioSinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::Clear();
    music.path = "sounds/music.wav";
    music.length = 8;
    // The mixer plays on its own thread in real time: the one-shots' clip lasts far longer than
    // the few calls between a play and the count of channels, however slowly the test runs.
    longEffect.path = "sounds/music.wav";
    longEffect.length = 8;
    missing.path = "sounds/no-such-file.wav";
    missing.length = 1;
  }
  AudioClip music, longEffect, missing;
};

TEST_F(AudioSinkTest, SourcesPlayStopAndChangeVolumeOnTheirOwnChannels) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  SdlAudioSink sink(SUNDAE_SOURCE_DIR "/content");
  ASSERT_TRUE(sink.Open());
  World world;
  world.Service<AudioOut>().SetSink(&sink);
  auto& musicSource = world.CreateObject("Music").AddComponent<AudioSource>();
  auto& effects = world.CreateObject("Effects").AddComponent<AudioSource>();
  musicSource.SetClip(&music);
  musicSource.SetLoop(true);
  musicSource.Play();
  effects.PlayOneShot(&longEffect);
  effects.PlayOneShot(&longEffect);
  EXPECT_EQ(sink.playingChannels(), 3);
  musicSource.Play();  // starts over on its channel, not beside it
  EXPECT_EQ(sink.playingChannels(), 3);
  effects.Stop();
  EXPECT_EQ(sink.playingChannels(), 1);
  musicSource.SetMute(true);
  musicSource.Stop();
  EXPECT_EQ(sink.playingChannels(), 0);

  effects.PlayOneShot(&missing);
  effects.PlayOneShot(&missing);
  EXPECT_EQ(sink.playingChannels(), 0);
  EXPECT_EQ(Mentions("sounds/no-such-file.wav"), 1) << "a broken clip is reported once";
  world.Service<AudioOut>().SetSink(nullptr);
}

TEST_F(AudioSinkTest, SoundsThatArriveLaterStartTheMusicAskedForMeanwhileAndNothingStopped) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  namespace fs = std::filesystem;
  const fs::path content = fs::temp_directory_path() / ("sundae-later-sounds-" + std::to_string(::getpid()));
  fs::create_directories(content);
  SdlAudioSink sink(content.string());
  sink.ExpectClipsLater();
  ASSERT_TRUE(sink.Open());
  World world;
  world.Service<AudioOut>().SetSink(&sink);
  auto& musicSource = world.CreateObject("Music").AddComponent<AudioSource>();
  auto& stopped = world.CreateObject("Stopped").AddComponent<AudioSource>();
  auto& effects = world.CreateObject("Effects").AddComponent<AudioSource>();
  for (AudioSource* s : {&musicSource, &stopped}) {
    s->SetClip(&music);
    s->SetLoop(true);
    s->Play();
  }
  stopped.Stop();
  effects.PlayOneShot(&longEffect);  // skipped: it would come too late to mean anything
  EXPECT_EQ(sink.playingChannels(), 0);
  EXPECT_EQ(Mentions("does not play"), 0) << "a sound not there yet is no fault";
  fs::create_directories(content / "sounds");
  fs::copy_file(SUNDAE_SOURCE_DIR "/content/sounds/music.wav", content / "sounds" / "music.wav");
  sink.ClipsArrived();
  EXPECT_EQ(sink.playingChannels(), 1) << "the music starts, the stopped source stays quiet";
  effects.PlayOneShot(&missing);
  EXPECT_EQ(Mentions("sounds/no-such-file.wav"), 1) << "once they arrived, a missing clip is a fault again";
  world.Service<AudioOut>().SetSink(nullptr);
  fs::remove_all(content);
}

TEST_F(AudioSinkTest, WithoutAnAudioDeviceTheGameRunsSilentAndSaysSoOnce) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  SdlAudioSink sink(SUNDAE_SOURCE_DIR "/content");
  EXPECT_FALSE(sink.Open());
  EXPECT_FALSE(sink.isOpen());
  EXPECT_EQ(Mentions("no audio device, the game runs silent"), 1);
  // Requests reach a closed sink harmlessly.
  World world;
  world.Service<AudioOut>().SetSink(&sink);
  auto& source = world.CreateObject("Music").AddComponent<AudioSource>();
  source.SetClip(&music);
  source.Play();
  EXPECT_EQ(sink.playingChannels(), 0);
  world.Service<AudioOut>().SetSink(nullptr);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace sundae
