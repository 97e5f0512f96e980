// Item previews on the shipped shop scene: the tapped item on its place, three fresh regular
// scoops on the runner, and the run through the item with the level's stack rules.
#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "level/Icecream.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"

namespace sundae::test {
namespace {

// These tests tap entries of the shop scene and check what each preview builds and how its run
// ends. A tap puts a copy of the item on the holder for its kind, gives the runner a fresh stack
// and sets it moving. The helpers read that state back: one lists the pieces on the runner, the
// other steps frames until the run is over. Booting has to come before opening the shop, because
// the boot scene makes the managers and sets which items are owned.
class ShopPreviewTest : public ShopTest {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    Boot(0);
    Open(kShopScene);
  }
  // The pieces the runner carries, destroyed ones left out.
  std::vector<Icecream*> Stack() {
    // Children are taken in order, so the last one is the top piece. A destroyed object can still
    // hang under its parent until a frame has run, which is why counts taken right after a tap go
    // through this filter.
    std::vector<Icecream*> out;
    for (Transform* c : Runner().Icecreams()->transform().children())
      if (!c->gameObject()->destroyed()) out.push_back(c->gameObject()->GetComponent<Icecream>().Get());
    return out;
  }
  // Runs until the runner has stopped for good at the finish line; returns how long it stood
  // still on the way.
  float RunToTheFinish() {
    float stood = 0;
    // The loop is capped at 600 frames so that a runner that never stops cannot hang the test.
    // Reaching the cap still returns normally, so callers must check for themselves that the
    // runner stands still.
    for (int i = 0; i < 10 * 60; ++i) {
      Frames(1);
      const bool stopped = !Runner().canMoveForward();
      // A stop with "ActiveMovement" still scheduled is a pause at a station, and its frames are
      // added up. A stop with nothing scheduled is the end of the run.
      if (stopped && !Runner().IsInvoking("ActiveMovement")) break;
      if (stopped) stood += kStep;
    }
    return stood;
  }
};

TEST_F(ShopPreviewTest, ALockedEntryPreviewsJustLikeAnOwnedOne) {
  // Booting unlocks only the vanilla, strawberry and chocolate scoops, so BananaScoop is the
  // locked entry and VanillaScoop the owned one.
  for (const char* name : {"BananaScoop", "VanillaScoop"}) {
    SCOPED_TRACE(name);
    const auto& entry = Casual(name);
    ASSERT_TRUE(PressEntry(entry));

    GameObject& place = *Shop().icecreamShowHolder();
    std::vector<GameObject*> copies;
    for (Transform* c : place.transform().children())
      if (!c->gameObject()->destroyed()) copies.push_back(c->gameObject());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0]->GetComponent<Icecream>()->IcecreamData(), entry.data);
    EXPECT_EQ(copies[0]->transform().localPosition(), Vec3(0, 0, 0));
    EXPECT_EQ(Runner().transform().localPosition(), Vec3(0.5f, 0.5f, 0));
    EXPECT_TRUE(Runner().canMoveForward());

    const auto stack = Stack();
    ASSERT_EQ(stack.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(stack[k]->IcecreamData()->assetName(), "VanillaScoop");
      // Pieces stand half a unit apart from height 2, so the three are expected at 2.0, 2.5 and
      // 3.0.
      EXPECT_FLOAT_EQ(stack[k]->transform().localPosition().y, 2.0f + 0.5f * static_cast<float>(k));
      EXPECT_TRUE(stack[k]->IsInFunnel);
      EXPECT_TRUE(stack[k]->gameObject()->GetComponent<MeshCollider>()->enabled());
      EXPECT_FALSE(stack[k]->gameObject()->GetComponent<BoxCollider>()->enabled());
      if (auto anim = stack[k]->gameObject()->GetComponent<Animator>()) {
        EXPECT_FALSE(anim->enabled());
      }
    }
    Frames(1);
  }
}

TEST_F(ShopPreviewTest, ASecondTapThrowsAwayTheFirstPreviewAndStartsOver) {
  ASSERT_TRUE(PressEntry(Casual("StrawberrySauce")));
  Seconds(1.0f);
  ASSERT_EQ(Shop().sauceShowHolder()->transform().childCount(), 1u);
  // References are kept instead of plain pointers because they turn false once their object is
  // destroyed, so the old pieces can be tested after the second tap.
  std::vector<Ref<GameObject>> oldPieces;
  for (Icecream* piece : Stack()) oldPieces.push_back(piece->gameObject()->Self());
  ASSERT_EQ(oldPieces.size(), 3u);

  ASSERT_TRUE(PressEntry(Casual("RainbowSprinkles")));
  for (auto& piece : oldPieces) EXPECT_FALSE(piece) << "the old stack is destroyed";
  EXPECT_EQ(Stack().size(), 3u);
  EXPECT_EQ(Runner().transform().localPosition(), Vec3(1.1f, 0.5f, 0));
  GameObject& powder = *Shop().powderShowHolder()->transform().GetChild(0)->gameObject();
  EXPECT_EQ(powder.GetComponent<BoxCollider>()->center(), Vec3(0, 0, -0.5f));
  // The counts below include destroyed children, so a frame has to pass first for them to leave
  // their parents.
  Frames(1);
  EXPECT_EQ(Shop().sauceShowHolder()->transform().childCount(), 0u) << "the old preview piece is gone";
  EXPECT_EQ(Runner().Icecreams()->transform().childCount(), 3u);
}

TEST_F(ShopPreviewTest, EachKindRunsThroughItsPreviewWithTheLevelsStackRules) {
  struct Case {
    const char* name;
    // Each run starts with three pieces. A scoop or a fruit adds itself and makes four, while
    // sauce, powder and item change the stack without adding to it.
    size_t pieces;
    float pause;  // how long the runner waits at the station
  };
  const Case cases[] = {
      {"BananaScoop", 4, 0},      {"Strawberry", 4, 0}, {"StrawberrySauce", 3, 0},
      {"RainbowSprinkles", 3, 1}, {"Candy", 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(PressEntry(Casual(c.name)));
    const IData* item = Casual(c.name).data;
    const float stood = RunToTheFinish();
    EXPECT_NEAR(stood, c.pause, 0.1f);
    EXPECT_FALSE(Runner().canMoveForward());
    EXPECT_GT(Runner().transform().position().z, 7.0f) << "stopped at the finish line";

    const auto stack = Stack();
    ASSERT_EQ(stack.size(), c.pieces);
    Icecream& top = *stack.back();
    const std::string kind = c.name;
    if (kind == "BananaScoop") {
      EXPECT_EQ(top.IcecreamData(), item);
      EXPECT_EQ(top.gameObject()->name(), "BananaScoop");
    } else if (kind == "Strawberry") {
      EXPECT_EQ(top.IcecreamData(), item);
      EXPECT_EQ(top.gameObject()->name(), "StrawberrySlice") << "a fruit is stacked as its slice";
    } else if (kind == "StrawberrySauce") {
      for (Icecream* piece : stack) EXPECT_EQ(piece->SauceData(), item) << "a gate pours over the whole stack";
    } else if (kind == "RainbowSprinkles") {
      int powdered = 0;
      // Each match adds one. Unlike the sauce, the powder need not reach every piece, so a single
      // hit is enough.
      for (Icecream* piece : stack) powdered += piece->PowderData() == item;
      EXPECT_GT(powdered, 0);
    } else if (kind == "Candy") {
      EXPECT_EQ(top.ItemData(), item);
    }
  }
}

}  // namespace
}  // namespace sundae::test
