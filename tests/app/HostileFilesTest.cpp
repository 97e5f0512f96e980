// Hostile files, from the outside: every JSON file the program reads, and content a designer
// broke, give one clean fault that names the file (and the object and setting, where there
// are any); so does anything else that stands in a file's place (a FIFO, a folder, a link out
// of the folder). Never a crash or a hang, and a damaged progress or preferences file is kept
// aside.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "SundaeProgram.h"
#include "TextFiles.h"
#include "data/ProgressFile.h"

namespace {

namespace fs = std::filesystem;
using sundae::ProgressFile;
using sundae::test::Program;
using sundae::test::Quoted;
using sundae::test::ReadText;
using sundae::test::RunResult;
using sundae::test::Sundae;
using sundae::test::WriteText;

// True when some line of `output` starts with `file` and holds `fault`.
bool HasFaultLine(const std::string& output, const std::string& file, const std::string& fault) {
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("error: ", 0) == 0) line.erase(0, 7);  // the game's log prefix
    if (line.rfind(file, 0) == 0 && line.find(fault) != std::string::npos) return true;
  }
  return false;
}

class HostileFilesTest : public ::testing::Test {
 protected:
  fs::path tmp;
  void SetUp() override {
    ASSERT_TRUE(fs::exists(Program())) << "build the sundae program first: " << Program();
    tmp = fs::temp_directory_path() / ("sundae-hostile-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(tmp);
    fs::create_directories(tmp);
  }
  void TearDown() override { fs::remove_all(tmp); }

  // A fresh copy of the game's content, to break.
  fs::path CopyOfContent(const std::string& name) {
    fs::path dir = tmp / name;
    fs::copy(SUNDAE_SOURCE_DIR "/content", dir, fs::copy_options::recursive);
    return dir;
  }
};

// ---------------------------------------------------------------- every JSON reader

// Values that no reader can take: numbers beyond a double's range, and lists nested far
// deeper than any file of ours (parsing, copying and printing such a value recurse per level).
struct HostileValue {
  const char* label;
  std::string text;
};

std::vector<HostileValue> HostileValues() {
  auto nested = [](size_t n) { return std::string(n, '[') + std::string(n, ']'); };
  return {{"1e999", "1e999"},
          {"-1e999", "-1e999"},
          {"lists nested 10^5 deep", nested(100000)},
          {"lists nested 10^6 deep", nested(1000000)}};
}

// One JSON file the program reads, and how a run meets it.
struct Reader {
  const char* label;
  const char* knownKey;
  // Writes `json` where the reader finds it below `dir` and runs the program over it.
  std::function<RunResult(const fs::path& dir, const std::string& json)> run;
  // What the program says: a line that starts with `file` (relative to `dir`, or as named)
  // and holds `fault`.
  std::string file;
  std::string fault;
  int status;             // 1: the program refuses to go on; 0: it goes on without the file
  const char* keptAside;  // the name the damaged file is kept under, for readers that keep it
};

TEST_F(HostileFilesTest, EveryJsonReaderRefusesHostileValuesCleanlyAndNamesTheFile) {
  // The game content with one file replaced, checked and started.
  auto content = [this](const char* rel) {
    return [this, rel](const fs::path& dir, const std::string& json) {
      const fs::path copy = CopyOfContent("content");
      WriteText(copy / rel, json);
      RunResult check = Sundae("content check " + Quoted(copy));
      const RunResult start =
          Sundae("--data-dir " + Quoted(dir) + " --content-dir " + Quoted(copy) + " autoplay --levels 1");
      // The game refuses to start with the same words as the check.
      check.output += "\n--- start ---\n" + start.output;
      EXPECT_EQ(start.status, 1) << start.output;
      EXPECT_NE(start.output.find("the game does not start"), std::string::npos) << start.output;
      fs::remove_all(copy);
      return check;
    };
  };
  // A file of the data folder, read while the bot plays one level.
  auto dataFile = [](const char* name, bool progress) {
    return [name, progress](const fs::path& dir, const std::string& json) {
      WriteText(dir / name, progress ? ProgressFile::Encode(json) : json);
      return Sundae("--data-dir " + Quoted(dir) + " autoplay --levels 1 --seed 3");
    };
  };
  const std::vector<Reader> readers = {
      {"progress file", "m_coins", dataFile(ProgressFile::kFileName, true), "MySharedData.dat", "is damaged at offset",
       0, "MySharedData.dat.damaged"},
      {"progress record written by `save write`", "m_coins",
       [](const fs::path& dir, const std::string& json) {
         WriteText(dir / "record.json", json);
         return Sundae("save write " + Quoted(dir / "out.dat") + " < " + Quoted(dir / "record.json"));
       },
       "standard input", "is not a progress record", 1, nullptr},
      {"content template", "rotateSpeed", content("templates/Hostile.json"), "templates/Hostile.json", "", 1, nullptr},
      {"content asset file", "assets", content("assets/hostile.json"), "assets/hostile.json", "", 1, nullptr},
      {"ads settings", "serviceKey", content("settings/ads.json"), "settings/ads.json", "(the ads manager reads it)", 1,
       nullptr},
      {"physics settings", "ignoredLayerPairs", content("settings/physics.json"), "settings/physics.json", "", 1,
       nullptr},
      {"preferences", "Music", dataFile("Preferences.json", false), "Preferences.json", "is damaged", 0,
       "Preferences.json.damaged"},
  };
  for (const Reader& reader : readers) {
    for (const HostileValue& value : HostileValues()) {
      for (const bool known : {true, false}) {
        SCOPED_TRACE(std::string(reader.label) + ", " + value.label + " under " +
                     (known ? "a known key" : "an unknown key"));
        const std::string key = known ? reader.knownKey : "m_sparkles";
        // A template is an object with a name; its component settings hold the known key.
        const std::string json =
            std::string(reader.label) == "content template"
                ? (known ? R"({"name": "Hostile", "components": [{"type": "Rotate", "settings": {"rotateSpeed": )" +
                               value.text + "}}]}"
                         : R"({"name": "Hostile", "m_sparkles": )" + value.text + "}")
                : "{\"" + key + "\": " + value.text + "}";
        const fs::path dir = tmp / "data";
        fs::remove_all(dir);
        fs::create_directories(dir);
        const RunResult r = reader.run(dir, json);
        ASSERT_EQ(r.status, reader.status) << r.output.substr(0, 2000);
        // The data folder's files are named by their path, the others as the check names them.
        const std::string named = reader.keptAside ? (dir / reader.file).string() : reader.file;
        const bool namesFile = reader.keptAside ? r.output.find(named + " " + reader.fault) != std::string::npos
                                                : HasFaultLine(r.output, named, reader.fault);
        EXPECT_TRUE(namesFile) << r.output.substr(0, 2000);
        if (reader.keptAside) {
          const bool progress = reader.file == std::string(ProgressFile::kFileName);
          EXPECT_TRUE(ReadText(dir / reader.keptAside) == (progress ? ProgressFile::Encode(json) : json))
              << "the damaged file is kept as it was";
        }
      }
    }
  }
}

// ---------------------------------------------------------------- what stands in a file's place

// Something that is not a regular file of the folder, where a reader looks for one.
struct Occupant {
  const char* label;
  std::function<void(const fs::path& place, const fs::path& outside)> make;
  bool link;           // a symbolic link out of the folder
  bool toRegularFile;  // whose target is a regular file (content may link to one)
  std::string says;    // how the program names it
};

std::vector<Occupant> Occupants() {
  return {
      {"a FIFO", [](const fs::path& place, const fs::path&) { ASSERT_EQ(::mkfifo(place.c_str(), 0644), 0); }, false,
       false, "it is a FIFO, not a regular file"},
      {"a folder", [](const fs::path& place, const fs::path&) { fs::create_directories(place / "inside"); }, false,
       false, "it is a folder, not a file"},
      {"a link to a FIFO outside the folder",
       [](const fs::path& place, const fs::path& outside) { fs::create_symlink(outside / "fifo", place); }, true, false,
       "it is a FIFO, not a regular file"},
      {"a link to a file outside the folder",
       [](const fs::path& place, const fs::path& outside) { fs::create_symlink(outside / "file.json", place); }, true,
       true, "it is a FIFO, not a regular file"},
  };
}

// One place where the program reads (or writes) a file, and how a run meets it.
struct Place {
  const char* label;
  std::string rel;  // below the data folder or the content folder
  bool dataFolder;  // links are refused there; in content and a named file they are followed
  // Runs the program over `dir` (the data folder or a copy of the content).
  std::function<RunResult(const fs::path& dir)> run;
  std::string names;  // the start of the file's name in the program's words
  int status;         // 1: the program refuses to go on; 0: it goes on without the file
  bool keptAside;     // a file of the player's progress is moved aside, a folder left in place
};

TEST_F(HostileFilesTest, NoFifoFolderOrLinkInAFilesPlaceHoldsTheProgramUpOrLeadsItOutOfItsFolder) {
  const fs::path outside = tmp / "outside";
  fs::create_directories(outside);
  ASSERT_EQ(::mkfifo((outside / "fifo").c_str(), 0644), 0);
  const std::string outsideText = R"({"Music": 1})";
  WriteText(outside / "file.json", outsideText);
  // A run that waits on a FIFO never ends by itself: a minute is ample for one level.
  constexpr int kSeconds = 60;
  const auto play = [](const fs::path& dir) {
    return Sundae("--data-dir " + Quoted(dir) + " autoplay --levels 1 --seed 3", "", kSeconds);
  };
  const auto checkAndStart = [this](const fs::path& content) {
    RunResult check = Sundae("content check " + Quoted(content), "", kSeconds);
    const RunResult start =
        Sundae("--data-dir " + Quoted(tmp / "data") + " --content-dir " + Quoted(content) + " autoplay --levels 1", "",
               kSeconds);
    EXPECT_EQ(start.status, 1) << start.output;
    EXPECT_NE(start.output.find("the game does not start"), std::string::npos) << start.output;
    check.output += "\n--- start ---\n" + start.output;
    return check;
  };
  const std::vector<Place> places = {
      {"progress file", ProgressFile::kFileName, true, play, "Progress file ", 0, true},
      {"preferences", "Preferences.json", true, play, "preferences: ", 0, true},
      // The analytics file is written at an advert request: the idle player fails level 2 and
      // asks for the revive video.
      {"analytics", "analytics.jsonl", true,
       [](const fs::path& dir) {
         return Sundae("--data-dir " + Quoted(dir) + " autoplay --levels 3 --bot idle --seed 3", "", kSeconds);
       },
       "analytics: cannot write ", 0, false},
      {"progress file named to `save dump`", "record.dat", false,
       [](const fs::path& dir) { return Sundae("save dump " + Quoted(dir / "record.dat"), "", kSeconds); },
       "cannot read ", 1, false},
      {"content template", "templates/Hostile.json", false, checkAndStart, "", 1, false},
      {"content asset file", "assets/hostile.json", false, checkAndStart, "", 1, false},
      {"ads settings", "settings/ads.json", false, checkAndStart, "", 1, false},
      {"physics settings", "settings/physics.json", false, checkAndStart, "", 1, false},
  };
  for (const Place& place : places) {
    for (const Occupant& occupant : Occupants()) {
      SCOPED_TRACE(std::string(place.label) + " is " + occupant.label);
      // Content may link to a file elsewhere, and a player may name any file to `save dump`.
      if (!place.dataFolder && occupant.toRegularFile) continue;
      const bool content = place.names.empty();
      const fs::path dir = content ? CopyOfContent("content") : tmp / "data";
      fs::remove_all(tmp / "data");
      fs::create_directories(dir);
      const fs::path at = dir / place.rel;
      fs::remove_all(at);
      occupant.make(at, outside);

      const RunResult r = place.run(dir);
      ASSERT_NE(r.status, 124) << "the program hung";
      // A folder in the progress file's place stays, so no progress can be saved: the bot stops
      // at the first level's save and says so.
      const bool savesHeld = place.rel == ProgressFile::kFileName && std::string(occupant.label) == "a folder";
      EXPECT_EQ(r.status, savesHeld ? 1 : place.status) << r.output.substr(0, 2000);
      if (savesHeld) {
        EXPECT_NE(r.output.find("1 level of this run is not saved"), std::string::npos) << r.output;
      }
      const std::string says =
          occupant.link && place.dataFolder ? "it is a symbolic link, which the game does not follow" : occupant.says;
      // The data folder's files are named by their path, content files as the check names them.
      const std::string named = content ? place.rel + ": " : place.names + at.string();
      bool found = false;
      std::istringstream lines(r.output);
      for (std::string line; std::getline(lines, line);)
        found = found || (line.find(named) != std::string::npos && line.find(says) != std::string::npos);
      EXPECT_TRUE(found) << "no line names " << named << " and says " << says << ":\n" << r.output.substr(0, 2000);

      if (place.keptAside) {
        const bool folder = std::string(occupant.label) == "a folder";
        // A folder is not ours to move; the rest is moved aside untouched, a link as a link.
        const fs::path aside = at.string() + ".damaged";
        EXPECT_EQ(fs::exists(fs::symlink_status(aside)), !folder);
        if (folder) {
          EXPECT_TRUE(fs::exists(at / "inside")) << "nothing is saved over it";
        } else {
          EXPECT_EQ(fs::is_symlink(aside), occupant.link);
        }
      } else if (place.dataFolder) {
        EXPECT_EQ(fs::is_symlink(at), occupant.link) << "left as it was";
      }
      EXPECT_EQ(ReadText(outside / "file.json"), outsideText) << "nothing was written out of the folder";
      EXPECT_EQ(fs::status(outside / "fifo").type(), fs::file_type::fifo);
      if (content) fs::remove_all(dir);
    }
  }
}

TEST_F(HostileFilesTest, DeeplyNestedObjectsInATemplateAreRefused) {
  // 100,000 objects, each the only child of the one before.
  std::string json;
  for (int i = 0; i < 100000; ++i) json += R"({"name": "Deep", "children": [)";
  json += R"({"name": "Leaf"})";
  for (int i = 0; i < 100000; ++i) json += "]}";
  const fs::path copy = CopyOfContent("content");
  WriteText(copy / "templates/Deep.json", json);
  const RunResult r = Sundae("content check " + Quoted(copy));
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_TRUE(HasFaultLine(r.output, "templates/Deep.json: children[0].children[0]", "nested deeper than 128 levels"))
      << r.output;
}

TEST_F(HostileFilesTest, ALongListOfObjectsIsReadInOnePass) {
  // A parser that looks over a list again at each object it adds takes hours over this one.
  std::string objects = R"({"name": "Long", "m_sparkles": [{})";
  for (int i = 1; i < 1000000; ++i) objects += ",{}";
  objects += "]}";
  const fs::path copy = CopyOfContent("content");
  WriteText(copy / "templates/Long.json", objects);
  const RunResult r = Sundae("content check " + Quoted(copy));
  EXPECT_EQ(r.status, 1) << r.output.substr(0, 2000);
  EXPECT_TRUE(HasFaultLine(r.output, "templates/Long.json: Long: m_sparkles:", "unknown key of an object"))
      << r.output.substr(0, 2000);
}

// ---------------------------------------------------------------- content that breaks the game

struct BrokenContent {
  const char* label;
  std::function<void(const fs::path& content)> breakIt;
  std::string file;   // the file the fault names
  std::string fault;  // the rest of its line: object path, setting and message
};

// Replaces the first `from` in a content file with `to`.
std::function<void(const fs::path&)> Replace(std::string file, std::string from, std::string to) {
  return [file, from, to](const fs::path& content) {
    std::string text = ReadText(content / file);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << file << " no longer holds " << from;
    text.replace(at, from.size(), to);
    WriteText(content / file, text);
  };
}

// Sets `key` of the first child of a template's root, whatever the file's layout.
std::function<void(const fs::path&)> SetOfFirstChild(std::string file, std::string key, nlohmann::json value) {
  return [file, key, value](const fs::path& content) {
    nlohmann::json tmpl = nlohmann::json::parse(ReadText(content / file));
    ASSERT_FALSE(tmpl["children"].empty()) << file << " has no children";
    tmpl["children"][0][key] = value;
    WriteText(content / file, tmpl.dump(2));
  };
}

// Replaces a content file with `text`.
std::function<void(const fs::path&)> ReplaceWhole(std::string file, std::string text) {
  return [file, text](const fs::path& content) { WriteText(content / file, text); };
}

// Moves the scene root named `name` of a scene file to `position`, whatever the file's layout.
std::function<void(const fs::path&)> MoveSceneObject(std::string file, std::string name, nlohmann::json position) {
  return [file, name, position](const fs::path& content) {
    nlohmann::json scene = nlohmann::json::parse(ReadText(content / file));
    bool moved = false;
    for (auto& object : scene["objects"])
      if (object.value("name", "") == name) {
        object["position"] = position;
        moved = true;
      }
    ASSERT_TRUE(moved) << file << " has no object " << name;
    WriteText(content / file, scene.dump(2));
  };
}

TEST_F(HostileFilesTest, ContentThatWouldCrashOrLockTheGameIsRefusedByTheCheckAndAtStart) {
  const std::string manager = "templates/Managers/DataManager.json";
  const std::string player = "templates/Runner/Player.json";
  const std::string level = "scenes/GeneratorChristmas.json";
  const std::string speed = R"("m_moveSpeed": 4)";
  const std::vector<BrokenContent> cases = {
      {"two billion chunks", Replace(manager, R"("chunkCount": 3)", R"("chunkCount": 2000000000)"), manager,
       "DataManager: DataManager.m_unlockChart[0].chunkCount: expected a whole number from 0 to 100, got 2000000000"},
      {"an order of no entries", Replace(manager, R"("orderCount": 2)", R"("orderCount": 0)"), manager,
       "orderCount: expected a whole number from 1 to 100, got 0"},
      {"finish at the start of the track", MoveSceneObject(level, "Finish", {0, 1, 0}), level,
       "LevelGenerator: LevelGenerator.FinishGirlObject: the finish object starts 0 m from the start of the track"},
      {"run speed 0", Replace(player, speed, R"("m_moveSpeed": 0)"), player,
       "Player: Player.m_moveSpeed: expected a number from 0.5 to 20, got 0"},
      {"negative run speed", Replace(player, speed, R"("m_moveSpeed": -4)"), player,
       "Player: Player.m_moveSpeed: expected a number from 0.5 to 20, got -4"},
      {"run speed 3e38", Replace(player, speed, R"("m_moveSpeed": 3e38)"), player,
       "Player: Player.m_moveSpeed: expected a number from 0.5 to 20, got 3e+38"},
      {"a speed beyond a float", Replace(player, speed, R"("m_moveSpeed": 1e300)"), player,
       "Player: Player.m_moveSpeed: expected a number within +-3.4e38, got 1e+300"},
      {"no customers",
       Replace(level, "\"Customers/Anna\",\n              \"Customers/Ben\",\n              \"Customers/Cleo\"", ""),
       level, "GameController: GameController.m_customers: needs at least 1 entry, got 0"},
      {"a level controller without its runner", Replace(level, R"("m_player": "Player")", R"("m_player": null)"), level,
       "GameController: GameController.m_player: the level controller needs the runner"},
      {"a level controller without its interface", Replace(level, R"("m_ui": "LevelUI")", R"("m_ui": null)"), level,
       "GameController: GameController.m_ui: the level controller needs the interface"},
      {"a level controller without its follow camera", Replace(level, R"("m_cam": "FollowCamera")", R"("m_cam": null)"),
       level, "GameController: GameController.m_cam: the level controller needs the follow camera"},
      {"a runner with nowhere to carry its stack",
       Replace(player, R"("m_icecreamParent": "Icecreams")", R"("m_icecreamParent": null)"), player,
       "Player: Player.m_icecreamParent: the runner needs an object to carry its stack"},
      {"a track without a finish", Replace(level, R"("FinishGirlObject": "Finish")", R"("FinishGirlObject": null)"),
       level, "LevelGenerator: LevelGenerator.FinishGirlObject: the track needs a finish object to end it"},
      {"a data manager without its starting record",
       Replace(manager, R"("m_playerData": "StartingPlayerData")", R"("m_playerData": null)"), manager,
       "DataManager: DataManager.m_playerData: the data manager needs the starting progress record"},
      {"a holder of no known kind",
       Replace("templates/Holders/Icecream.json", R"("m_holderType": 0)", R"("m_holderType": 7)"),
       "templates/Holders/Icecream.json",
       "Holder.m_holderType: expected 0 (Icecream), 2 (Sauce), 3 (Powder) or 4 (Item)"},
      {"every ice cream chunk deleted",
       [](const fs::path& content) { fs::remove_all(content / "templates/HolderChunks/Icecreams"); },
       "templates/HolderChunks/Icecreams/1.json", "missing: LevelGenerator loads the template"},
      {"a starting record that unlocks no scoop",
       Replace("assets/catalog/progress.json", R"("VanillaScoop",)", R"("NoSuchScoop",)"),
       "assets/catalog/progress.json",
       R"(StartingPlayerData: m_unlockedIcecreamsName[0]: no asset named "NoSuchScoop")"},
      {"an endless particle cycle",
       Replace("templates/Stations/SauceZones/MintSauce.json", R"("rateOverTime": 24)",
               R"("rateOverTime": 24, "duration": 1e-9)"),
       "templates/Stations/SauceZones/MintSauce.json", "ParticleEmitter.duration: a cycle of at least 0.01 s"},
      {"ads settings of the wrong shape", Replace("settings/ads.json", R"("fillRate": 0.9)", R"("fillRate": 2)"),
       "settings/ads.json", "setting 'localProvider.fillRate' must be a number from 0 to 1 (the ads manager reads it)"},
      // Values no designer means, which the physics and the drawing cannot work with.
      {"a collider centre at y 1e38",
       Replace("templates/Stations/SauceZones/MintSauce.json", R"("size": [1.1, 3.0, 1.2])",
               R"("size": [1.1, 3.0, 1.2], "center": [0, 1e38, 0])"),
       "templates/Stations/SauceZones/MintSauce.json",
       "MintSauceZone: BoxCollider.center: expected x, y and z each from -10000 to 10000, got y 1e+38"},
      {"a collider of negative size",
       Replace("templates/Stations/SauceZones/MintSauce.json", R"("size": [1.1, 3.0, 1.2])",
               R"("size": [1.1, -3, 1.2])"),
       "templates/Stations/SauceZones/MintSauce.json",
       "BoxCollider.size: expected x, y and z each from 0 to 10000, got y -3"},
      {"a chunk's child at x 1e9", SetOfFirstChild("templates/HolderChunks/Sauces/1.json", "position", {1e9, 0, 1}),
       "templates/HolderChunks/Sauces/1.json",
       "position: expected a list of 3 numbers each from -10000 to 10000 (the world's size), got [1000000000.0,0,1]"},
      {"a scale of a million", SetOfFirstChild("templates/HolderChunks/Sauces/1.json", "scale", {1, 1e6, 1}),
       "templates/HolderChunks/Sauces/1.json",
       "scale: expected a list of 3 numbers each from -1000 to 1000 (the largest scale), got [1,1000000.0,1]"},
      {"a mesh part far off its mesh",
       Replace("assets/level-meshes.json", R"("offset": [0, 0.22, 0])", R"("offset": [1e7, 0.22, 0])"),
       "assets/level-meshes.json", "offset: expected x, y and z each from -10000 to 10000, got x 10000000"},
      {"a sound volume of -1", Replace("templates/UI/SoundPlayer.json", R"("volume": 0.45)", R"("volume": -1)"),
       "templates/UI/SoundPlayer.json", "AudioSource.volume: expected a number from 0 to 1, got -1"},
      {"a sauce station with every component deleted",
       ReplaceWhole("templates/Pieces/MintSauce.json", R"({"name": "MintSauceGate"})"), "assets/catalog/sauces.json",
       R"(MintSauce: m_prefab: the template "Pieces/MintSauce" has no Gate on its root object, which a sauce station needs)"},
      {"a powder station without its generator",
       ReplaceWhole("templates/Pieces/RainbowSprinkles.json",
                    R"({"name": "RainbowSprinklesZone", "components": [{"type": "BoxCollider"}]})"),
       "assets/catalog/powders.json", "has no PowderGenerator in its objects, which a powder station needs"},
      {"a scoop that cannot be picked up",
       ReplaceWhole("templates/Pieces/VanillaScoop.json",
                    R"({"name": "VanillaScoop", "components": [{"type": "Icecream"}]})"),
       "assets/catalog/icecreams.json",
       "has no BoxCollider on its root object, which a scoop or fruit on the track needs"},
      {"a spare holder without its Holder", ReplaceWhole("templates/Holders/Sauce.json", R"({"name": "SauceHolder"})"),
       "scenes/GeneratorChristmas.json",
       R"(GameController.m_sauceHolderPrefab: the template "Holders/Sauce" has no Holder on its root object)"},
      {"a sauce zone with every component deleted",
       ReplaceWhole("templates/Stations/SauceZones/ChocolateSauce.json", R"({"name": "ChocolateSauceZone"})"),
       "templates/Stations/SauceZones/ChocolateSauce.json",
       "ChocolateSauceZone: has no BoxCollider on its root object, which a sauce zone needs"},
      // The JSON library stops at a NUL byte: what follows it was never read, nor reported.
      {"bytes after a NUL in the scene list",
       [](const fs::path& content) {
         std::ofstream(content / "scenes.json", std::ios::app | std::ios::binary) << std::string("\0garbage{{{", 11);
       },
       "scenes.json", "not valid JSON: a NUL byte at byte"},
  };
  for (const BrokenContent& c : cases) {
    SCOPED_TRACE(c.label);
    const fs::path content = CopyOfContent("content");
    c.breakIt(content);
    const RunResult check = Sundae("content check " + Quoted(content));
    EXPECT_EQ(check.status, 1) << check.output;
    EXPECT_TRUE(HasFaultLine(check.output, c.file + ": ", c.fault)) << check.output;
    const RunResult start =
        Sundae("--data-dir " + Quoted(tmp / "data") + " --content-dir " + Quoted(content) + " autoplay --levels 1");
    EXPECT_EQ(start.status, 1) << start.output;
    EXPECT_TRUE(HasFaultLine(start.output, c.file + ": ", c.fault)) << start.output;
    EXPECT_NE(start.output.find("the game does not start"), std::string::npos) << start.output;
    fs::remove_all(content);
  }
}

}  // namespace
