// The content check: every fault names its file, object path and field, exactly once.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/Log.h"
#include "platform/World.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/ContentRequirements.h"
#include "tests/platform/ContentTestTypes.h"

namespace sundae::test {
namespace {

// Every row of the table is a tiny content folder with one thing wrong, together with the text the
// loader must print for it. The table test writes a shared base folder and the row's files into a
// fresh directory, loads them into a fresh World and compares the one fault it gets. The tests
// after it cover what single rows cannot: cycles that yield several faults, counts for content
// without faults, a missing folder, names that code requires, and building content loaded without
// the check. Folders and worlds are local to a test or row, while the log is shared, so it is
// cleared before it is read.
struct BrokenCase {
  const char* what;
  // Pairs of a path relative to the content folder and the text of that file. They are written
  // after the base files, so a row can refer to the records and the template found there.
  std::vector<std::pair<std::string, std::string>> files;
  std::string expected;  // the one fault, as printed
  // Set when the fault goes on after `expected`, so that only its beginning is compared. The
  // invalid JSON row is the one that uses it, because its message ends in details of the parse
  // error.
  bool prefixOnly = false;
};

// A template "T" whose root carries a probe with the given settings.
std::pair<std::string, std::string> Probe(const std::string& settings) {
  // The settings are pasted in as raw JSON, so a row can pass wrong types or unknown fields as
  // they are. The argument must be a whole object with its own braces; the closing text then ends
  // the component, the component list and the root.
  return {"templates/T.json",
          R"({"name": "T", "components": [{"type": "ContentTestProbe", "settings": )" + settings + "}]}"};
}

// Objects nested beyond the deepest a tree may be: T, then D inside it, `levels` deep.
BrokenCase TooDeepObjects() {
  // One more than the limit of 50, which is the smallest tree that breaks it. Only the innermost
  // object is too deep, so a single fault is due.
  const int levels = 51;
  std::string json, path = "T";
  // Each pass opens an object and its children list and leaves both open, so the next object lands
  // inside. Only the first is named T, to match the file name and the start of the path.
  for (int i = 0; i < levels; ++i) json += std::string(R"({"name": ")") + (i ? "D" : "T") + R"(", "children": [)";
  // One pair of closing brackets for each object opened above. The innermost object ends up with
  // an empty children list.
  for (int i = 0; i < levels; ++i) json += "]}";
  // The fault belongs to the deepest object still allowed, not to the one left out. T plus 49
  // times "/D" makes 50 names, and the children of that 50th object are the ones reported.
  for (int i = 1; i < 50; ++i) path += "/D";
  return {"objects nested too deep",
          {{"templates/T.json", json}},
          "templates/T.json: " + path + ": children: objects nest deeper than 50 levels; these children are left out"};
}

// Templates placed inside templates beyond the deepest chain: L0 holds L1, ... L15 holds L16.
BrokenCase TooDeepTemplates() {
  // The fields are filled in below, since the expected text needs the same chain of names as the
  // files.
  BrokenCase c{"templates nested too deep", {}, ""};
  std::string chain;
  // The bound is inclusive: L0 to L16 are 17 templates, one over the limit of 16. Starting from L1
  // the chain has just 16, so only L0 is at fault and the row still gives one fault.
  for (int i = 0; i <= 16; ++i) {
    const std::string name = "L" + std::to_string(i);
    // L16 gets no child, which ends the chain without a dangling template. For i = 0 the text is a
    // children list holding one instance of L1. The instance has no name of its own, so it takes
    // the name of its template's root, and the fault's path reads L0/L1.
    const std::string child = i < 16 ? R"(, "children": [{"template": "L)" + std::to_string(i + 1) + "\"}]" : "";
    c.files.push_back({"templates/" + name + ".json", R"({"name": ")" + name + "\"" + child + "}"});
    // The separator goes in front of every name but the first, giving "L0 > L1 > ... > L16" with
    // nothing to trim at the end.
    chain += (i ? " > " : "") + name;
  }
  c.expected = "templates/L0.json: L0/L1: template: templates nest deeper than 16 levels (" + chain + ")";
  return c;
}

// Each row must cause exactly one fault when loaded together with the base files of the test
// below. A new row therefore has to be right in everything but the point it tests, and must not
// reuse the names Vanilla, Switch or Slot unless the clash is what it is about.
std::vector<BrokenCase> Cases() {
  // The start shared by faults in a setting of the probe: file, object path and component. Rows
  // append the field and the message, so "m_count: expected ..." completes the line.
  const std::string t = "templates/T.json: T: ContentTestProbe.";
  return {
      TooDeepObjects(),
      TooDeepTemplates(),
      {"unknown component type",
       {{"templates/T.json", R"({"name": "T", "components": [{"type": "Nope"}]})"}},
       R"(templates/T.json: T: components[0]: unknown component type "Nope")"},
      {"unknown asset kind",
       {{"assets/x.json", R"({"assets": [{"name": "X", "kind": "Nope"}]})"}},
       R"(assets/x.json: X: kind: unknown asset kind "Nope")"},
      {"template as a record",
       {{"assets/x.json", R"({"assets": [{"name": "X", "kind": "Template"}]})"}},
       "assets/x.json: X: kind: templates are files under templates/, not asset records"},
      {"unknown component field", {Probe(R"({"m_speeed": 1})")}, t + "m_speeed: unknown field"},
      {"unknown field of a record in a list",
       {Probe(R"({"m_rows": [{"level": 1}, {"lvl": 2}]})")},
       t + "m_rows[1].lvl: unknown field"},
      {"unknown asset field",
       {{"assets/x.json", R"({"assets": [{"name": "X", "kind": "ContentTestRecord", "settings": {"m_wieght": 1}}]})"}},
       "assets/x.json: X: m_wieght: unknown field"},
      {"unknown key of an object",
       {{"templates/T.json", R"({"name": "T", "childs": []})"}},
       "templates/T.json: T: childs: unknown key of an object"},
      {"text for a whole number",
       {Probe(R"({"m_count": "two"})")},
       t + R"(m_count: expected a whole number, got "two")"},
      {"fraction for a whole number", {Probe(R"({"m_count": 2.5})")}, t + "m_count: expected a whole number, got 2.5"},
      {"number for true/false", {Probe(R"({"m_flag": 1})")}, t + "m_flag: expected true or false, got 1"},
      {"short vector", {Probe(R"({"m_offset": [1, 2]})")}, t + "m_offset: expected a list of 3 numbers, got [1,2]"},
      {"colour by name",
       {Probe(R"({"m_tint": "red"})")},
       t + R"(m_tint: expected a colour "#RRGGBB", "#RRGGBBAA" or [r, g, b, a], got "red")"},
      {"text for a list", {Probe(R"({"m_slots": "Slot"})")}, t + R"(m_slots: expected a list [ ... ], got "Slot")"},
      {"wrong type in a record",
       {{"assets/x.json",
         R"({"assets": [{"name": "X", "kind": "ContentTestRecord", "settings": {"m_weight": true}}]})"}},
       "assets/x.json: X: m_weight: expected a whole number, got true"},
      {"dangling object path",
       {{"templates/T.json",
         R"({"name": "T", "children": [{"name": "Kid", "components": [{"type": "ContentTestProbe", "settings": {"m_target": "Kid/Nope"}}]}]})"}},
       R"(templates/T.json: T/Kid: ContentTestProbe.m_target: no object at path "Kid/Nope")"},
      {"dangling path in a list",
       {Probe(R"({"m_slots": [".", "Gone"]})")},
       t + R"(m_slots[1]: no object at path "Gone")"},
      {"object without the wanted component",
       {Probe(R"({"m_peer": "."})")},
       t + R"(m_peer: object "." has no ContentTestPeer)"},
      {"dangling asset name", {Probe(R"({"m_record": "Missing"})")}, t + R"(m_record: no asset named "Missing")"},
      {"asset of the wrong kind",
       {Probe(R"({"m_record": "Switch"})")},
       t + R"(m_record: asset "Switch" is a ContentTestOtherRecord, expected a ContentTestRecord)"},
      {"record naming an asset of the wrong kind",
       {{"assets/x.json",
         R"({"assets": [{"name": "X", "kind": "ContentTestRecord", "settings": {"m_next": "Switch"}}]})"}},
       R"(assets/x.json: X: m_next: asset "Switch" is a ContentTestOtherRecord, expected a ContentTestRecord)"},
      {"template setting with no template",
       {Probe(R"({"m_prefab": "Pieces/Nope"})")},
       t + R"(m_prefab: no template at resource path "Pieces/Nope")"},
      {"template setting naming a record",
       {Probe(R"({"m_prefab": "Vanilla"})")},
       t + R"(m_prefab: asset "Vanilla" is a ContentTestRecord, expected a Template)"},
      {"instance of a missing template",
       {{"templates/T.json", R"({"name": "T", "children": [{"template": "Pieces/Nope", "name": "P"}]})"}},
       R"(templates/T.json: T/P: template: no template at resource path "Pieces/Nope")"},
      {"template containing itself",
       {{"templates/Loop.json", R"({"name": "Loop", "children": [{"template": "Loop", "name": "Again"}]})"}},
       R"(templates/Loop.json: Loop/Again: template: template "Loop" contains itself (Loop > Loop))"},
      {"duplicate key",
       {{"templates/T.json",
         R"({"name": "T", "components": [{"type": "ContentTestProbe", "settings": {"m_count": 1, "m_count": 2}}]})"}},
       R"(templates/T.json: duplicate key "m_count" (in components[0].settings))"},
      {"duplicate name of a record and a template",
       {{"assets/x.json", R"({"assets": [{"name": "Slot", "kind": "ContentTestOtherRecord"}]})"}},
       R"(templates/Slot.json: duplicate asset name "Slot" (also in assets/x.json))"},
      {"duplicate name across record kinds",
       {{"assets/y.json", R"({"assets": [{"name": "Vanilla", "kind": "ContentTestOtherRecord"}]})"}},
       R"(assets/y.json: Vanilla: name: duplicate asset name "Vanilla" (also in assets/base.json))"},
      {"override of a missing object",
       {{"templates/T.json",
         R"({"name": "T", "children": [{"template": "Slot", "overrides": [{"path": "Nope", "active": false}]}]})"}},
       R"(templates/T.json: T/Slot: overrides: no object "Nope" inside the instance)"},
      {"override of a missing component",
       {{"templates/T.json",
         R"({"name": "T", "children": [{"template": "Slot", "overrides": [{"component": "ContentTestProbe", "settings": {}}]}]})"}},
       "templates/T.json: T/Slot: overrides: object has no ContentTestProbe to override"},
      {"unknown field in an override",
       {{"templates/T.json",
         R"({"name": "T", "children": [{"template": "Slot", "overrides": [{"path": "Peer", "component": "ContentTestPeer", "settings": {"m_valu": 1}}]}]})"}},
       "templates/T.json: T/Slot/Peer: ContentTestPeer.m_valu: unknown field"},
      {"nested template faults are reported once, with the nested file",
       {{"templates/Inner.json",
         R"({"name": "Inner", "components": [{"type": "ContentTestProbe", "settings": {"m_count": "x"}}]})"},
        {"templates/Outer.json", R"({"name": "Outer", "children": [{"template": "Inner"}, {"template": "Inner"}]})"}},
       R"(templates/Inner.json: Inner: ContentTestProbe.m_count: expected a whole number, got "x")"},
      {"dangling path in a scene",
       {{"scenes.json", R"({"buildOrder": ["S"]})"},
        {"scenes/S.json",
         R"({"objects": [{"name": "Level", "components": [{"type": "ContentTestProbe", "settings": {"m_target": "Level/Nope"}}]}]})"}},
       R"(scenes/S.json: Level: ContentTestProbe.m_target: no object at path "Level/Nope")"},
      {"scene outside the build order",
       {{"scenes.json", R"({"buildOrder": []})"}, {"scenes/Extra.json", "{}"}},
       R"(scenes/Extra.json: scene "Extra" is not in the build order of scenes.json)"},
      {"listed scene without a file",
       {{"scenes.json", R"({"buildOrder": ["Ghost"]})"}},
       "scenes.json: buildOrder[0]: no scene file scenes/Ghost.json"},
      {"scene setting that is not plain",
       {{"scenes.json", R"({"buildOrder": ["S"]})"}, {"scenes/S.json", R"({"settings": {"fog": {"r": 1}}})"}},
       R"(scenes/S.json: settings.fog: scene settings take true/false, a number, text or a list of numbers, got {"r":1})"},
      {"invalid JSON", {{"templates/Bad.json", "{\"name\": "}}, "templates/Bad.json: name: not valid JSON: ", true},
  };
}

// Exactly one fault matters as much as its text: a mistake reported twice, or one that sets off a
// second fault elsewhere, fails the row too.
TEST(ContentCheckTest, EachFaultNamesFilePathAndField) {
  // The loop keeps the returned vector alive until it ends, so the reference to a row stays valid
  // throughout.
  for (const BrokenCase& c : Cases()) {
    // Adds the row's description to any failure below, since all rows share the same assertions.
    SCOPED_TRACE(c.what);
    // A new folder for each row keeps the files of one row from causing faults in the next.
    TempContentDir dir;
    // Rows depend on these two records: Switch serves as an asset of the wrong kind, and Vanilla
    // as a name already taken or as an asset that is not a template.
    dir.Write("assets/base.json", R"({"assets": [{"name": "Vanilla", "kind": "ContentTestRecord"},
                                                 {"name": "Switch", "kind": "ContentTestOtherRecord"}]})");
    // The override rows place this template. Its root has no probe and its child Peer has a
    // ContentTestPeer, so one row can miss the component while another reaches it and misses only
    // the field.
    dir.Write("templates/Slot.json",
              R"({"name": "Slot", "children": [{"name": "Peer", "components": [{"type": "ContentTestPeer"}]}]})");
    for (auto& [rel, text] : c.files) dir.Write(rel, text);
    World world;
    const ContentReport report = ContentLoader::Load(world, dir.path());
    // All faults are gathered before the count is checked, so that a failure shows what was
    // reported and not just how many.
    std::string all;
    for (auto& f : report.faults()) all += "\n  " + f.ToString();
    // The first fault is read below, so the test must stop here when there is none. This ends the
    // whole test, so rows after a failing one are not tried.
    ASSERT_EQ(report.faults().size(), 1u) << all;
    const std::string got = report.faults()[0].ToString();
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the text begins with `expected`.
    if (c.prefixOnly)
      EXPECT_EQ(got.rfind(c.expected, 0), 0u) << got;
    else
      EXPECT_EQ(got, c.expected);
  }
}

// Each template on the loop is at fault in its own file, so three faults are due, each with the
// chain as seen from its own start.
TEST(ContentCheckTest, ACycleThroughSeveralTemplatesIsReportedForEachOfThem) {
  TempContentDir dir;
  dir.Write("templates/A.json", R"({"name": "A", "children": [{"template": "B"}]})");
  // This instance has a name of its own, to tell two things apart: the object path uses that name
  // (B/Via), while the chain in brackets uses template names (B > C > A > B).
  dir.Write("templates/B.json", R"({"name": "B", "children": [{"template": "C", "name": "Via"}]})");
  dir.Write("templates/C.json", R"({"name": "C", "children": [{"template": "A"}]})");
  World world;
  const ContentReport report = ContentLoader::Load(world, dir.path());
  std::vector<std::string> got;
  for (auto& f : report.faults()) got.push_back(f.ToString());
  // The vectors are compared in order, so the faults must also come in the order of the files A, B
  // and C.
  EXPECT_EQ(got, (std::vector<std::string>{
                     R"(templates/A.json: A/B: template: template "A" contains itself (A > B > C > A))",
                     R"(templates/B.json: B/Via: template: template "B" contains itself (B > C > A > B))",
                     R"(templates/C.json: C/A: template: template "C" contains itself (C > A > B > C))"}));
}

TEST(ContentCheckTest, CleanContentHasNoFaultsAndIsCounted) {
  TempContentDir dir;
  // Two records in one file: the asset count below is 2, so it counts records and not files.
  dir.Write("assets/a.json",
            R"({"assets": [{"name": "A", "kind": "ContentTestRecord"}, {"name": "B", "kind": "ContentTestRecord"}]})");
  // The subfolder is part of the resource path, so the scene below has to ask for "P/One".
  dir.Write("templates/P/One.json", R"({"name": "One"})");
  dir.Write("scenes.json", R"({"buildOrder": ["S"]})");
  dir.Write("scenes/S.json", R"({"objects": [{"template": "P/One"}]})");
  dir.Write("README.md", "notes are ignored");
  World world;
  const ContentReport report = ContentLoader::Load(world, dir.path());
  EXPECT_TRUE(report.ok());
  // The template is not included here, although templates can be looked up in the asset store like
  // records; it has a count of its own.
  EXPECT_EQ(report.assetCount, 2u);
  EXPECT_EQ(report.templateCount, 1u);
  EXPECT_EQ(report.sceneCount, 1u);
}

TEST(ContentCheckTest, TheCheckBuildsNothingInTheGameWorld) {
  TempContentDir dir;
  // The template has a component, so there is something to build if loading were to build it in
  // this world.
  dir.Write("templates/T.json", R"({"name": "T", "components": [{"type": "ContentTestProbe"}]})");
  World world;
  ContentLoader::Load(world, dir.path());
  // Loading only makes the template available. Objects appear when it is instantiated or a scene
  // is loaded, so a game never starts with leftovers of the check.
  EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST(ContentCheckTest, AMissingFolderIsAFault) {
  // This form of the check needs no World. A folder that is not there comes back as a fault in the
  // report, with the folder itself in place of a file and no object path or field.
  const ContentReport report = ContentLoader::Check("/nonexistent/sundae-content");
  ASSERT_EQ(report.faults().size(), 1u);
  EXPECT_EQ(report.faults()[0].ToString(), "/nonexistent/sundae-content: content folder not found");
}

TEST(ContentCheckTest, TemplatesAndScenesTheCodeNeedsMustExist) {
  // The demo content provides these, so the real content still passes.
  static const bool kRequired = ContentRequirements::RequireTemplate("Demo/Crate", "ContentCheckTest") &&
                                ContentRequirements::RequireScene("Demo", "ContentCheckTest");
  // The static runs once, and the scene is registered only if the template call returned true. A
  // true value therefore shows that both requirements were made.
  ASSERT_TRUE(kRequired);
  // Nothing is written to the folder, so both required names are missing.
  TempContentDir dir;
  const ContentReport report = ContentLoader::Check(dir.path());
  EXPECT_TRUE(
      report.Mentions(R"(templates/Demo/Crate.json: missing: ContentCheckTest loads the template "Demo/Crate")"));
  // The test asks that both faults are present and sets no limit on others, unlike the table test
  // with its exact count.
  EXPECT_TRUE(report.Mentions(R"(scenes/Demo.json: missing: ContentCheckTest loads the scene "Demo")"));
}

TEST(ContentCheckTest, FaultsOfHandMadeContentAreLoggedWhenBuilt) {
  // Content that skipped the check still builds; what does not fit goes to the log.
  TempContentDir dir;
  // The same mistake as in the "text for a whole number" row, here met while building rather than
  // while checking.
  dir.Write("templates/T.json",
            R"({"name": "T", "components": [{"type": "ContentTestProbe", "settings": {"m_count": "x"}}]})");
  World world;
  // The last argument turns the check off, so the bad value stays unnoticed until the template is
  // built.
  ContentLoader::Load(world, dir.path(), false);
  // Cleared after loading, so that the line looked for below can only come from the build.
  Log::Clear();
  GameObject& obj = Instantiate(*LoadTemplate(world, "T"));
  // The bad value is dropped and the field stays at 0; the object and its component are built all
  // the same.
  EXPECT_EQ(obj.GetComponent<ContentTestProbe>()->m_count, 0);
  EXPECT_TRUE(Log::Contains(R"(templates/T.json: T: ContentTestProbe.m_count: expected a whole number, got "x")"));
}

}  // namespace
}  // namespace sundae::test
