// The feedback when a piece joins the stack, in the level's real interface: an ordered piece
// gets a tick and the chime, one the order did not ask for a cross and the buzz, a bad one an
// exclamation mark and the buzz; the mark rises and is gone a second later; the sound switch
// silences it; and nothing of the game changes because of it.
#include <functional>

#include "CollectionFixture.h"
#include "level/Gate.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioOut.h"
#include "platform/prefs/Preferences.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiRect.h"

namespace sundae::test {
namespace {

class PieceFeedbackTest : public StackFlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();  // NOLINT(bugprone-parent-virtual-call): the sounds must load before the stack's content
    AddAssets(ContentFile("assets/sounds.json"), "assets/sounds.json");
    BuildStackContent();
  }
  // The marks on screen now.
  std::vector<GameObject*> Marks() {
    std::vector<GameObject*> out;
    for (Transform* t : UiObj("Feedback").transform().children())
      if (t->gameObject()->name() == "Mark" && t->gameObject()->activeInHierarchy()) out.push_back(t->gameObject());
    return out;
  }
  // The clips the feedback's own source was asked to play since the last call.
  std::vector<std::string> Sounds() {
    std::vector<std::string> out;
    AudioOut& audio = world.Service<AudioOut>();
    for (const AudioRequest& r : audio.requests())
      if (r.objectName == "Feedback" && r.kind == AudioRequest::Kind::PlayOneShot && r.clip)
        out.push_back(r.clip->assetName());
    audio.ClearRequests();
    return out;
  }
};

TEST_F(PieceFeedbackTest, EachPieceGetsTheMarkAndSoundOfWhetherTheOrderAskedForIt) {
  StartLevel({"Vanilla", "Caramel"});
  Seconds(1.5f);  // the camera has come down behind the runner
  struct Case {
    const char* record;
    const char* mark;
    const char* sound;
  };
  const Case cases[] = {
      {"Vanilla", "UiTick", "OrderedSound"}, {"Choco", "UiCross", "WrongSound"}, {"Poop", "UiBad", "WrongSound"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    Sounds();
    Icecream& piece = TrackPiece(c.record);
    Frames(1);
    Touch(*piece.gameObject());
    Frames(1);
    std::vector<GameObject*> marks = Marks();
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0]->GetComponent<Image>()->sprite(), store().Find<Sprite>(c.mark));
    EXPECT_EQ(Sounds(), std::vector<std::string>{c.sound});
    const float y0 = marks[0]->GetComponent<UiRect>()->anchoredPosition().y;
    Seconds(0.4f);
    EXPECT_GT(marks[0]->GetComponent<UiRect>()->anchoredPosition().y, y0 + 50) << "the mark floats up";
    Seconds(0.8f);
    EXPECT_TRUE(Marks().empty()) << "and is gone a second later";
  }
  // Only shown: the stack holds what was collected, whatever the marks said.
  EXPECT_EQ(StackParent().childCount(), 3u);

  world.Service<Preferences>().SetInt("Sound", 0);
  Collect({"Vanilla"});
  EXPECT_TRUE(Sounds().empty()) << "the sound switch is off";
}

TEST_F(PieceFeedbackTest, ASauceGateIsJudgedToo) {
  StartLevel({"Vanilla", "Caramel", "Candy"});
  Collect({"Vanilla"});
  Seconds(1.2f);
  Sounds();
  auto verdictOf = [&](const std::function<void()>& pass) {
    pass();
    Frames(1);
    std::vector<GameObject*> marks = Marks();
    const Sprite* sprite = marks.empty() ? nullptr : marks.back()->GetComponent<Image>()->sprite();
    Seconds(1.2f);
    return sprite ? sprite->assetName() : std::string("(none)");
  };
  auto gate = [&](const char* sauce, float z) {
    return [this, sauce, z] {
      GameObject& obj = world.CreateObject("Gate");
      obj.transform().SetPosition(Runner().transform().position() + Vec3(0, 0, z));
      obj.AddComponent<BoxCollider>().SetTrigger(true);
      Gate& g = obj.AddComponent<Gate>();
      g.SetData(Rec<SauceData>(sauce));
      Touch(*g.gameObject());
    };
  };
  EXPECT_EQ(verdictOf(gate("Caramel", 2)), "UiTick");
  EXPECT_EQ(verdictOf(gate("Berry", 4)), "UiCross");
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"OrderedSound", "WrongSound"}));
}

}  // namespace
}  // namespace sundae::test
