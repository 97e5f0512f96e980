/*
 * Gives data tests a world whose data folder is temporary and whose catalog is filled by hand.
 * SetUp points the world at the folder and clears the log, then the helpers put records straight
 * into the world's AssetStore under the labels that catalogs are loaded by. A fixture that
 * overrides SetUp should call DataTest::SetUp first, before it touches files or records.
 */
#pragma once
// A headless world with a private data folder and a hand-made catalog, for the data tests.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../platform/WorldFixture.h"
#include "data/IcecreamData.h"
#include "data/ItemData.h"
#include "data/PlayerData.h"
#include "data/PowderData.h"
#include "data/ProgressFile.h"
#include "data/SauceData.h"
#include "platform/Log.h"
#include "platform/content/AssetStore.h"
#include "platform/content/CatalogLoader.h"
#include "tests/TempDir.h"

namespace sundae::test {

// A file that cannot be opened gives an empty string, just as an empty file does.
inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

class DataTest : public WorldTest {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.path().empty());
    world.SetDataDir(dir.path());
    // Tests count log lines such as SAVE, so earlier ones must not remain.
    Log::Clear();
  }

  AssetStore& store() { return world.Service<AssetStore>(); }
  CatalogLoader& loader() { return world.Service<CatalogLoader>(); }
  std::string FilePath() const { return ProgressFile::PathIn(dir.path()); }

  // Labels passed by the caller replace the default: Scoop("Poop", {"Bad"}) is not listed under
  // "Icecreams".
  template <class T>
  T& Record(const std::string& name, std::initializer_list<const char*> labels) {
    T& r = store().Create<T>(name);
    r.SetName(name);
    for (const char* label : labels) store().AddLabel(label, &r);
    return r;
  }
  IcecreamData& Scoop(const std::string& name, std::initializer_list<const char*> labels = {"Icecreams"}) {
    return Record<IcecreamData>(name, labels);
  }
  SauceData& Sauce(const std::string& name, std::initializer_list<const char*> labels = {"Sauces"}) {
    return Record<SauceData>(name, labels);
  }
  PowderData& Powder(const std::string& name, std::initializer_list<const char*> labels = {"Powders"}) {
    return Record<PowderData>(name, labels);
  }
  ItemData& Item(const std::string& name, std::initializer_list<const char*> labels = {"Items"}) {
    return Record<ItemData>(name, labels);
  }
  PlayerData& StartingRecord(const std::string& name = "StartingPlayerData") {
    // Gets no label, so it is not part of a catalog.
    PlayerData& p = store().Create<PlayerData>(name);
    p.Bind(world);
    return p;
  }

  // Loads and steps frames until OnCompleted; returns how many times it was called.
  int LoadAndWait(PlayerData& p, int maxFrames = 30) {
    // Ends as 1 for a normal load, 0 if nothing completed within maxFrames, and more if the
    // callback was repeated.
    int calls = 0;
    p.LoadDataFromFile([&calls] { ++calls; });
    for (int i = 0; i < maxFrames && calls == 0; ++i) world.Step(kStep);
    Frames(3);  // a second call would show up here
    return calls;
  }

  TempDir dir;
};

template <class T>
std::vector<std::string> NamesOf(const std::vector<const T*>& list) {
  std::vector<std::string> names;
  for (const T* r : list) names.push_back(r ? r->assetName() : "<none>");
  return names;
}

}  // namespace sundae::test
