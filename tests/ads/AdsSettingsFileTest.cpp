// The ads settings file: the shipped one reads, and every broken one is refused with an
// error that names the setting but never repeats its (secret) value.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "platform/services/AdsSettingsFile.h"

namespace sundae {
namespace {

// The readable start is 17 characters, so 17 + 69 'k' gives the 86 a service key must have. The
// tests below search error texts for that start.
const std::string kKey = "SecretServiceKey_" + std::string(86 - 17, 'k');
// Twelve letters and ten 7s make 22 characters, the length the developer key cases rely on.
const std::string kDevKey = "SecretDevKey7777777777";

// Builds a new object on each call, so a test can break its own copy. Braces nest into a JSON
// object when every element is a pair led by a string, which is how rewardedMinGap becomes
// placement names with seconds. initLatency is absent, and a test below relies on that to see its
// default.
nlohmann::json ValidJson() {
  return {{"serviceKey", kKey},
          {"developerKey", kDevKey},
          {"bannerAdUnitId", "0123456789abcdef"},
          {"interstitialAdUnitId", "fedcba9876543210"},
          {"rewardedAdUnitId", "00000000000000c1"},
          {"localProvider",
           {{"fillRate", 0.25},
            {"loadLatency", 2},
            {"showDuration", 3},
            {"seed", 7},
            {"interstitialMinGap", 75},
            {"interstitialNoneBefore", 200},
            {"interstitialNoneBeforeLevels", 4},
            {"interstitialFromLevel", 5},
            {"rewardedMinGap", {{"x2_coin_endlevel", 240}, {"shop_coins", 300.5}}},
            {"fullScreenMinGap", 45}}}};
}

TEST(AdsSettingsFile, ShippedFileReads) {
  AdsSettings s;
  const std::string error =
      AdsSettingsFile::Read(std::string(SUNDAE_SOURCE_DIR) + "/content/" + AdsSettingsFile::kRelativePath, s);
  EXPECT_EQ(error, "");
  // Only lengths are compared for the shipped file, so a failure prints a number and not the key.
  EXPECT_EQ(s.build.serviceKey.size(), 86u);
  EXPECT_EQ(s.build.rewardedAdUnitId.size(), 16u);
}

TEST(AdsSettingsFile, ValidTextFillsEverySetting) {
  AdsSettings s;
  // An empty string means accepted. ASSERT stops the test on a refusal, since the checks below
  // would then only report fields that were not filled in.
  ASSERT_EQ(AdsSettingsFile::Parse(ValidJson().dump(), "ads.json", s), "");
  EXPECT_EQ(s.build.serviceKey, kKey);
  EXPECT_EQ(s.build.developerKey, kDevKey);
  EXPECT_EQ(s.build.bannerAdUnitId, "0123456789abcdef");
  EXPECT_EQ(s.build.interstitialAdUnitId, "fedcba9876543210");
  EXPECT_EQ(s.build.rewardedAdUnitId, "00000000000000c1");
  EXPECT_FLOAT_EQ(s.local.fillRate, 0.25f);
  EXPECT_FLOAT_EQ(s.local.loadLatency, 2);
  EXPECT_FLOAT_EQ(s.local.showDuration, 3);
  EXPECT_FLOAT_EQ(s.local.initLatency, LocalAdProviderSettings{}.initLatency);  // not given: default
  EXPECT_EQ(s.local.seed, 7u);
  EXPECT_FLOAT_EQ(s.local.interstitialMinGap, 75);
  EXPECT_FLOAT_EQ(s.local.interstitialNoneBefore, 200);
  EXPECT_EQ(s.local.interstitialNoneBeforeLevels, 4);
  EXPECT_EQ(s.local.interstitialFromLevel, 5);
  // Map equality compares the floats exactly, unlike EXPECT_FLOAT_EQ; this holds because 240 and
  // 300.5 have exact float forms.
  EXPECT_EQ(s.local.rewardedMinGap, (std::map<std::string, float>{{"x2_coin_endlevel", 240}, {"shop_coins", 300.5f}}));
  EXPECT_FLOAT_EQ(s.local.fullScreenMinGap, 45);

  // Without the pacing settings nothing is paced.
  nlohmann::json bare = ValidJson();
  bare["localProvider"].erase("rewardedMinGap");
  bare["localProvider"].erase("fullScreenMinGap");
  bare["localProvider"].erase("interstitialFromLevel");
  AdsSettings plain;
  ASSERT_EQ(AdsSettingsFile::Parse(bare.dump(), "ads.json", plain), "");
  EXPECT_TRUE(plain.local.rewardedMinGap.empty());
  EXPECT_FLOAT_EQ(plain.local.fullScreenMinGap, 0);
  EXPECT_EQ(plain.local.interstitialFromLevel, 0);
}

// One way to damage a valid object, and what the refusal must say. breakIt is a plain function
// pointer, so its lambdas cannot capture; they reach kKey and kDevKey because those are at
// namespace scope.
struct BrokenCase {
  const char* label;
  void (*breakIt)(nlohmann::json&);
  // Written with its quotes, because the closing one makes the match whole: 'localProvider.fill'
  // is then not found in an error about 'localProvider.fillRate'.
  const char* setting;  // must appear in the error
  const char* problem;  // must appear in the error
};

// Each row changes one thing, so that one rule has to catch it. kKey.substr(1) has 85 characters
// and is too short, while adding "." brings it back to 86 and leaves only the character wrong. The
// upper-case banner id likewise keeps its 16 characters. Settings inside the provider block are
// expected by their dotted path.
const BrokenCase kBroken[] = {
    {"missing service key", [](nlohmann::json& j) { j.erase("serviceKey"); }, "'serviceKey'", "missing"},
    {"short service key", [](nlohmann::json& j) { j["serviceKey"] = kKey.substr(1); }, "'serviceKey'", "86"},
    {"service key with a dot", [](nlohmann::json& j) { j["serviceKey"] = kKey.substr(1) + "."; }, "'serviceKey'", "86"},
    {"service key not a text", [](nlohmann::json& j) { j["serviceKey"] = 5; }, "'serviceKey'", "text"},
    {"missing developer key", [](nlohmann::json& j) { j.erase("developerKey"); }, "'developerKey'", "missing"},
    {"developer key with '-'", [](nlohmann::json& j) { j["developerKey"] = kDevKey.substr(1) + "-"; }, "'developerKey'",
     "22"},
    {"upper-case banner id", [](nlohmann::json& j) { j["bannerAdUnitId"] = "0123456789ABCDEF"; }, "'bannerAdUnitId'",
     "lower-case"},
    {"long interstitial id", [](nlohmann::json& j) { j["interstitialAdUnitId"] = "0123456789abcdef0"; },
     "'interstitialAdUnitId'", "16"},
    {"missing rewarded id", [](nlohmann::json& j) { j.erase("rewardedAdUnitId"); }, "'rewardedAdUnitId'", "missing"},
    {"unknown setting", [](nlohmann::json& j) { j["serviceKee"] = "x"; }, "'serviceKee'", "not a known"},
    {"fill rate above 1", [](nlohmann::json& j) { j["localProvider"]["fillRate"] = 1.5; }, "'localProvider.fillRate'",
     "0 to 1"},
    {"negative latency", [](nlohmann::json& j) { j["localProvider"]["loadLatency"] = -1; },
     "'localProvider.loadLatency'", "seconds"},
    {"fill rate as text", [](nlohmann::json& j) { j["localProvider"]["fillRate"] = "high"; },
     "'localProvider.fillRate'", "number"},
    {"negative seed", [](nlohmann::json& j) { j["localProvider"]["seed"] = -3; }, "'localProvider.seed'",
     "whole number"},
    {"negative interstitial gap", [](nlohmann::json& j) { j["localProvider"]["interstitialMinGap"] = -5; },
     "'localProvider.interstitialMinGap'", "seconds"},
    {"levels before the first as a fraction",
     [](nlohmann::json& j) { j["localProvider"]["interstitialNoneBeforeLevels"] = 2.5; },
     "'localProvider.interstitialNoneBeforeLevels'", "whole number"},
    {"first level as a fraction", [](nlohmann::json& j) { j["localProvider"]["interstitialFromLevel"] = 3.5; },
     "'localProvider.interstitialFromLevel'", "whole number"},
    {"first level negative", [](nlohmann::json& j) { j["localProvider"]["interstitialFromLevel"] = -4; },
     "'localProvider.interstitialFromLevel'", "whole number"},
    {"rewarded gaps not an object", [](nlohmann::json& j) { j["localProvider"]["rewardedMinGap"] = 240; },
     "'localProvider.rewardedMinGap'", "placement names"},
    {"a rewarded gap as text", [](nlohmann::json& j) { j["localProvider"]["rewardedMinGap"]["shop_coins"] = "often"; },
     "'localProvider.rewardedMinGap.shop_coins'", "seconds"},
    {"a rewarded gap too long", [](nlohmann::json& j) { j["localProvider"]["rewardedMinGap"]["shop_coins"] = 4000; },
     "'localProvider.rewardedMinGap.shop_coins'", "3600"},
    {"a rewarded gap for no placement", [](nlohmann::json& j) { j["localProvider"]["rewardedMinGap"][""] = 10; },
     "'localProvider.rewardedMinGap'", "empty name"},
    {"negative shared gap", [](nlohmann::json& j) { j["localProvider"]["fullScreenMinGap"] = -1; },
     "'localProvider.fullScreenMinGap'", "seconds"},
    {"unknown provider setting", [](nlohmann::json& j) { j["localProvider"]["fill"] = 1; }, "'localProvider.fill'",
     "not a known"},
    {"provider block not an object", [](nlohmann::json& j) { j["localProvider"] = 1; }, "'localProvider'", "object"},
};

TEST(AdsSettingsFile, BrokenSettingIsNamedAndItsValueNeverShown) {
  for (const auto& c : kBroken) {
    // The EXPECT checks let the loop go on after a failure, so this label is what tells which row
    // failed.
    SCOPED_TRACE(c.label);
    nlohmann::json j = ValidJson();
    c.breakIt(j);
    AdsSettings s;
    // A marker that is no valid key. If Parse filled in fields before it had checked them all, a
    // row that breaks a later setting would overwrite it.
    s.build.serviceKey = "untouched";
    const std::string error = AdsSettingsFile::Parse(j.dump(), "content/settings/ads.json", s);
    EXPECT_NE(error.find("content/settings/ads.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.setting), std::string::npos) << error;
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    // Searched without the leading S because the broken keys are made with substr(1), which drops
    // it; the full word would miss a leaked "ecretServiceKey_kkk".
    EXPECT_EQ(error.find("ecretServiceKey"), std::string::npos) << error;
    EXPECT_EQ(error.find("ecretDevKey"), std::string::npos) << error;
    // The valid banner id, its upper-case variant and the 17-character interstitial id all start
    // this way, so one search covers the three.
    EXPECT_EQ(error.find("0123456789"), std::string::npos) << error;
    EXPECT_EQ(s.build.serviceKey, "untouched");  // a refused file changes nothing
  }
}

TEST(AdsSettingsFile, DamagedJsonIsRefusedWithoutQuotingIt) {
  AdsSettings s;
  // The parser meets a bare secret where a colon belongs. The JSON library's own errors quote the
  // text last read, so the check for "ecret", a part of both keys, guards against input slipping
  // into the refusal.
  const std::string text = "{\"serviceKey\": \"" + kKey + "\", \"developerKey\" " + kDevKey;
  const std::string error = AdsSettingsFile::Parse(text, "ads.json", s);
  EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
  EXPECT_EQ(error.find("ecret"), std::string::npos) << error;

  // Well-formed JSON with an array at the top, so a different rule has to refuse it than the one
  // for damaged text.
  EXPECT_NE(AdsSettingsFile::Parse("[1, 2]", "ads.json", s).find("one JSON object"), std::string::npos);
}

TEST(AdsSettingsFile, MissingFileIsNamed) {
  AdsSettings s;
  const std::string error = AdsSettingsFile::Read("/nonexistent/dir/ads.json", s);
  EXPECT_NE(error.find("/nonexistent/dir/ads.json"), std::string::npos) << error;
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

}  // namespace
}  // namespace sundae
