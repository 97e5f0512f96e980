// The displays the level controller calls during a level: coin and level labels, the order in
// the top strip and in a customer's bubble, the ticks, the flash label and the black circle.
#include "ScreenFixture.h"
#include "data/LevelBands.h"
#include "platform/ui/UiRect.h"
#include "ui/Order.h"
#include "ui/RunProgress.h"

namespace sundae::test {
namespace {

// The fixture opens the interface and reads the order strip through its object tree: each child of
// the strip is a slot with an Image and an Order, and the first child of a slot is its tick. The
// helpers look these up anew on each call, so a test can call them before and after a display
// changes.
class InterfaceDisplayTest : public ScreenTest {
 protected:
  // The base set-up has to run first, since the records and the interface are taken from what it
  // prepares.
  void SetUp() override {
    ScreenTest::SetUp();
    vanilla = Record<IcecreamData>("VanillaScoop");
    banana = Record<IcecreamData>("BananaScoop");
    caramel = Record<SauceData>("CaramelSauce");
    candy = Record<ItemData>("Candy");
    OpenInterface();
  }
  Transform& Strip() { return Obj("TopOrders/Orders").transform(); }
  Image& SlotImage(size_t i) { return *screenImage(Strip(), i); }
  Image& Tick(size_t i) { return *Strip().GetChild(i)->GetChild(0)->gameObject()->GetComponent<Image>().Get(); }
  // This works on any row of slots and not just on the strip, hence static with the row passed in.
  static Image* screenImage(Transform& row, size_t i) {
    return row.GetChild(i)->gameObject()->GetComponent<Image>().Get();
  }
  const std::string& DataName(size_t i) { return Strip().GetChild(i)->gameObject()->GetComponent<Order>()->DataName(); }

  const IData* vanilla = nullptr;
  const IData* banana = nullptr;
  const IData* caramel = nullptr;
  const IData* candy = nullptr;
};

TEST_F(InterfaceDisplayTest, CoinAndLevelLabels) {
  // The number is written plainly, with a minus sign when negative and no separators between
  // thousands.
  const std::pair<int, const char*> coins[] = {{0, "0"}, {35, "35"}, {-15, "-15"}, {1234567, "1234567"}};
  for (auto [value, shown] : coins) {
    controller->ShowCoins(value);
    EXPECT_EQ(TextAt("CoinPanel/CoinText"), shown);
  }
  controller->ShowLevel(12);
  EXPECT_EQ(TextAt("LevelText"), "Level 12");
}

// The level bands' label shows under the level number on its levels only.
TEST_F(InterfaceDisplayTest, ALevelWithABandLabelSaysSoUnderTheLevelNumber) {
  controller->ShowLevel(8);
  EXPECT_FALSE(Shown("LevelText/LevelNote")) << "no bands, no label";
  LevelBandRule hard;
  hard.from = 8;
  hard.every = 4;
  hard.label = "Hard level";
  world.Service<LevelBands>().Set({hard});
  for (const auto& [level, label] : {std::pair{8, "Hard level"}, {9, ""}, {12, "Hard level"}, {7, ""}}) {
    controller->ShowLevel(level);
    EXPECT_EQ(Shown("LevelText/LevelNote"), *label != 0) << level;
    EXPECT_EQ(TextAt("LevelText/LevelNote"), label) << level;
  }
}

// The run's progress bar shows while the run is on (the reload button is shown) and fills by
// the share of the way from where the runner stood at the start to the finish.
TEST_F(InterfaceDisplayTest, TheProgressBarFillsFromTheStartToTheFinishDuringTheRun) {
  GameObject& runner = world.CreateObject("Runner");
  GameObject& finish = world.CreateObject("Finish");
  runner.transform().SetPosition(Vec3(0, 0.5f, 2));
  finish.transform().SetPosition(Vec3(0, 1, 42));
  RunProgress& bar = On<RunProgress>("RunProgress");
  bar.SetTrack(runner.Self(), finish.Self());
  Frames(1);
  EXPECT_FALSE(Shown("RunProgress/Bar")) << "before the run";

  controller->ShowReloadBtn(true);  // the run begins
  Frames(1);
  EXPECT_TRUE(Shown("RunProgress/Bar"));
  EXPECT_FLOAT_EQ(ImageAt("RunProgress/Bar/Fill").fillAmount(), 0);
  runner.transform().SetPosition(Vec3(0.9f, 0.5f, 22));
  Frames(1);
  EXPECT_FLOAT_EQ(bar.progress(), 0.5f);
  EXPECT_FLOAT_EQ(ImageAt("RunProgress/Bar/Fill").fillAmount(), 0.5f);
  runner.transform().SetPosition(Vec3(0, 0.5f, 50));
  Frames(1);
  EXPECT_FLOAT_EQ(bar.progress(), 1) << "past the finish it stays full";

  controller->ShowReloadBtn(false);  // the finish line
  Frames(1);
  EXPECT_FALSE(Shown("RunProgress/Bar"));
}

// For n items the background is 125 * n wide and the strip stands at x = 240 - 60 * n. Three
// items, the length left out here, would give 375 and 60.
TEST_F(InterfaceDisplayTest, StripGeometryFollowsTheOrderLength) {
  struct Case {
    DataList order;
    float width, x;
  };
  const Case cases[] = {
      {{}, 0, 240}, {{vanilla}, 125, 180}, {{vanilla, banana}, 250, 120}, {{vanilla, banana, caramel, candy}, 500, 0}};
  for (const Case& c : cases) {
    controller->ShowOrder(c.order);
    Frames(40);  // the shake has ended and the strip is back in place
    SCOPED_TRACE(c.order.size());
    EXPECT_FLOAT_EQ(On<UiRect>("TopOrders/OrdersBg").width(), c.width);
    EXPECT_FLOAT_EQ(Strip().localPosition().x, c.x);
    EXPECT_TRUE(Shown("TopOrders/Orders"));
    EXPECT_TRUE(Shown("TopOrders/OrdersBg"));
    for (size_t i = 0; i < Strip().childCount(); ++i) {
      const bool filled = i < c.order.size();
      // The loop runs over all slots, not just the filled ones, because an unfilled slot must lose
      // both its sprite and its alpha.
      EXPECT_EQ(SlotImage(i).sprite(), filled ? IconOf(c.order[i]) : nullptr) << i;
      EXPECT_EQ(SlotImage(i).color().a, filled ? 1 : 0) << i;
      if (filled) {
        EXPECT_EQ(DataName(i), c.order[i]->assetName());
      }
    }
  }
}

// With the strip at 240 - 60 * n, this holds for all four lengths only if the slots start at -180
// and lie 120 apart. For n = 2 the strip stands at 120, which puts the icons at -60 and 60.
TEST_F(InterfaceDisplayTest, StripSlotsStayCentredOnScreen) {
  // Whatever the order's length, its icons sit symmetrically about the screen's centre.
  for (int n = 1; n <= 4; ++n) {
    DataList order(static_cast<size_t>(n), vanilla);
    controller->ShowOrder(order);
    Frames(40);
    const float first = Strip().localPosition().x + Strip().GetChild(0)->localPosition().x;
    const float last = Strip().localPosition().x + Strip().GetChild(static_cast<size_t>(n - 1))->localPosition().x;
    EXPECT_FLOAT_EQ(first, -last) << n;
  }
}

TEST_F(InterfaceDisplayTest, TicksMarkOnlyMatchingSlotsAndAreNeverCleared) {
  controller->ShowOrder({vanilla, caramel, candy});
  for (size_t i = 0; i < Strip().childCount(); ++i) EXPECT_EQ(Tick(i).color().a, 0) << i;

  // The list is matched against the strip by item and not by position: caramel comes first in it
  // but ticks slot 1, and an item without a slot is passed over.
  controller->TikOrders({caramel, banana});  // banana is not in the strip
  EXPECT_EQ(Tick(0).color().a, 0);
  EXPECT_EQ(Tick(1).color(), (Color{1, 1, 1, 1}));
  EXPECT_EQ(Tick(2).color().a, 0);

  // A second call adds to the ticks already shown, so the caller can report items as they are
  // served without repeating the earlier ones.
  controller->TikOrders({vanilla});
  EXPECT_EQ(Tick(0).color().a, 1);
  EXPECT_EQ(Tick(1).color().a, 1);  // stays ticked
  EXPECT_EQ(Tick(2).color().a, 0);
  for (size_t i = 3; i < Strip().childCount(); ++i) EXPECT_EQ(Tick(i).color().a, 0) << "unfilled slot " << i;
}

TEST_F(InterfaceDisplayTest, CustomerBubbleShowsTheOrderAndOffersTheOrderStart) {
  // A customer's bubble as a customer carries it: a background and a parent of slots.
  GameObject& bubble = world.CreateObject("Bubble", &ui->transform());
  GameObject& bg = world.CreateObject("BubbleBg", &bubble.transform());
  UiRect& bgRect = bg.AddComponent<UiRect>();
  // The odd height of 77 is there to be overwritten, while the width of 300 must survive the call.
  bgRect.SetSizeDelta(Vec2(300, 77));
  GameObject& slots = world.CreateObject("Slots", &bubble.transform());
  for (int i = 0; i < 4; ++i) {
    Image& img = world.CreateObject("Slot", &slots.transform()).AddComponent<Image>();
    img.SetSprite(store().Find<Sprite>("UiDisc"));  // left over from an earlier order
  }
  // Both objects start hidden, so the checks below show that the call itself makes them visible.
  bg.SetActive(false);
  slots.SetActive(false);

  controller->ShowCustomerOrder({banana, caramel}, slots.Self(), bgRect.Self<UiRect>());
  EXPECT_TRUE(bg.activeSelf());
  EXPECT_TRUE(slots.activeSelf());
  EXPECT_TRUE(Shown("OrderStartBtn"));
  EXPECT_FLOAT_EQ(bgRect.height(), 20);
  EXPECT_FLOAT_EQ(bgRect.width(), 300);
  // Slots 2 and 3 still hold the old sprite at this point, so they prove that unused slots are
  // cleared and made transparent.
  for (size_t i = 0; i < 4; ++i) {
    Image& img = *slots.transform().GetChild(i)->gameObject()->GetComponent<Image>().Get();
    EXPECT_EQ(img.sprite(), i == 0 ? IconOf(banana) : i == 1 ? IconOf(caramel) : nullptr) << i;
    EXPECT_EQ(img.color(), i < 2 ? (Color{1, 1, 1, 1}) : (Color{1, 1, 1, 0})) << i;
  }
  Frames(40);
  EXPECT_EQ(slots.transform().localScale(), Vec3(1, 1, 1));  // the shake ends where it began

  // An empty order is valid: the background shrinks to a height of 0 and the icons of the previous
  // order are removed.
  controller->ShowCustomerOrder({}, slots.Self(), bgRect.Self<UiRect>());
  EXPECT_FLOAT_EQ(bgRect.height(), 0);
  for (size_t i = 0; i < 4; ++i)
    EXPECT_EQ(slots.transform().GetChild(i)->gameObject()->GetComponent<Image>()->sprite(), nullptr);
}

TEST_F(InterfaceDisplayTest, LongerOrderThanSlotsShowsWhatFitsAndSaysSo) {
  // Two items more than there are slots: the surplus is reported in the log and must not be
  // written past the last slot, which still gets its icon.
  DataList tooLong(Strip().childCount() + 2, vanilla);
  controller->ShowOrder(tooLong);
  EXPECT_TRUE(Log::Contains("slots for"));
  EXPECT_EQ(SlotImage(Strip().childCount() - 1).sprite(), IconOf(vanilla));
}

TEST_F(InterfaceDisplayTest, FlashRisesOpaqueThenHidesAndReturnsHome) {
  Text& flash = On<Text>("WrongCorrectText");
  // The height is read before the call, so the rise can be measured against the place where the
  // label rests.
  const float startY = flash.transform().localPosition().y;
  controller->ShowWrongCorrectText(true);
  EXPECT_EQ(flash.text(), "Correct");
  EXPECT_EQ(flash.color(), (Color{0, 1, 0, 1}));
  Frames(2);
  // `displayColor` is what reaches the screen, and it stays within 1 even when the colour being
  // animated is far above that.
  EXPECT_EQ(flash.displayColor().a, 1);  // driven towards 255, so opaque at once
  EXPECT_GT(flash.transform().localPosition().y, startY);
  Seconds(0.3f);
  EXPECT_EQ(flash.color().a, 0);
  EXPECT_EQ(flash.transform().localPosition(), Vec3(0, -280, 0));

  // The second run shows that the first left nothing behind: text, colour and position start
  // afresh, and the label ends at the same home position.
  controller->ShowWrongCorrectText(false);
  EXPECT_EQ(flash.text(), "Wrong");
  EXPECT_EQ(flash.color(), (Color{1, 0, 0, 1}));
  Seconds(0.3f);
  EXPECT_EQ(flash.color().a, 0);
  EXPECT_EQ(flash.transform().localPosition(), Vec3(0, -280, 0));
}

TEST_F(InterfaceDisplayTest, BlackCircleGrowsToCoverAndShrinksAway) {
  GameObject& black = Obj("BlackImg");
  EXPECT_EQ(black.transform().localScale(), Vec3(0, 0, 0));
  controller->ShowBlackImg(true);
  // Halfway through, only the bounds are checked, as the exact size depends on the easing. The
  // full growth must be over after 0.25 + 0.3 = 0.55 seconds.
  Seconds(0.25f);
  const float half = black.transform().localScale().x;
  EXPECT_GT(half, 0);
  EXPECT_LT(half, 30);
  Seconds(0.3f);
  EXPECT_EQ(black.transform().localScale(), Vec3(30, 30, 30));
  // At full size it covers the whole reference screen (its diagonal is about 2203 units).
  EXPECT_GT(On<UiRect>("BlackImg").width() * 30, 2203);
  controller->ShowBlackImg(false);
  Seconds(0.55f);
  EXPECT_EQ(black.transform().localScale(), Vec3(0, 0, 0));
}

}  // namespace
}  // namespace sundae::test
