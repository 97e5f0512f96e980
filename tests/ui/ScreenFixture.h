#pragma once
// A headless world with the game's real interface content: the level interface and sound
// player templates with their sprites, animations and clips, a private data folder for the
// preferences, and a few hand-made catalog records with icons.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../platform/WorldFixture.h"
#include "data/IcecreamData.h"
#include "data/ItemData.h"
#include "data/SauceData.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/content/AssetStore.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/Template.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "ui/UiController.h"

namespace sundae::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sundae-ui-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

class ScreenTest : public WorldTest {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.path().empty());
    world.SetDataDir(dir.path());
    Log::Clear();
    LoadAssets("assets/ui.json");
    LoadAssets("assets/sounds.json");
    levelUi = LoadTemplate("UI/LevelUI");
    soundPlayer = LoadTemplate("UI/SoundPlayer");
    ASSERT_TRUE(levelUi && soundPlayer);
  }

  static std::string ContentFile(const std::string& rel) {
    std::ifstream in(std::string(SUNDAE_SOURCE_DIR) + "/content/" + rel);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_FALSE(s.str().empty()) << rel;
    return s.str();
  }
  void LoadAssets(const std::string& rel) {
    ContentReport report;
    ContentLoader::AddAssets(store(), ContentFile(rel), report, rel);
    for (auto& f : report.faults()) ADD_FAILURE() << f.ToString();
  }
  const Template* LoadTemplate(const std::string& path) {
    ContentReport report;
    const Template* t = ContentLoader::AddTemplate(store(), path, ContentFile("templates/" + path + ".json"), report);
    if (t) ContentLoader::CheckTemplate(store(), *t, report);
    for (auto& f : report.faults()) ADD_FAILURE() << f.ToString();
    return t;
  }

  AssetStore& store() { return world.Service<AssetStore>(); }

  // Builds the level interface; its first frame runs with the next step.
  UiController& MakeInterface() {
    ui = &Instantiate(world, *levelUi);
    controller = ui->GetComponent<UiController>().Get();
    return *controller;
  }
  // Builds the interface and runs its first frame.
  UiController& OpenInterface() {
    MakeInterface();
    Frames(1);
    return *controller;
  }

  GameObject& Obj(const std::string& path) {
    Transform* t = ui->transform().Find(path);
    if (!t) throw std::runtime_error("no object at " + path);
    return *t->gameObject();
  }
  template <class T>
  T& On(const std::string& path) {
    auto c = Obj(path).GetComponent<T>();
    if (!c.Get()) throw std::runtime_error("no component at " + path);
    return *c.Get();
  }
  bool Shown(const std::string& path) { return Obj(path).activeSelf(); }
  const std::string& TextAt(const std::string& path) { return On<Text>(path).text(); }
  Image& ImageAt(const std::string& path) { return On<Image>(path); }

  // A catalog record with an icon sprite of its own.
  template <class T>
  const T* Record(const std::string& name, bool bad = false) {
    T& r = store().Create<T>(name);
    r.SetName(name + " Deluxe");
    r.SetIcon(&store().Create<Sprite>(name + "Icon"));
    r.SetIsBadItem(bad);
    return &r;
  }
  static const Sprite* IconOf(const IData* d) { return dynamic_cast<const Sprite*>(d->Icon()); }

  ScratchDir dir;
  const Template* levelUi = nullptr;
  const Template* soundPlayer = nullptr;
  GameObject* ui = nullptr;
  UiController* controller = nullptr;
};

}  // namespace sundae::test
