// Lookups by type answer from what the world remembers of its classes: the answers must stay
// those of the runtime's own cast, for many classes, for classes that join after a search, for a
// component whose Component part does not sit at its start, and for a type that is not a
// component at all.
#include <utility>

#include "WorldFixture.h"

namespace sundae::test {
namespace {

class Base : public Component {};
template <int N>
class Numbered : public std::conditional_t<N % 2 == 0, Base, Component> {};

// Something a component also is, beside a Component.
class Scored {
 public:
  virtual ~Scored() = default;
  int score = 7;
};
// Its Component part comes second, so it sits away from the object's start.
class ScoredPiece : public Scored, public Base {};

template <int... N>
void AddNumbered(GameObject& obj, std::integer_sequence<int, N...>) {
  (obj.AddComponent<Numbered<N>>(), ...);
}

TEST_F(WorldTest, LookupsByTypeAgreeWithTheRuntimeCastForManyClasses) {
  // More classes than the table first holds, each looked up as itself and as Base, twice (the
  // second time from the table).
  GameObject& obj = world.CreateObject("many");
  AddNumbered(obj, std::make_integer_sequence<int, 48>());
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(obj.GetComponents<Base>().size(), 24u);
    EXPECT_EQ(world.FindObjectsOfType<Base>().size(), 24u);
    EXPECT_EQ(obj.GetComponent<Base>().Get(), obj.components()[0].get());
    EXPECT_EQ(obj.GetComponent<Numbered<47>>().Get(), obj.components()[47].get());
    EXPECT_FALSE(obj.GetComponent<ScoredPiece>());
  }
}

TEST_F(WorldTest, SearchesByTypeFindClassesThatAppearOrComeBackAfterAnEarlierSearch) {
  GameObject& first = world.CreateObject("first");
  first.AddComponent<Numbered<0>>();
  EXPECT_EQ(world.FindObjectsOfType<Base>().size(), 1u);
  // A class new to the world since the last search.
  GameObject& second = world.CreateObject("second");
  auto& added = second.AddComponent<Numbered<2>>();
  EXPECT_EQ(world.FindObjectsOfType<Base>().size(), 2u);
  // A class whose every component went, and then one came again.
  world.Destroy(&added);
  Frames(1);
  world.CreateObject("other").AddComponent<Numbered<1>>();  // a search looks at the classes again
  EXPECT_EQ(world.FindObjectsOfType<Base>().size(), 1u);
  auto& again = world.CreateObject("third").AddComponent<Numbered<2>>();
  EXPECT_EQ(world.FindObjectsOfType<Base>().size(), 2u);
  first.SetActive(false);
  EXPECT_EQ(world.FindObjectOfType<Base>().Get(), &again);
}

TEST_F(WorldTest, ALookupFindsTheRightPartOfAComponentWithTwoBases) {
  GameObject& obj = world.CreateObject("piece");
  obj.AddComponent<Numbered<1>>();
  ScoredPiece& piece = obj.AddComponent<ScoredPiece>();
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(obj.GetComponent<ScoredPiece>().Get(), &piece);
    EXPECT_EQ(obj.GetComponent<Base>().Get(), static_cast<Base*>(&piece));
    ASSERT_TRUE(obj.GetComponent<Scored>());
    EXPECT_EQ(obj.GetComponent<Scored>()->score, 7);
    EXPECT_EQ(world.FindObjectOfType<ScoredPiece>().Get(), &piece);
    EXPECT_EQ(world.FindObjectsOfType<Scored>().size(), 1u);
  }
}

}  // namespace
}  // namespace sundae::test
