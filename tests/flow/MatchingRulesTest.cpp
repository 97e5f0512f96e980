// The order rules on plain records: which piece satisfies which entry, the complete entries,
// the other items and the serveable test.
#include <gtest/gtest.h>

#include "data/IcecreamData.h"
#include "data/ItemData.h"
#include "data/PowderData.h"
#include "data/SauceData.h"
#include "flow/OrderMatching.h"

namespace sundae {
namespace {

using Scoop = IcecreamData::ICECREAMTYPE;
using Fruit = IcecreamData::FRUITTYPE;
using Colour = IcecreamData::COLOR;

// Builds scoop, fruit, sauce, powder and item records by hand and puts them to the static rules of
// OrderMatching, with no scene or controller. An order is a list of record pointers, and a stack
// is a list of carried pieces that point to a scoop and its optional toppings. Records that look
// alike but have different addresses are used throughout, so the tests can tell matching by
// properties from matching by identity, and can see whose pointer a result holds.
IcecreamData ScoopRecord(Scoop type, Colour colour) {
  IcecreamData r;
  r.SetIcecreamType(type);
  r.SetFruitType(Fruit::None);
  r.SetColor(colour);
  return r;
}
// A fruit needs its category set explicitly, while ScoopRecord relies on the default one. The
// scoop type is cleared so that only the fruit type describes the record.
IcecreamData FruitRecord(Fruit type, Colour colour, IcecreamData::TYPESLICED sliced) {
  IcecreamData r;
  r.SetCategory(IcecreamData::CATEGORY::Fruit);
  r.SetIcecreamType(Scoop::None);
  r.SetFruitType(type);
  r.SetTypeSliced(sliced);
  r.SetColor(colour);
  return r;
}

// Orders, stacks and results hold the addresses of these members, which therefore have to stay in
// place for the length of a test.
class MatchingRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The two brown sauces are separate records of one colour: one goes into orders, the other
    // onto pieces.
    caramel.SetColor(SauceData::COLOR::Brown);
    caramelToo.SetColor(SauceData::COLOR::Brown);
    berry.SetColor(SauceData::COLOR::Red);
    rainbow.SetType(PowderData::TYPE::RainbowPowder);
    pinkDust.SetType(PowderData::TYPE::PinkPowder);
    candy.SetType(ItemData::TYPE::Candy);
    umbrella.SetType(ItemData::TYPE::Umbrella);
    poop.SetIsBadItem(true);
  }
  static CarriedPiece On(const IcecreamData& scoop, const SauceData* sauce = nullptr,
                         const PowderData* powder = nullptr, const ItemData* item = nullptr) {
    // The piece only borrows its records. A null topping means the piece carries none of that
    // kind, while the scoop is a reference and so is always present.
    return {&scoop, sauce, powder, item};
  }

  IcecreamData vanilla = ScoopRecord(Scoop::IcecreamRegular, Colour::White);
  IcecreamData vanillaCopy = ScoopRecord(Scoop::IcecreamRegular, Colour::White);  // another record, same looks
  // Differs from vanilla in colour alone, so a mismatch can only come from the colour.
  IcecreamData pinkVanilla = ScoopRecord(Scoop::IcecreamRegular, Colour::Pink);
  IcecreamData choco = ScoopRecord(Scoop::IcecreamChocolate, Colour::Brown);
  IcecreamData strawberry = FruitRecord(Fruit::Strawberry, Colour::Red, IcecreamData::TYPESLICED::StrawberrySliced);
  IcecreamData strawberryWhole = FruitRecord(Fruit::Strawberry, Colour::Red, IcecreamData::TYPESLICED::None);
  // Red like the strawberry, so that the fruit type alone has to tell them apart.
  IcecreamData banana = FruitRecord(Fruit::Banana, Colour::Red, IcecreamData::TYPESLICED::BananaSliced);
  IcecreamData poop = ScoopRecord(Scoop::Poop, Colour::Brown);
  SauceData caramel, caramelToo, berry;
  PowderData rainbow, pinkDust;
  ItemData candy, umbrella;
};

TEST_F(MatchingRulesTest, AScoopOrFruitEntryIsMetByCategoryTypeAndColour) {
  // A strawberry scoop record that claims fruit type Strawberry: a scoop entry looks at its
  // scoop type, since the entry's fruit type is None.
  IcecreamData strawberryScoop = ScoopRecord(Scoop::IcecreamStrawberry, Colour::Red);
  // Scoop and fruit now agree in fruit type and colour, which leaves the category to keep them
  // apart in the last two rows of the table.
  strawberryScoop.SetFruitType(Fruit::Strawberry);
  struct Case {
    const char* what;
    const IcecreamData& entry;
    const IcecreamData& piece;
    bool matches;
  };
  const Case cases[] = {
      {"the same scoop record", vanilla, vanilla, true},
      {"another record of the same type and colour", vanilla, vanillaCopy, true},
      {"a regular scoop of another colour", vanilla, pinkVanilla, false},
      {"another scoop type", vanilla, choco, false},
      {"a fruit, whatever its sliced form", strawberry, strawberryWhole, true},
      {"another fruit of the same colour", strawberry, banana, false},
      {"a scoop for a fruit entry", strawberry, strawberryScoop, false},
      {"a fruit for a scoop entry", strawberryScoop, strawberry, false},
  };
  for (const Case& c : cases) {
    // For a bare scoop the general rule must give the same answer as the scoop rule, so each row
    // is put to both.
    EXPECT_EQ(OrderMatching::ScoopMatches(c.entry, c.piece), c.matches) << c.what;
    EXPECT_EQ(OrderMatching::Matches(c.entry, On(c.piece)), c.matches) << c.what;
  }
}

TEST_F(MatchingRulesTest, SaucesMatchByColourPowdersAndItemsByTypeAndKindsNeverMix) {
  // The scoop is chocolate and each topping is judged by itself, so a wrong scoop does not spoil a
  // right sauce.
  const CarriedPiece dressed = On(choco, &caramelToo, &rainbow, &umbrella);
  EXPECT_TRUE(OrderMatching::Matches(caramel, dressed)) << "any sauce of the colour, even on a wrong scoop";
  EXPECT_FALSE(OrderMatching::Matches(berry, dressed));
  EXPECT_TRUE(OrderMatching::Matches(rainbow, dressed));
  EXPECT_FALSE(OrderMatching::Matches(pinkDust, dressed));
  EXPECT_TRUE(OrderMatching::Matches(umbrella, dressed));
  EXPECT_FALSE(OrderMatching::Matches(candy, dressed));
  // Same numbers in other kinds: Red sauce 0, rainbow-pastel powder 0, candy 0.
  SauceData red;
  PowderData pastel;
  // Sauce and powder are null here, and an entry of those kinds must simply not match.
  const CarriedPiece plain = On(choco, nullptr, nullptr, &candy);
  EXPECT_FALSE(OrderMatching::Matches(red, plain));
  EXPECT_FALSE(OrderMatching::Matches(pastel, plain));
  EXPECT_FALSE(OrderMatching::Matches(choco, On(vanilla, nullptr, nullptr, nullptr)));
}

TEST_F(MatchingRulesTest, CompleteEntriesFollowTheOrderAndListEachEntryOnce) {
  // Vanilla stands twice in the order and two pieces satisfy it, yet it is listed once. Rainbow
  // has no match and drops out.
  const DataList order{&caramel, &strawberry, &vanilla, &vanilla, &rainbow};
  const OrderMatching::Stack stack{On(vanillaCopy), On(strawberryWhole, &caramelToo), On(vanilla)};
  // The lists compare by address: the result holds the order's own caramel, strawberry and
  // vanilla, not the look-alike records on the pieces. Their sequence is the order's, although
  // vanilla was stacked first.
  EXPECT_EQ(OrderMatching::CompleteEntries(order, stack), (DataList{&caramel, &strawberry, &vanilla}));
  EXPECT_TRUE(OrderMatching::CompleteEntries(order, {}).empty());
}

TEST_F(MatchingRulesTest, OtherItemsComeInStackOrderScoopPowderSauceItemAndEachOnce) {
  const DataList order{&vanilla, &caramel, &rainbow, &candy};
  const OrderMatching::Stack stack{
      On(choco, &berry, &pinkDust, &umbrella),         // everything wrong
      On(choco),                                       // the same wrong scoop again
      On(vanillaCopy, &caramelToo, &rainbow, &candy),  // everything right
      On(poop, &berry),
  };
  // The first piece gives chocolate, pink powder, berry and umbrella, with powder ahead of sauce.
  // The second adds nothing new, the third is wholly ordered, and the last adds only the bad scoop
  // because berry is already listed.
  EXPECT_EQ(OrderMatching::OtherItems(order, stack), (DataList{&choco, &pinkDust, &berry, &umbrella, &poop}));
  EXPECT_TRUE(OrderMatching::OtherItems(order, {}).empty());
}

TEST_F(MatchingRulesTest, AStackIsServeableWhenItHasPiecesAndNoBadScoop) {
  // An empty stack holds no bad scoop either, so it needs its own refusal.
  EXPECT_FALSE(OrderMatching::IsServeable({}));
  // No order is passed in: wrong pieces and sauces can still be served, and only a bad scoop or an
  // empty stack prevents it.
  EXPECT_TRUE(OrderMatching::IsServeable({On(choco), On(vanilla, &berry)}));
  EXPECT_FALSE(OrderMatching::IsServeable({On(vanilla), On(poop)}));
  // A bad item that the order names is still bad.
  EXPECT_EQ(OrderMatching::OtherItems({&poop}, {On(poop)}), DataList{});
  EXPECT_FALSE(OrderMatching::IsServeable({On(poop)}));
}

TEST_F(MatchingRulesTest, TheOrdersEntryOfAKindIsItsFirst) {
  const DataList order{&vanilla, &berry, &rainbow};
  EXPECT_EQ(OrderMatching::OrderedSauce(order), &berry);
  EXPECT_EQ(OrderMatching::OrderedPowder(order), &rainbow);
  // A kind the order does not name gives null, so a caller has to test the result before using it.
  EXPECT_EQ(OrderMatching::OrderedItem(order), nullptr);
}

}  // namespace
}  // namespace sundae
