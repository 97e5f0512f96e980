// The sound player: music by the "Music" key, effects by the "Sound" key on one source, and
// the one sound player that survives scene loads.
#include "ScreenFixture.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioOut.h"
#include "platform/audio/AudioSource.h"
#include "platform/prefs/Preferences.h"
#include "platform/ui/PressButton.h"
#include "ui/MusicManager.h"

namespace sundae::test {
namespace {

class MusicManagerTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // A level scene with a sound player among other things, loaded the way the game loads it.
    world.RegisterScene("Level", [this](World& w) {
      w.CreateObject("Ground");
      Instantiate(w, *soundPlayer);
    });
  }
  Preferences& prefs() { return world.Service<Preferences>(); }
  MusicManager& Player() {
    auto all = world.FindObjectsOfType<MusicManager>(true);
    EXPECT_EQ(all.size(), 1u);
    return *all.front().Get();
  }
  AudioSource& Source(const char* child) {
    return *Player().transform().Find(child)->gameObject()->GetComponent<AudioSource>().Get();
  }
  AudioSource& Music() { return Source("Music"); }
  AudioSource& Effects() { return Source("Effects"); }
  const AudioClip* Clip(const char* name) { return store().Find<AudioClip>(name); }
  int PlaysOf(const AudioSource& source) {
    int n = 0;
    for (auto& r : world.Service<AudioOut>().requests())
      if (r.sourceId == source.id() && r.kind == AudioRequest::Kind::Play) ++n;
    return n;
  }
};

TEST_F(MusicManagerTest, OneSoundPlayerSurvivesSceneLoadsAndTheMusicPlaysOn) {
  world.LoadSceneImmediately("Level");
  Frames(2);
  Ref<MusicManager> first = Player().Self<MusicManager>();
  ASSERT_TRUE(Music().isPlaying());
  EXPECT_EQ(PlaysOf(Music()), 1);

  for (int load = 0; load < 3; ++load) {
    world.LoadScene("Level");
    Frames(3);
    EXPECT_TRUE(first);  // the first one created is the one that stays
    EXPECT_EQ(&Player(), first.Get());
    EXPECT_NE(world.FindObjectByName("Ground"), nullptr);
  }
  EXPECT_TRUE(Music().isPlaying());
  EXPECT_EQ(PlaysOf(Music()), 1);  // never restarted: no gap
  EXPECT_GT(Music().time(), 0);
}

TEST_F(MusicManagerTest, MusicPlaysOnlyWhileTheKeyIsExactlyOne) {
  world.LoadSceneImmediately("Level");
  Frames(1);
  EXPECT_TRUE(Music().isPlaying());  // no key: on

  prefs().SetInt("Music", 0);
  Frames(1);
  EXPECT_FALSE(Music().isPlaying());  // off on the next frame

  prefs().SetInt("Music", 1);
  Frames(1);
  EXPECT_TRUE(Music().isPlaying());
  EXPECT_EQ(PlaysOf(Music()), 2);  // started again from the beginning
  EXPECT_LT(Music().time(), 0.05f);

  prefs().SetInt("Music", 2);  // counts as on for a switch, but not for the music
  Frames(1);
  EXPECT_FALSE(Music().isPlaying());
}

TEST_F(MusicManagerTest, MusicSwitchStopsTheMusicOnTheNextFrameAndStartsItAgainFromTheTop) {
  world.LoadSceneImmediately("Level");
  OpenInterface();
  Obj("SettingPanel").SetActive(true);
  Frames(10);
  ASSERT_TRUE(Music().isPlaying());

  ASSERT_TRUE(PressButton(Obj("SettingPanel/Card/MusicSwitch")));
  EXPECT_TRUE(Music().isPlaying());  // the sound player reads the key in its next frame
  Frames(1);
  EXPECT_FALSE(Music().isPlaying());

  Frames(10);
  ASSERT_TRUE(PressButton(Obj("SettingPanel/Card/MusicSwitch")));
  Frames(1);
  EXPECT_TRUE(Music().isPlaying());
  EXPECT_EQ(PlaysOf(Music()), 2);
  EXPECT_LT(Music().time(), 0.05f);
}

TEST_F(MusicManagerTest, EffectsPlayOneAtATimeOnTheEffectsSource) {
  world.LoadSceneImmediately("Level");
  Frames(1);
  MusicManager& player = Player();
  struct Case {
    const char* what;
    std::function<void()> play;
    const char* clip;
    bool loop;
  };
  const Case cases[] = {
      {"win", [&] { player.PlayResultSound(true); }, "WinSound", false},
      {"lose", [&] { player.PlayResultSound(false); }, "LoseSound", false},
      {"finish", [&] { player.PlayFinishSound(); }, "FinishSound", false},
      {"pop", [&] { player.PlayPOPSound(); }, "PopSound", false},
      {"powder", [&] { player.PlayPowderSound(true); }, "PowderSound", true},
  };
  for (const int sound : {1, 3}) {  // any value but 0 lets effects play
    prefs().SetInt("Sound", sound);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      const int before = PlaysOf(Effects());
      c.play();
      EXPECT_EQ(PlaysOf(Effects()), before + 1);
      EXPECT_EQ(Effects().clip(), Clip(c.clip));
      EXPECT_EQ(Effects().loop(), c.loop);
      EXPECT_TRUE(Effects().isPlaying());
    }
  }
  player.PlayPowderSound(false);
  EXPECT_FALSE(Effects().isPlaying());
  EXPECT_TRUE(Music().isPlaying());  // effects never touch the music
}

TEST_F(MusicManagerTest, SoundOffSilencesEveryEffectAndLeavesARunningLoopAlone) {
  world.LoadSceneImmediately("Level");
  Frames(1);
  MusicManager& player = Player();
  player.PlayPowderSound(true);
  prefs().SetInt("Sound", 0);
  const int before = PlaysOf(Effects());
  player.PlayPOPSound();
  player.PlayFinishSound();
  player.PlayResultSound(true);
  player.PlayPowderSound(false);  // does not stop the loop started while sound was on
  EXPECT_EQ(PlaysOf(Effects()), before);
  Frames(120);
  EXPECT_TRUE(Effects().isPlaying());
  EXPECT_EQ(Effects().clip(), Clip("PowderSound"));
}

TEST_F(MusicManagerTest, APopCutsThePowderLoopWhichDoesNotResume) {
  world.LoadSceneImmediately("Level");
  Frames(1);
  MusicManager& player = Player();
  player.PlayPowderSound(true);
  Frames(10);
  player.PlayPOPSound();
  EXPECT_EQ(Effects().clip(), Clip("PopSound"));
  EXPECT_FALSE(Effects().loop());
  Seconds(Clip("PopSound")->length + 0.2f);
  EXPECT_FALSE(Effects().isPlaying());
}

TEST_F(MusicManagerTest, ClipsAreShortSmallFilesInTheContentFolder) {
  for (const char* name : {"MusicLoop", "WinSound", "LoseSound", "FinishSound", "PowderSound", "PopSound"}) {
    SCOPED_TRACE(name);
    const AudioClip* clip = Clip(name);
    ASSERT_NE(clip, nullptr);
    std::string problem;
    const std::string file = clip->FileIn(std::string(SUNDAE_SOURCE_DIR) + "/content", &problem);
    ASSERT_FALSE(file.empty()) << problem;
    ASSERT_TRUE(std::filesystem::exists(file));
    // 16-bit mono at 16 kHz with a 44-byte header: the recorded length matches the file.
    const double seconds = static_cast<double>(std::filesystem::file_size(file) - 44) / (2 * 16000);
    EXPECT_NEAR(seconds, clip->length, 0.01);
    EXPECT_LE(clip->length, 10);
  }
}

}  // namespace
}  // namespace sundae::test
