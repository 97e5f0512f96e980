// Audio model: what sources ask of the sound output, how long they play, and clip paths.
#include <cmath>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "platform/Log.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioOut.h"
#include "platform/audio/AudioSink.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/AssetStore.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/Template.h"

namespace sundae::test {
namespace {

using Kind = AudioRequest::Kind;

// Keeps a copy of each request it is handed, in order of arrival, so a test can compare what the
// sink heard with the output's own record.
class RecordingSink : public AudioSink {
 public:
  std::vector<AudioRequest> got;
  void OnAudioRequest(const AudioRequest& r) override { got.push_back(r); }
};

// Gives the tests a 0.5 s clip and a 2 s clip. The times in the tests are chosen around these two
// lengths, so changing a length here shifts what they check.
class AudioTest : public WorldTest {
 protected:
  // The log is cleared first because some tests search it or count its lines, and a line left by
  // an earlier test would be counted too.
  void SetUp() override {
    Log::Clear();
    store = &world.Service<AssetStore>();
    pop = &Clip("pop", 0.5f);
    music = &Clip("music", 2.0f);
  }
  AudioClip& Clip(const std::string& name, float length) {
    auto& c = store->Create<AudioClip>(name);
    c.path = "Sounds/" + name + ".wav";
    c.length = length;
    return c;
  }
  // Puts the source on a new object of its own, whose name then shows up in requests and log
  // lines. The clip may be null, and nothing plays until the test says so.
  AudioSource& Source(const std::string& name, const AudioClip* clip, bool loop = false) {
    auto& s = world.CreateObject(name).AddComponent<AudioSource>();
    s.SetClip(clip);
    s.SetLoop(loop);
    return s;
  }
  // Refers to the live record, which goes on changing as sources make requests. A test that needs
  // an earlier size has to save the number first.
  const std::deque<AudioRequest>& Requests() { return world.Service<AudioOut>().requests(); }

  AssetStore* store = nullptr;
  const AudioClip* pop = nullptr;
  const AudioClip* music = nullptr;
};

TEST_F(AudioTest, PlayOneShotAndStopReachTheOutputAndTheSinkInOrder) {
  RecordingSink sink;
  world.Service<AudioOut>().SetSink(&sink);
  AudioSource& s = Source("effects", music, true);
  s.SetVolume(0.5f);
  s.Play();
  // Puts two frames between the requests, so that the frame numbers stamped on them can be told
  // apart below.
  Frames(2);
  s.PlayOneShot(pop, 0.5f);
  s.Stop();
  // The sink is detached before the checks: a failed ASSERT leaves the test at once, and the
  // world, a member of the fixture, outlives this local sink.
  world.Service<AudioOut>().SetSink(nullptr);

  const auto& r = Requests();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].kind, Kind::Play);
  EXPECT_EQ(r[0].clip, music);
  EXPECT_TRUE(r[0].loop);
  EXPECT_FLOAT_EQ(r[0].volume, 0.5f);
  EXPECT_EQ(r[1].kind, Kind::PlayOneShot);
  EXPECT_EQ(r[1].clip, pop);
  EXPECT_FLOAT_EQ(r[1].volume, 0.25f);  // source volume times the one-shot's scale
  EXPECT_EQ(r[2].kind, Kind::Stop);
  EXPECT_EQ(r[1].frame, r[0].frame + 2);
  for (const AudioRequest& q : r) {
    EXPECT_EQ(q.objectName, "effects");
    EXPECT_EQ(q.sourceId, s.id());
  }
  ASSERT_EQ(sink.got.size(), 3u);
  EXPECT_EQ(sink.got[2].kind, Kind::Stop);
  EXPECT_FALSE(s.isPlaying());
}

// A window taking over a world that already plays hears its looped clips (the music) from
// their start, and nothing else: a one-shot or a clip half played is not started again.
TEST_F(AudioTest, ASinkThatJoinsLateIsAskedToPlayTheLoopsThatPlay) {
  AudioSource& musicSource = Source("music", music, true);
  AudioSource& effect = Source("effect", music, false);
  AudioSource& stopped = Source("stopped", music, true);
  musicSource.SetVolume(0.7f);
  musicSource.Play();
  effect.Play();
  effect.PlayOneShot(pop);
  stopped.Play();
  stopped.Stop();
  Frames(3);
  // Saved before the sink joins, to show that the replay goes to the sink alone and adds nothing
  // to the record.
  const size_t made = Requests().size();
  RecordingSink sink;
  world.Service<AudioOut>().SetSink(&sink);
  ASSERT_EQ(sink.got.size(), 1u);
  EXPECT_EQ(sink.got[0].kind, Kind::Play);
  EXPECT_EQ(sink.got[0].sourceId, musicSource.id());
  EXPECT_EQ(sink.got[0].clip, music);
  EXPECT_TRUE(sink.got[0].loop);
  EXPECT_FLOAT_EQ(sink.got[0].volume, 0.7f);
  EXPECT_EQ(Requests().size(), made) << "the game asked for nothing new";
  world.Service<AudioOut>().SetSink(nullptr);
}

// The times lie 0.05 s either side of the clip's 0.5 s end, so the exact frame on which it ends
// does not matter. The 5 s case covers ten rounds of the loop. Muting takes away the sound but not
// the clock.
TEST_F(AudioTest, PlayingEndsAfterTheClipUnlessLooping) {
  struct Case {
    const char* what;
    bool loop, oneShot, mute;
    float seconds;
    bool playing;
  };
  const Case cases[] = {
      {"clip, before its end", false, false, false, 0.45f, true},
      {"clip, after its end", false, false, false, 0.55f, false},
      {"looping clip", true, false, false, 5.0f, true},
      {"muted clip still runs", false, false, true, 0.45f, true},
      {"one-shot, before its end", false, true, false, 0.45f, true},
      {"one-shot, after its end", false, true, false, 0.55f, false},
  };
  for (const Case& c : cases) {
    // A new world for each case keeps sources of earlier cases out. The clip still comes from the
    // fixture's store, which outlives this world.
    World w;
    auto& s = w.CreateObject("sfx").AddComponent<AudioSource>();
    s.SetClip(pop);
    s.SetLoop(c.loop);
    s.SetMute(c.mute);
    if (c.oneShot)
      s.PlayOneShot(pop);
    else
      s.Play();
    // Rounded, not cut off: a quotient that falls just below a whole number in float would
    // otherwise lose a frame.
    const int frames = static_cast<int>(std::lround(c.seconds / kStep));
    for (int i = 0; i < frames; ++i) w.Step(kStep);
    EXPECT_EQ(s.isPlaying(), c.playing) << c.what;
  }
}

TEST_F(AudioTest, PlayAgainStartsTheClipFromItsBeginning) {
  AudioSource& s = Source("sfx", pop);
  s.Play();
  Seconds(0.3f);
  s.Play();  // a new effect cuts off the one playing
  EXPECT_FLOAT_EQ(s.time(), 0.0f);
  Seconds(0.4f);
  EXPECT_TRUE(s.isPlaying());  // 0.7 s after the first start, 0.4 s into the second
  // Now 0.6 s into the second play, past the clip's 0.5 s.
  Seconds(0.2f);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, ClipChangedWhilePlayingTakesEffectAtTheNextPlay) {
  AudioSource& s = Source("sfx", music);
  s.Play();
  s.SetClip(pop);
  // Longer than pop (0.5 s) but shorter than music (2 s), so the source can only still be playing
  // if it kept the old clip.
  Seconds(1.0f);
  EXPECT_TRUE(s.isPlaying());  // the 2 s music plays on
  s.Play();
  EXPECT_EQ(Requests().back().clip, pop);
}

TEST_F(AudioTest, DisabledOrDestroyedSourceFallsSilent) {
  AudioSource& s = Source("sfx", music, true);
  s.Play();
  // Takes effect at once: the source is silent and its Stop is recorded without a frame in
  // between.
  s.gameObject()->SetActive(false);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(Requests().back().kind, Kind::Stop);
  s.Play();  // refused while inactive, and said so once
  s.Play();
  EXPECT_FALSE(s.isPlaying());
  // One Play and one Stop; the two refused calls leave no request behind.
  EXPECT_EQ(Requests().size(), 2u);
  EXPECT_TRUE(Log::Contains("\"sfx\": cannot play"));

  AudioSource& t = Source("other", music, true);
  // Copied now, because the source is gone once the frame after Destroy has run and must not be
  // read then.
  const auto id = t.id();
  t.Play();
  world.Destroy(t.gameObject());
  Frames(1);
  EXPECT_EQ(Requests().back().kind, Kind::Stop);
  EXPECT_EQ(Requests().back().sourceId, id);
  EXPECT_EQ(world.Service<AudioOut>().playingCount(), 0u);
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenEnabledAndNoClipIsReportedOnce) {
  ContentReport report;
  const Template* t = ContentLoader::AddTemplate(*store, "Sound/Ambience", R"({"name": "ambience", "active": false,
      "components": [{"type": "AudioSource",
                      "settings": {"clip": "music", "loop": true, "volume": 3, "playOnAwake": true}}]})",
                                                 report);
  ASSERT_TRUE(t && report.ok()) << report.faults().front().ToString();
  // The template is inactive, so its copy starts inactive too and playOnAwake has to wait for
  // SetActive below.
  GameObject& obj = Instantiate(world, *t);
  AudioSource& s = *obj.GetComponent<AudioSource>();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.clip(), music);
  EXPECT_FLOAT_EQ(s.volume(), 1.0f);  // clamped
  obj.SetActive(true);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(Requests().back().kind, Kind::Play);

  AudioSource& silent = Source("silent", nullptr);
  silent.Play();
  silent.Play();
  EXPECT_FALSE(silent.isPlaying());
  int lines = 0;
  // Each matching line adds 1, so a second report of the same missing clip would make the count 2.
  for (const std::string& l : Log::Lines()) lines += l.find("\"silent\": has no clip") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST_F(AudioTest, MusicOnASurvivingObjectPlaysOnThroughSceneLoads) {
  world.RegisterScene("Level", [](World& w) { w.CreateObject("track"); });
  world.LoadSceneImmediately("Level");
  AudioSource& m = Source("music", music, true);
  // Has to come before the load, which otherwise takes the music's object away with the old scene,
  // as happens to the effects source.
  world.DontDestroyOnLoad(m.gameObject());
  AudioSource& fx = Source("effects", pop);
  m.Play();
  fx.Play();
  world.LoadScene("Level");
  Frames(1);
  EXPECT_TRUE(m.isPlaying());
  // Stops are counted by source id, since isPlaying alone would miss music that was stopped and
  // started again, and the effects source records a Stop of its own.
  int musicStops = 0;
  for (const AudioRequest& r : Requests()) musicStops += r.kind == Kind::Stop && r.sourceId == m.id();
  EXPECT_EQ(musicStops, 0);
  EXPECT_EQ(Requests().back().kind, Kind::Stop);  // the scene's own effects source went with it
}

// Five plays and a stop make 6 requests. With a limit of 3, the oldest three drop out and Play,
// Play, Stop remain. Playing again over a running clip records just a Play, with no Stop for the
// one cut off.
TEST_F(AudioTest, RecordIsBoundedButCountsEveryRequest) {
  AudioOut& out = world.Service<AudioOut>();
  out.SetHistoryLimit(3);
  AudioSource& s = Source("sfx", pop);
  for (int i = 0; i < 5; ++i) s.Play();
  s.Stop();
  EXPECT_EQ(out.requests().size(), 3u);
  EXPECT_EQ(out.totalRequests(), 6u);
  EXPECT_EQ(out.requests().back().kind, Kind::Stop);
}

// FileIn gives either a file or a problem, never both and never neither. A path is refused for its
// form: "./a.wav" would stay inside the folder and is still turned down, as are an empty part, a
// drive letter and a backslash.
TEST(AudioClipPath, StaysInsideTheContentFolder) {
  struct Case {
    const char* path;
    bool accepted;
  };
  const Case cases[] = {
      {"Sounds/pop.wav", true}, {"pop.ogg", true},    {"", false},         {"/etc/passwd", false},
      {"../secret.wav", false}, {"a/../../b", false}, {"a//b.wav", false}, {"./a.wav", false},
      {"C:/a.wav", false},      {"a\\b.wav", false},
  };
  for (const Case& c : cases) {
    AudioClip clip;
    clip.path = c.path;
    std::string problem;
    const std::string file = clip.FileIn("/game/content", &problem);
    EXPECT_EQ(!file.empty(), c.accepted) << c.path;
    EXPECT_EQ(problem.empty(), c.accepted) << c.path << ": " << problem;
    if (c.accepted) {
      // An accepted path is joined to the folder unchanged.
      EXPECT_EQ(file, std::string("/game/content/") + c.path);
    }
  }
}

}  // namespace
}  // namespace sundae::test
