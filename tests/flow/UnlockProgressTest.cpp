// The unlock progress over several won levels while the shop unlocks items on the side and the
// unlock draw yields nothing: no record is ever unlocked twice, the unlocked lists and their
// names agree, and the progress towards an item never drops unless that item was unlocked.
#include <gtest/gtest.h>

#include <algorithm>

#include "CollectionFixture.h"

namespace sundae::test {
namespace {

using Strings = std::vector<std::string>;

// The record's kind numbers of the unlock draw.
constexpr int kScoopKind = 0;
constexpr int kSauceKind = 1;
constexpr int kPowderKind = 2;

// One won level. Before its coins are taken: the shop unlocks `shopUnlocks` (if any), the
// chart has a row for the level that follows naming `chartRecord` (none: no row), and the
// draw picks the kind `kind`.
struct Win {
  const char* shopUnlocks = nullptr;
  const char* chartRecord = nullptr;
  int kind = kScoopKind;
};

// A case: the unlock under way before the first win, the wins, and the unlock under way
// after the last one (none: nullptr).
struct UnlockCase {
  const char* label;
  const char* target;
  int percent;
  bool targetAlreadyOwned = false;  // as a game that let the shop unlock it without ending the unlock saved it
  std::vector<Win> wins;
  const char* finallyTargeted;
  bool umbrellaOwned;
};
void PrintTo(const UnlockCase& c, std::ostream* os) { *os << c.label; }

class UnlockProgressTest : public StackFlowTest, public ::testing::WithParamInterface<UnlockCase> {
 protected:
  // Plays a level with a one-scoop order and wins it, up to the win panel.
  void PlayToTheWinPanel() {
    StartLevel({"Vanilla"});
    Collect({"Vanilla"});
    FinishAndJudge();
    Seconds(3.3f);
    ASSERT_TRUE(Shown("WinPanel"));
  }

  // A seed whose first whole-number draw from 0 to 3 is `kind`.
  static uint64_t SeedForKind(int kind) {
    for (uint64_t s = 1;; ++s) {
      Random probe(s);
      if (probe.Range(0, 4) == kind) return s;
    }
  }

  // The shop's unlock, as its shuffle's end makes it.
  void ShopUnlocks(const char* record) {
    Progress().Unlock(*Rec(record));
    Progress().SaveToFile(false);
  }

  template <class T>
  static Strings SortedNames(const std::vector<const T*>& list) {
    Strings out;
    for (const T* r : list) out.push_back(r ? r->assetName() : "(none)");
    std::sort(out.begin(), out.end());
    return out;
  }
  static Strings Sorted(Strings names) {
    std::sort(names.begin(), names.end());
    return names;
  }
  // After a save: every unlocked list holds each record once, and its names are those of the
  // name list (every name of this catalog is known).
  void ExpectListsAgree() {
    const PlayerData& p = Progress();
    const std::pair<Strings, Strings> kinds[] = {
        {SortedNames(p.IcecreamsData()), Sorted(p.UnlockedIcecreamsName())},
        {SortedNames(p.SaucesData()), Sorted(p.UnlockedSaucesName())},
        {SortedNames(p.PowdersData()), Sorted(p.UnlockedPowdersName())},
        {SortedNames(p.ItemsData()), Sorted(p.UnlockedItemsName())},
    };
    for (const auto& [records, names] : kinds) {
      EXPECT_EQ(std::adjacent_find(records.begin(), records.end()), records.end()) << "twice in a list";
      EXPECT_EQ(records, names);
    }
  }
};

TEST_P(UnlockProgressTest, NoUnlockIsDoubledOrLost) {
  const UnlockCase& c = GetParam();
  PlayToTheWinPanel();
  // The record has unlocked everything but Golden and Umbrella.
  Progress().SetToUnlockData(Rec(c.target));
  Progress().SetUnlockPercent(c.percent);
  if (c.targetAlreadyOwned) Progress().AddItemData(Rec<ItemData>(c.target));

  for (size_t i = 0; i < c.wins.size(); ++i) {
    SCOPED_TRACE("win " + std::to_string(i + 1));
    const Win& w = c.wins[i];
    if (i > 0) PlayToTheWinPanel();
    const IData* targetBefore = Progress().ToUnlockData();
    const int percentBefore = Progress().UnlockPercent();
    if (w.shopUnlocks) ShopUnlocks(w.shopUnlocks);
    std::vector<UnlockChart> chart;
    if (w.chartRecord) chart.push_back(UnlockChart{Rec(w.chartRecord), Progress().Level(), 3, 1});
    Manager().SetUnlockChart(chart);

    world.random().Seed(SeedForKind(w.kind));
    ASSERT_TRUE(Press("WinPanel/Card/WinBtn"));
    ExpectListsAgree();
    if (targetBefore && !Progress().Owns(*targetBefore)) {
      EXPECT_EQ(Progress().ToUnlockData(), targetBefore) << "an unlock under way keeps its target";
      EXPECT_GT(Progress().UnlockPercent(), percentBefore) << "and its progress grows";
    }
    if (Progress().UnlockPercent() < percentBefore) {
      EXPECT_TRUE(targetBefore && Progress().Owns(*targetBefore)) << "progress dropped but its item is not unlocked";
    }
    if (Shown("NewItemPanel")) {
      ASSERT_TRUE(Press("NewItemPanel/Card/ClaimBtn"));
    }
    Frames(1);
  }
  const IData* last = Progress().ToUnlockData();
  EXPECT_EQ(last ? last->assetName() : std::string("(none)"),
            c.finallyTargeted ? c.finallyTargeted : std::string("(none)"));
  EXPECT_EQ(Progress().Owns(*Rec("Umbrella")), c.umbrellaOwned);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnlockProgressTest,
    ::testing::Values(
        // The shop unlocks the pending target: the level's unlock of it is over, and the next
        // win starts on a new target (the scoop draw offers Golden) instead of unlocking the
        // umbrella a second time.
        UnlockCase{.label = "ShopUnlocksThePendingTarget",
                   .target = "Umbrella",
                   .percent = 30,
                   .wins = {Win{.shopUnlocks = "Umbrella", .kind = kScoopKind}, Win{.kind = kSauceKind}},
                   .finallyTargeted = "Golden",
                   .umbrellaOwned = true},
        UnlockCase{.label = "ThePendingTargetIsAlreadyOwned",
                   .target = "Umbrella",
                   .percent = 90,
                   .targetAlreadyOwned = true,
                   .wins = {Win{.kind = kScoopKind}},
                   .finallyTargeted = "Golden",
                   .umbrellaOwned = true},
        // The shop unlocks the next chart row's record: the row yields none, and the
        // umbrella's progress goes on.
        UnlockCase{.label = "ShopUnlocksTheNextRowsItem",
                   .target = "Umbrella",
                   .percent = 30,
                   .wins = {Win{.shopUnlocks = "Golden", .chartRecord = "Golden"}},
                   .finallyTargeted = "Umbrella",
                   .umbrellaOwned = false},
        // The draw picks kinds with nothing left (every sauce and powder is owned): the
        // umbrella's progress goes on until it is unlocked, once.
        UnlockCase{.label = "TheKindDrawMeetsAUsedUpKind",
                   .target = "Umbrella",
                   .percent = 50,
                   .wins = {Win{.kind = kSauceKind}, Win{.kind = kPowderKind}, Win{.kind = kSauceKind}},
                   .finallyTargeted = nullptr,
                   .umbrellaOwned = true}),
    [](const ::testing::TestParamInfo<UnlockCase>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace sundae::test
