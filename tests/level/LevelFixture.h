/*
 * Starts each test with an emptied log and a fixed random seed, then lets it build just the
 * content it needs. Templates and records both go into the world's AssetStore, and Spawn turns a
 * template into a live object. The data manager and its progress record are made together on first
 * request and shared by later calls in the same test.
 */
#pragma once
// A headless world with hand-made catalog records, templates from inline JSON and a data
// manager, for the level construction tests.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "../platform/WorldFixture.h"
#include "data/DataManager.h"
#include "data/IcecreamData.h"
#include "data/ItemData.h"
#include "data/PlayerData.h"
#include "data/PowderData.h"
#include "data/SauceData.h"
#include "platform/Log.h"
#include "platform/content/AssetStore.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/Template.h"

namespace sundae::test {

class LevelTest : public WorldTest {
 protected:
  void SetUp() override {
    // Keeps a Log::Contains check from matching a message logged before this test.
    Log::Clear();
    world.random().Seed(7);
  }

  AssetStore& store() { return world.Service<AssetStore>(); }

  const Template& AddTemplate(const std::string& path, const std::string& json) {
    ContentReport report;
    const Template* t = ContentLoader::AddTemplate(store(), path, json, report);
    // A loader fault fails the test with its own text, even when a template is still returned.
    for (const ContentFault& f : report.faults()) ADD_FAILURE() << f.ToString();
    EXPECT_NE(t, nullptr) << path;
    return *t;
  }
  GameObject& Spawn(const Template& t, const Vec3& at = Vec3(0, 0, 0)) {
    return Instantiate(world, t, nullptr, at, math::Identity());
  }

  template <class T>
  T& Record(const std::string& name, std::initializer_list<const char*> labels = {}) {
    T& r = store().Create<T>(name);
    r.SetName(name);
    for (const char* label : labels) store().AddLabel(label, &r);
    return r;
  }

  // A data manager with its progress record, as the level scene holds one.
  DataManager& Manager() {
    if (manager_) return *manager_;
    progress_ = &store().Create<PlayerData>("Progress");
    GameObject& obj = world.CreateObject("DataManager");
    manager_ = &obj.AddComponent<DataManager>();
    manager_->SetPlayerData(progress_);
    return *manager_;
  }
  PlayerData& Progress() {
    // Called for its side effect: progress_ is null until Manager() has run, so either accessor
    // may come first.
    Manager();
    return *progress_;
  }

 private:
  DataManager* manager_ = nullptr;
  PlayerData* progress_ = nullptr;
};

}  // namespace sundae::test
