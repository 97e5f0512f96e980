// Component lifecycle: creation, enabling, first frame, per-frame calls, activation changes,
// destruction at the end of the frame, handles to destroyed objects, scene loads, survivors.
#include <algorithm>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "platform/Event.h"
#include "platform/Log.h"

namespace sundae::test {
namespace {

// Drives a World through frames, activation changes, destruction and scene loads, and checks which
// component hooks run, how often and in what order. Recorder components append "tag.Hook" lines to
// this shared log, and many tests compare it, as a whole list, with the expected sequence. Because
// such a list holds everything logged since the last clear, a test that looks at a later stage
// first runs some frames and then empties the log. Smaller components stand for special cases: one
// that refuses to run, one that holds a handle to itself, one that removes its own copies and one
// that listens to a static event.
std::vector<std::string> g_calls;

class Recorder : public Component {
 public:
  // The tag comes in through the constructor because Awake can run inside AddComponent; set
  // afterwards, it would be missing from the first lines, which would read ".Awake" and
  // ".OnEnable".
  explicit Recorder(std::string t = "") : tag(std::move(t)) {}
  std::string tag;
  int updates = 0;
  // No hook touches this value, so reading 42 after the object's destruction shows that its fields
  // are still readable.
  int plainField = 42;

 protected:
  void Awake() override { g_calls.push_back(tag + ".Awake"); }
  void OnEnable() override { g_calls.push_back(tag + ".OnEnable"); }
  void Start() override { g_calls.push_back(tag + ".Start"); }
  void Update() override {
    ++updates;
    g_calls.push_back(tag + ".Update");
  }
  void OnDisable() override { g_calls.push_back(tag + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
};

// Object and component share the tag. Outside a build and under active parents, the Awake and
// OnEnable lines are already in the log on return. Tests that look at a component after destroying
// it take a Ref from the returned reference first.
Recorder& Make(World& w, const std::string& tag, Transform* parent = nullptr) {
  return w.CreateObject(tag, parent).AddComponent<Recorder>(tag);
}

class LifecycleTest : public WorldTest {
 protected:
  // A world going away logs OnDisable and OnDestroy lines too, so without this the previous test's
  // leftovers could end up in an exact comparison.
  void SetUp() override { g_calls.clear(); }
};

TEST_F(LifecycleTest, BuiltTreeAwakesEveryObjectBeforeAnyFirstFrame) {
  world.BeginBuild();
  auto& a = world.CreateObject("a");
  a.AddComponent<Recorder>("a");
  auto& b = world.CreateObject("b", &a.transform());
  b.AddComponent<Recorder>("b");
  EXPECT_TRUE(g_calls.empty());  // nothing runs while the tree is being built
  world.EndBuild();
  Frames(2);
  // Awake and OnEnable come in pairs, object by object and parent first, while Start runs for both
  // objects before either gets an Update. The second frame adds only the last two Updates.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start",
                                               "a.Update", "b.Update", "a.Update", "b.Update"}));
}

TEST_F(LifecycleTest, ComponentAddedInPlayAwakesAtOnceAndStartsNextFrame) {
  auto& r = Make(world, "x");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"x.Awake", "x.OnEnable"}));
  Frames(1);
  // Start and the first Update fall in the same frame, so one frame is enough for a count of 1.
  EXPECT_EQ(r.updates, 1);
  EXPECT_EQ(g_calls.back(), "x.Update");
}

TEST_F(LifecycleTest, DeactivationDisablesSubtreeAndReactivationEnablesIt) {
  auto& parent = Make(world, "p");
  auto& child = Make(world, "c", &parent.transform());
  Frames(1);
  g_calls.clear();
  // The hooks run inside SetActive, without a frame in between, and the parent's comes before the
  // child's.
  parent.gameObject()->SetActive(false);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
  // The child's own switches were never touched; it counts as inactive because its parent is.
  EXPECT_FALSE(child.isActiveAndEnabled());
  Frames(1);
  EXPECT_EQ(child.updates, 1);  // no Update while inactive
  parent.gameObject()->SetActive(true);
  EXPECT_EQ(g_calls.back(), "c.OnEnable");
  Frames(1);
  EXPECT_EQ(child.updates, 2);
}

TEST_F(LifecycleTest, ObjectCreatedInactiveAwakesOnFirstActivation) {
  auto& obj = world.CreateObject("late");
  // This has to come before AddComponent: on an active object Awake would run during the attach,
  // and the log would not be empty below.
  obj.SetActive(false);
  obj.AddComponent<Recorder>("late");
  EXPECT_TRUE(g_calls.empty());
  obj.SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
}

// Start comes on the first frame a component is active and enabled, however late that is.
TEST_F(LifecycleTest, StartWaitsForTheFirstFrameTheComponentIsActiveAndEnabled) {
  GameObject& parent = world.CreateObject("parent");
  parent.SetActive(false);
  // Two ways of not being ready: this one sits under an inactive parent, while "blinks" below is
  // on an active object but disabled itself.
  auto& asleep = Make(world, "asleep", &parent.transform());
  auto& blinks = Make(world, "blinks");
  blinks.SetEnabled(false);
  Frames(3);
  blinks.SetEnabled(true);
  blinks.SetEnabled(false);  // on and off between two frames: not started
  Frames(2);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "blinks.Start"), 0);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "asleep.Start"), 0);
  parent.SetActive(true);
  blinks.SetEnabled(true);
  Frames(1);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "asleep.Start"), 1);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "blinks.Start"), 1);
  // A count of 1 shows two things: the frame that brings Start also brings the first Update, and
  // the five frames before it brought none.
  EXPECT_EQ(asleep.updates, 1);
  EXPECT_EQ(blinks.updates, 1);
}

TEST_F(LifecycleTest, DisabledComponentGetsNoStartOrUpdateUntilEnabled) {
  auto& r = Make(world, "d");
  r.SetEnabled(false);
  Frames(2);
  EXPECT_EQ(r.updates, 0);
  r.SetEnabled(true);
  Frames(1);
  EXPECT_EQ(r.updates, 1);
  EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "d.Start"), g_calls.end());
}

// A component that checks its partners in Awake: `partner` stands for one found by type,
// `rules` for what its settings break.
class NeedsPartners : public Recorder {
 public:
  NeedsPartners(bool partner, std::vector<std::string> rules)
      : Recorder("n"), partner_(partner), rules_(std::move(rules)) {}

 protected:
  // The base Awake runs first, so a refusal still logs "n.Awake". A false result must end the
  // method at once: "n.ready" would otherwise be logged and break the exact comparison in the test
  // below. "the other partner" is always present, so it must not turn up in the message.
  void Awake() override {
    Recorder::Awake();
    if (!RequirePartners("NeedsPartners", {{"the found partner", partner_}, {"the other partner", true}}, rules_))
      return;
    g_calls.push_back("n.ready");
  }

 private:
  bool partner_;
  std::vector<std::string> rules_;
};

TEST_F(LifecycleTest, AComponentWithoutItsPartnersRefusesToRunForGood) {
  struct Case {
    bool partner;
    std::vector<std::string> rules;
    const char* logged;  // nullptr: it runs
  };
  const std::string refused = "NeedsPartners on \"n\" cannot run and stays switched off: ";
  // The message names the missing partner first, then each broken rule, joined by "; ". The last
  // case has both kinds: one missing partner and two rules give three parts.
  for (const Case& c : {Case{true, {}, nullptr}, Case{false, {}, "missing the found partner"},
                        Case{true, {"m_cam: needs a camera"}, "m_cam: needs a camera"},
                        Case{false, {"m_a: one", "m_b: two"}, "missing the found partner; m_a: one; m_b: two"}}) {
    SCOPED_TRACE(c.logged ? c.logged : "all there");
    // Destroying the previous case's object logged its own hooks, so the log is emptied for each
    // case and not just once.
    g_calls.clear();
    Log::Clear();
    GameObject& o = world.CreateObject("n");
    auto& n = o.AddComponent<NeedsPartners>(c.partner, c.rules);
    Frames(1);
    // Tries to bring the component back by both routes, its own switch and its object's; after a
    // refusal neither may work.
    n.SetEnabled(true);
    o.SetActive(false);
    o.SetActive(true);
    Frames(1);
    if (!c.logged) {
      EXPECT_FALSE(n.refused());
      // One Update for each of the two single frames; switching the object off and on between them
      // costs none.
      EXPECT_EQ(n.updates, 2);
      EXPECT_TRUE(Log::Lines().empty());
    } else {
      EXPECT_TRUE(n.refused());
      EXPECT_FALSE(n.enabled());
      EXPECT_EQ(g_calls, std::vector<std::string>{"n.Awake"}) << "no hook after Awake, not even OnDisable";
      EXPECT_EQ(Log::Lines(), std::vector<std::string>{refused + c.logged});
    }
    world.Destroy(&o);
    Frames(1);
  }
}

// Components without per-frame work are left out of later frames; those with it keep their
// calls, in attach order, whatever is removed or attached around them, and one that starts
// late (its object was inactive) takes its place in that order.
class Plain : public Component {};
class LateRecorder : public Component {
 protected:
  // Attached before "b" and "c" below, yet expected last in each list: the LateUpdate calls come
  // after the Updates of the whole frame.
  void LateUpdate() override { g_calls.push_back("late"); }
};

TEST_F(LifecycleTest, PerFrameHooksKeepTheirOrderAmongComponentsWithoutThem) {
  GameObject& o = world.CreateObject("o");
  o.AddComponent<Plain>();
  o.AddComponent<Recorder>("a");
  GameObject& waiting = world.CreateObject("w");
  waiting.AddComponent<Recorder>("w");
  // Its Awake has run, but it goes inactive before its first frame, so its Start is still to come
  // when it is activated at the end of the test.
  waiting.SetActive(false);
  o.AddComponent<LateRecorder>();
  auto& doomed = o.AddComponent<Recorder>("b");
  o.AddComponent<Plain>();
  o.AddComponent<Recorder>("c");
  // Two frames take the Starts out of the way, so that the one measured frame after the clear
  // holds per-frame calls alone.
  Frames(2);
  g_calls.clear();
  Frames(1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Update", "b.Update", "c.Update", "late"}));

  // Destroys just this component; the object and its other components carry on.
  world.Destroy(&doomed);
  o.AddComponent<Plain>();
  auto& added = o.AddComponent<Recorder>("d");
  Frames(2);  // d starts on the first of them
  g_calls.clear();
  Frames(1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Update", "c.Update", "d.Update", "late"}));
  added.SetEnabled(false);
  Frames(1);
  added.SetEnabled(true);
  // Cleared after the switch back on, so the OnEnable line is dropped. The list below then shows
  // that "d" gets its Update again without a second Start.
  g_calls.clear();
  Frames(1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Update", "c.Update", "d.Update", "late"}));
  waiting.SetActive(true);
  Frames(1);  // w starts
  g_calls.clear();
  Frames(1);
  // "w" was attached after "a" and before "b" and "c", so it goes second although it started last.
  // The order follows attaching across objects, not object by object.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Update", "w.Update", "c.Update", "d.Update", "late"}));
}

TEST_F(LifecycleTest, DestructionTakesEffectAtEndOfFrameAndHandlesStayReadable) {
  auto& r = Make(world, "gone");
  Ref<Recorder> handle = r.Self<Recorder>();
  Ref<GameObject> objHandle = r.gameObject()->Self();
  Frames(1);
  g_calls.clear();
  world.Destroy(r.gameObject());
  // A handle tests false as soon as its target is marked for destruction, while Get() still gives
  // the pointer, as checked further down.
  EXPECT_FALSE(handle);  // absent at once
  EXPECT_FALSE(world.FindObjectOfType<Recorder>());
  EXPECT_TRUE(g_calls.empty());  // hooks wait for the sweep
  Frames(1);
  // The exact list also shows that the marked component gets no Update in the frame that removes
  // it.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"gone.OnDisable", "gone.OnDestroy"}));
  ASSERT_NE(handle.Get(), nullptr);  // fields stay readable while a handle holds them
  EXPECT_EQ(handle->plainField, 42);
  EXPECT_EQ(objHandle->name(), "gone");
  // The count is zero even though two handles still keep the destroyed object and component
  // readable.
  EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingParentDestroysChildrenAndDelayedDestroyWaits) {
  auto& p = Make(world, "p");
  auto& c = Make(world, "c", &p.transform());
  Ref<Recorder> child = c.Self<Recorder>();
  world.Destroy(p.gameObject(), 0.5f);
  // 0.4 s is short of the 0.5 s delay; the next 0.2 s make 0.6 s and pass it. The handle is to the
  // child, which Destroy was never given.
  Seconds(0.4f);
  EXPECT_TRUE(child);
  Seconds(0.2f);
  EXPECT_FALSE(child);
  EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, CreatingAndDestroyingManyObjectsLeavesMemoryFlat) {
  const size_t before = world.ObjectsInMemory();
  for (int round = 0; round < 100; ++round) {
    for (int i = 0; i < 100; ++i) {
      auto& r = Make(world, "tmp");
      r.plainField = i;
      // Half of each round's 100 objects are marked here, right after creation, and the rest in
      // the walk below. Marking inside the walk works because removal waits for the end of the
      // frame.
      if (i % 2) world.Destroy(r.gameObject());
    }
    world.ForEachObject([&](GameObject& o) { world.Destroy(&o); });
    Frames(1);
  }
  EXPECT_EQ(world.ObjectsInMemory(), before);
  EXPECT_EQ(world.KeptDestroyedCount(), 0u);
}

// A handle held only by the destroyed object itself (a cached self reference) must not keep it
// alive past its scene.
class SelfHolder : public Component {
 public:
  Ref<SelfHolder> me;

 protected:
  void Awake() override { me = Self<SelfHolder>(); }
};

TEST_F(LifecycleTest, SceneUnloadFreesObjectsThatHoldThemselves) {
  world.RegisterScene("A", [](World& w) {
    for (int i = 0; i < 10; ++i) w.CreateObject("s").AddComponent<SelfHolder>();
  });
  const size_t before = world.ObjectsInMemory();
  for (int i = 0; i < 100; ++i) {
    world.LoadScene("A");
    Frames(1);
  }
  // The 100 loads create 1000 objects in all. If the handle in each one kept it alive, the count
  // would grow by ten per load instead of staying at ten.
  EXPECT_EQ(world.ObjectsInMemory(), before + 10);  // only the current scene's objects
}

TEST_F(LifecycleTest, SceneLoadHappensAtEndOfFrameAndKeepsSurvivors) {
  int builds = 0;
  world.RegisterScene("Level", [&](World& w) {
    ++builds;
    Make(w, "scene");
  });
  world.RegisterScene("Shop", [&](World& w) { Make(w, "shop"); });
  world.LoadSceneImmediately("Level");
  auto& keeper = Make(world, "keeper");
  // Without this mark the keeper would go with its scene at the first of the two loads below.
  world.DontDestroyOnLoad(keeper.gameObject());
  Ref<Recorder> keep = keeper.Self<Recorder>();
  Frames(1);
  world.LoadScene("Shop");
  EXPECT_EQ(world.activeSceneName(), "Level");  // not yet
  Frames(1);
  EXPECT_EQ(world.activeSceneName(), "Shop");
  EXPECT_TRUE(keep);
  EXPECT_EQ(world.FindObjectByName("scene"), nullptr);
  EXPECT_NE(world.FindObjectByName("shop"), nullptr);
  // Index 0 is "Level", the first scene registered. Its builder has then run twice, once for the
  // immediate load and once for this one.
  world.LoadScene(0);  // by build index
  Frames(1);
  EXPECT_EQ(world.activeSceneIndex(), 0);
  EXPECT_EQ(builds, 2);
  EXPECT_TRUE(keep);
}

// The first surviving manager serves the run; copies made by later scene loads remove themselves.
class Singleton : public Component {
 public:
  static int starts;

 protected:
  void Awake() override {
    // The search finds the component that is asking as well, so a count of 1 means it is alone and
    // stays. A copy from a later load finds the survivor and itself, which makes 2, and removes
    // itself.
    if (world().FindObjectsOfType<Singleton>().size() < 2)
      world().DontDestroyOnLoad(gameObject());
    else
      world().Destroy(gameObject());
  }
  void Start() override { ++starts; }
};
int Singleton::starts = 0;

TEST_F(LifecycleTest, FirstCreatedSurvivorServesTheWholeRun) {
  // The counter is static and outlives a test's world, so it starts from zero here.
  Singleton::starts = 0;
  world.RegisterScene("Level", [](World& w) { w.CreateObject("manager").AddComponent<Singleton>(); });
  world.LoadSceneImmediately("Level");
  Frames(1);
  Ref<Singleton> first = world.FindObjectOfType<Singleton>();
  for (int i = 0; i < 3; ++i) {
    world.LoadScene("Level");
    Frames(1);
    EXPECT_EQ(world.FindObjectOfType<Singleton>(), first);
  }
  Frames(1);
  EXPECT_EQ(world.FindObjectsOfType<Singleton>().size(), 1u);
  EXPECT_EQ(Singleton::starts, 1);  // later copies never reach their first frame
}

// An event outside the world (a static one here) outlives it: a world going away must take its
// components' handlers off it.
class ClassWideListener : public Component {
 public:
  static Event<> OnPing;

 protected:
  void OnEnable() override { OnPing.Add(this, &ClassWideListener::Ping); }
  // This removal is what the teardown test relies on: the count drops to zero only if a world
  // going away still runs OnDisable on its components.
  void OnDisable() override { OnPing.Remove(this, &ClassWideListener::Ping); }
  void Ping() {}
};
Event<> ClassWideListener::OnPing;

TEST(WorldTeardownTest, ComponentsAreDisabledAndDestroyedWhenTheWorldGoes) {
  // This test has no fixture, as the world must go away inside its body, so it empties the log
  // itself. The inner block ends the world's life before the checks that follow it.
  g_calls.clear();
  {
    World w;
    auto& parent = w.CreateObject("p").AddComponent<Recorder>("p");
    w.CreateObject("c", &parent.transform()).AddComponent<ClassWideListener>();
    w.Step(1.0f / 60);
    EXPECT_EQ(ClassWideListener::OnPing.Count(), 1u);
  }
  EXPECT_EQ(ClassWideListener::OnPing.Count(), 0u);
  EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "p.OnDestroy"), g_calls.end());
}

TEST_F(LifecycleTest, FindInChildrenSearchesSelfThenDepthFirstActiveOnly) {
  auto& root = world.CreateObject("root");
  auto& a = world.CreateObject("a", &root.transform());
  auto& a1 = world.CreateObject("a1", &a.transform());
  auto& b = world.CreateObject("b", &root.transform());
  a1.AddComponent<Recorder>("a1");
  b.AddComponent<Recorder>("b");
  // Depth first means "a1", two levels down inside "a", is found before "b", which is only one
  // level down but a later child.
  EXPECT_EQ(root.GetComponentInChildren<Recorder>()->tag, "a1");
  a.SetActive(false);
  EXPECT_EQ(root.GetComponentInChildren<Recorder>()->tag, "b");
  // Passing true takes in the inactive, so "a1" counts again beside "b". The two lookups after it
  // also reach "a1" while its parent is switched off.
  EXPECT_EQ(root.GetComponentsInChildren<Recorder>(true).size(), 2u);
  EXPECT_EQ(a1.GetComponentInParent<Recorder>()->tag, "a1");
  EXPECT_EQ(root.transform().Find("a/a1"), &a1.transform());
}

// Found by type: every class that is or derives from the type, in the order the objects were
// created and then the order the components were attached, whatever the order of attaching.
class Tagged : public Recorder {
 public:
  using Recorder::Recorder;
};

TEST_F(LifecycleTest, FindingByTypeKeepsCreationOrderAcrossClassesAndSkipsTheInactive) {
  GameObject& first = world.CreateObject("first");
  GameObject& second = world.CreateObject("second");
  GameObject& hidden = world.CreateObject("hidden", &second.transform());
  second.AddComponent<Tagged>("s1");
  first.AddComponent<Recorder>("f1");
  hidden.AddComponent<Recorder>("h1");
  first.AddComponent<Tagged>("f2");
  second.AddComponent<Recorder>("s2");
  auto& gone = first.AddComponent<Recorder>("f3");
  // No frame follows, so "f3" is marked but not yet swept; it is still left out of both lists,
  // even the one that includes the inactive.
  world.Destroy(&gone);
  hidden.SetActive(false);
  auto tags = [](const std::vector<Ref<Recorder>>& found) {
    std::vector<std::string> out;
    for (const auto& r : found) out.push_back(r->tag);
    return out;
  };
  // Attached in the order s1, f1, h1, f2, s2, but "first" was created before "second", so its f1
  // and f2 lead. "h1" is missing because its object is inactive.
  EXPECT_EQ(tags(world.FindObjectsOfType<Recorder>()), (std::vector<std::string>{"f1", "f2", "s1", "s2"}));
  EXPECT_EQ(tags(world.FindObjectsOfType<Recorder>(true)), (std::vector<std::string>{"f1", "f2", "s1", "s2", "h1"}));
  // "s1" is also a Tagged and was attached earlier, but "f2" wins because its object was created
  // first.
  EXPECT_EQ(world.FindObjectOfType<Tagged>()->tag, "f2");
  EXPECT_EQ(world.FindObjectsOfType<Tagged>().size(), 2u);
}

}  // namespace
}  // namespace sundae::test
