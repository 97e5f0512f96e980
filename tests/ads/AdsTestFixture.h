#pragma once
// A headless world with the ads manager's services: either the local stand-ins with test
// settings, or the recording fakes of FakeAdServices.h. Each test gets its own data folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "platform/Log.h"
#include "platform/services/LocalAnalytics.h"
#include "platform/services/LocalAppServicesCheck.h"
#include "platform/services/LocalAttribution.h"
#include "platform/services/OutsideServices.h"
#include "tests/ads/FakeAdServices.h"
#include "tests/platform/WorldFixture.h"

namespace sundae::test {

class AdsTest : public WorldTest {
 protected:
  // Steps that are exact in binary, so waits of whole seconds land on a frame.
  static constexpr float kQuarter = 0.25f;

  void SetUp() override {
    Log::Clear();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dataDir_ = std::filesystem::temp_directory_path() / ("sundae-ads-" + name);
    std::filesystem::remove_all(dataDir_);
    world.SetDataDir(dataDir_.string());
  }
  void TearDown() override { std::filesystem::remove_all(dataDir_); }

  // Valid build settings with values that are easy to look for in the log.
  static AdsSettings TestSettings() {
    AdsSettings s;
    s.build.serviceKey = "SecretServiceKey_" + std::string(86 - 17, 'k');
    s.build.developerKey = "SecretDevKey" + std::string(22 - 12, '7');
    s.build.bannerAdUnitId = "bbbbbbbbbbbbbbb1";
    s.build.interstitialAdUnitId = "aaaaaaaaaaaaaaa1";
    s.build.rewardedAdUnitId = "ccccccccccccccc1";
    s.local.fillRate = 1;
    s.local.initLatency = 0.5f;
    s.local.loadLatency = 0.5f;
    s.local.showDuration = 2;
    s.local.displayFailRate = 0;
    return s;
  }

  OutsideServices& services() { return world.Service<OutsideServices>(); }

  void UseFakes() {
    services().UseAds(std::make_unique<FakeAdService>(journal));
    services().UseAttribution(std::make_unique<FakeAttribution>(journal));
    services().UseAnalytics(std::make_unique<FakeAnalytics>(journal));
    services().UseAppServicesCheck(std::make_unique<FakeAppServicesCheck>(journal));
  }
  FakeAdService& fakeAds() { return static_cast<FakeAdService&>(services().ads()); }
  FakeAppServicesCheck& fakeCheck() { return static_cast<FakeAppServicesCheck&>(services().appServicesCheck()); }

  AdsManager& CreateManager(const std::string& name = "Ads") {
    return world.CreateObject(name).AddComponent<AdsManager>();
  }

  // A manager on recording fakes, started and told that the ad service is ready.
  AdsManager& ReadyManagerOnFakes() {
    UseFakes();
    services().Configure(TestSettings());
    AdsManager& ads = CreateManager();
    Frames(1, kQuarter);
    fakeAds().OnInitialized.Raise();
    Frames(1, kQuarter);  // the first rewarded load
    journal.Clear();
    return ads;
  }

  // A manager on the local provider, with both formats loaded.
  AdsManager& LoadedManagerOnLocalProvider(const AdsSettings& settings = TestSettings()) {
    services().Configure(settings);
    AdsManager& ads = CreateManager();
    Frames(8, kQuarter);  // ready after 0.5 s, loads answer 0.5 s later
    return ads;
  }

  // The design event values written to the analytics file, in order.
  std::vector<float> DesignEventValues() const {
    std::vector<float> out;
    std::ifstream in(dataDir_ / LocalAnalytics::kFileName);
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::json::parse(line);
      EXPECT_EQ(j.at("type"), "design");
      EXPECT_EQ(j.at("event"), "Ads");
      out.push_back(j.at("value").get<float>());
    }
    return out;
  }

  // Records what a subscriber hears from the manager's two rewarded events.
  struct Listener {
    std::vector<std::string> heard;
    void Listen(AdsManager& ads) {
      ads.OnRewardedAdLoad.Add(this, [this](std::string p) { heard.push_back("reward " + p); });
      ads.OnRewardedAdError.Add(this, [this](std::string u) { heard.push_back("error " + u); });
    }
  };

  Journal journal{world};
  std::filesystem::path dataDir_;
};

}  // namespace sundae::test
