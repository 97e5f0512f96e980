// The local stand-ins on their own: answers never come inside the call, fill draws repeat
// with their seed, and analytics survives a data folder it cannot write and stays bounded.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "platform/services/LocalAdProvider.h"
#include "platform/services/LocalAnalytics.h"
#include "platform/services/OutsideServices.h"
#include "tests/NotAFile.h"

namespace sundae {
namespace {

// Fill outcomes of `units` loads made at once with the given seeds and fill rate.
std::vector<bool> FillOutcomes(uint64_t seed, float fill, int units, uint64_t runSeed = 12345) {
  // A new world for each call keeps draws from one run out of the next, so equal arguments can be
  // compared for equal results.
  World world;
  world.random().Seed(runSeed);
  OutsideServices& services = world.Service<OutsideServices>();
  LocalAdProvider& ads = *services.localAds();
  LocalAdProviderSettings s;
  s.seed = seed;
  s.fillRate = fill;
  s.initLatency = 0;
  s.loadLatency = 0;
  ads.Configure(s);
  ads.Initialize();
  // Start-up is answered on a frame even with zero latency. Without this step the loads below
  // would come before the provider is ready and be refused.
  world.Step(0.1f);
  // Every load has its own unit name, so entry i of the result is the draw for unit i. The step
  // after the loop delivers the answers.
  for (int i = 0; i < units; ++i) ads.LoadRewarded("unit" + std::to_string(i));
  world.Step(0.1f);
  std::vector<bool> out;
  for (int i = 0; i < units; ++i) out.push_back(ads.IsRewardedReady("unit" + std::to_string(i)));
  return out;
}

// Settings whose answers come on the next frame and whose adverts close at once.
LocalAdProviderSettings InstantSettings() {
  LocalAdProviderSettings s;
  s.initLatency = 0;
  s.loadLatency = 0;
  s.showDuration = 0;
  return s;
}

TEST(LocalAdProvider, FillDrawsRepeatWithTheirSeedAndFollowTheRate) {
  const auto a = FillOutcomes(42, 0.5f, 400);
  EXPECT_EQ(a, FillOutcomes(42, 0.5f, 400));
  EXPECT_NE(a, FillOutcomes(43, 0.5f, 400));
  EXPECT_NE(a, FillOutcomes(42, 0.5f, 400, 777));  // another run seed, other fills
  EXPECT_EQ(FillOutcomes(42, 0.5f, 400, 777), FillOutcomes(42, 0.5f, 400, 777));
  // At a rate of 0.5, 400 loads should fill about 200 with a standard deviation of 10, so the
  // bounds of 150 and 250 lie five deviations out. The seeds are fixed, so the count does not vary
  // between runs.
  const auto filled = std::count(a.begin(), a.end(), true);
  EXPECT_GT(filled, 150);
  EXPECT_LT(filled, 250);
  // The two ends of the range are exact: 0 fills nothing and 1 fills everything, with no stray
  // draw at either edge.
  const auto none = FillOutcomes(42, 0.0f, 50);
  const auto all = FillOutcomes(42, 1.0f, 50);
  EXPECT_EQ(std::count(none.begin(), none.end(), true), 0);
  EXPECT_EQ(std::count(all.begin(), all.end(), true), 50);
}

TEST(LocalAdProvider, AnswersComeOnALaterFrameAfterTheLatency) {
  World world;
  LocalAdProvider& ads = *world.Service<OutsideServices>().localAds();
  LocalAdProviderSettings s;
  s.initLatency = 0;
  s.loadLatency = 1;
  ads.Configure(s);
  int ready = 0, loaded = 0, failed = 0;
  ads.OnInitialized.Add(&ready, [&] { ++ready; });
  ads.OnInterstitialLoaded.Add(&loaded, [&](const std::string&, const AdInfo&) { ++loaded; });
  ads.OnInterstitialLoadFailed.Add(&failed, [&](const std::string&, const AdError&) { ++failed; });

  ads.LoadInterstitial("early");  // before start-up: refused, on a later frame
  // Still zero right after the call: even a refusal must not arrive inside it, or a caller could
  // be re-entered halfway through its own work.
  EXPECT_EQ(failed, 0);
  ads.Initialize();
  ads.Initialize();  // the ready notification still comes once
  EXPECT_EQ(ready, 0);
  // One frame brings both the ready notification and the refusal of the early load.
  world.Step(0.25f);
  EXPECT_EQ(ready, 1);
  EXPECT_EQ(failed, 1);

  ads.LoadInterstitial("u");
  // Three quarter-second steps make 0.75 s, short of the 1 s latency; the fourth makes exactly 1
  // s, since 0.25 has no rounding error in binary.
  for (int i = 0; i < 3; ++i) world.Step(0.25f);
  EXPECT_EQ(loaded, 0);
  world.Step(0.25f);
  EXPECT_EQ(loaded, 1);
  world.Step(0.25f);
  EXPECT_EQ(ready, 1);
}

// A loaded interstitial is not ready while a cap of the settings holds; it is shown once the
// caps let it, and the gap then counts from that show.
TEST(LocalAdProvider, ALoadedInterstitialIsNotReadyWhileACapHolds) {
  World world;
  world.SetDataDir("");  // the caps' bookkeeping in memory only (AdPacingTest has the file)
  LocalAdProvider& ads = *world.Service<OutsideServices>().localAds();
  LocalAdProviderSettings s = InstantSettings();
  s.interstitialNoneBeforeLevels = 2;
  s.interstitialMinGap = 5;
  ads.Configure(s);
  ads.Initialize();
  world.Step(0.1f);
  ads.LoadInterstitial("u");
  world.Step(0.1f);
  EXPECT_FALSE(ads.IsInterstitialReady("u")) << "the first ask";
  EXPECT_FALSE(ads.IsInterstitialReady("u")) << "the second";
  EXPECT_TRUE(ads.IsInterstitialReady("u"));
  ads.ShowInterstitial("u");
  for (int i = 0; i < 5; ++i) world.Step(0.1f);  // it runs, closes, and the next one loads
  ads.LoadInterstitial("u");
  world.Step(0.1f);
  EXPECT_FALSE(ads.IsInterstitialReady("u")) << "within 5 s of the last";
  for (int i = 0; i < 50; ++i) world.Step(0.1f);
  EXPECT_TRUE(ads.IsInterstitialReady("u"));
}

// A paced placement is capped from its video's show for its gap; a show under it meanwhile
// fails and keeps the loaded video for a placement that may show it. An unpaced placement
// (the revive) is never capped.
TEST(LocalAdProvider, APacedPlacementIsCappedAfterItsVideoAndAShowUnderItFails) {
  World world;
  world.SetDataDir("");  // the caps' bookkeeping in memory only (AdPacingTest has the file)
  LocalAdProvider& ads = *world.Service<OutsideServices>().localAds();
  LocalAdProviderSettings s = InstantSettings();
  s.rewardedMinGap = {{"x2", 10}};
  ads.Configure(s);
  int failed = 0, rewards = 0;
  ads.OnRewardedDisplayFailed.Add(&ads, [&](const std::string&, const AdError&, const AdInfo&) { ++failed; });
  ads.OnRewardedRewardReceived.Add(&ads, [&](const std::string&, const AdInfo&) { ++rewards; });
  ads.Initialize();
  world.Step(0.1f);
  auto loadAndStep = [&] {
    ads.LoadRewarded("u");
    for (int i = 0; i < 3; ++i) world.Step(0.1f);
  };
  loadAndStep();
  EXPECT_FALSE(ads.IsRewardedPlacementCapped("x2"));
  ads.ShowRewarded("u", "x2");
  for (int i = 0; i < 3; ++i) world.Step(0.1f);
  EXPECT_EQ(rewards, 1);
  loadAndStep();
  ASSERT_TRUE(ads.IsRewardedReady("u"));
  EXPECT_TRUE(ads.IsRewardedPlacementCapped("x2")) << "within 10 s of its last video";
  EXPECT_FALSE(ads.IsRewardedPlacementCapped("revive")) << "an unpaced placement";
  ads.ShowRewarded("u", "x2");
  world.Step(0.1f);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(ads.showing(), nullptr);
  EXPECT_TRUE(ads.IsRewardedReady("u")) << "the video stays loaded";
  ads.ShowRewarded("u", "revive");
  ASSERT_NE(ads.showing(), nullptr);
  for (int i = 0; i < 3; ++i) world.Step(0.1f);
  EXPECT_EQ(rewards, 2);
  for (int i = 0; i < 100; ++i) world.Step(0.1f);
  EXPECT_FALSE(ads.IsRewardedPlacementCapped("x2"));
}

TEST(LocalAdProvider, OverridesOutsideTheirRangeAreRefused) {
  World world;
  LocalAdProvider& ads = *world.Service<OutsideServices>().localAds();
  EXPECT_TRUE(ads.SetFillRate(0.3f));
  // NaN is listed because every ordered comparison with it is false, so a check written as "below
  // 0 or above 1" would let it through.
  for (float bad : {-0.1f, 1.1f, std::numeric_limits<float>::quiet_NaN()}) EXPECT_FALSE(ads.SetFillRate(bad));
  // The accepted 0.3 must survive the three refusals after it.
  EXPECT_FLOAT_EQ(ads.settings().fillRate, 0.3f);
}

TEST(LocalAnalytics, EventsBeforeStartUpAreKeptAndAnUnwritableFolderIsReportedOnce) {
  // The log is shared, and the count at the end would include matching lines left by an earlier
  // test.
  Log::Clear();
  const auto dir = std::filesystem::temp_directory_path() / "sundae-ads-analytics";
  std::filesystem::remove_all(dir);
  World world;
  world.SetDataDir(dir.string());
  LocalAnalytics analytics(world);
  // Sent before Initialize, so it has to wait in memory; no file may exist yet. It must later come
  // out as the first line, ahead of the event with value 3.
  analytics.DesignEvent("Ads", 2);
  EXPECT_FALSE(std::filesystem::exists(analytics.path()));
  analytics.Initialize();
  analytics.DesignEvent("Ads", 3);
  // Read while the analytics object is still alive, so both lines must already have reached the
  // file and not wait for its destructor.
  std::ifstream in(analytics.path());
  std::string first, second;
  std::getline(in, first);
  std::getline(in, second);
  EXPECT_EQ(first.rfind(R"({"type":"design","event":"Ads","value":2.0,"time":)", 0), 0u) << first;
  EXPECT_NE(second.find(R"("value":3.0)"), std::string::npos) << second;

  // A data folder that is a plain file cannot hold the analytics file.
  const auto blocker = dir / "blocker";
  std::ofstream(blocker) << "x";
  // The folder is swapped after start-up, so the next event must use the world's current one. A
  // path below a plain file fails whatever the user's rights are, which removing write permission
  // would not ensure.
  world.SetDataDir(blocker.string());
  analytics.DesignEvent("Ads", 1);
  analytics.DesignEvent("Ads", 4);
  int errors = 0;
  // Each matching line adds 1. Two events fail, but one report is expected.
  for (const auto& l : Log::Lines()) errors += l.find("analytics: cannot write") != std::string::npos;
  EXPECT_EQ(errors, 1);
  std::filesystem::remove_all(dir);
}

TEST(LocalAnalytics, AFullFileMovesToTheOldOneSoTheTwoStayBounded) {
  const auto dir = std::filesystem::temp_directory_path() / ("sundae-ads-rotate-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  // Made by hand because the test puts files here before the first event is written.
  std::filesystem::create_directories(dir);
  World world;
  world.SetDataDir(dir.string());
  LocalAnalytics analytics(world);
  analytics.Initialize();
  auto read = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const std::string old = analytics.path() + LocalAnalytics::kOldSuffix;
  // The unnamed stream closes at the end of the statement, so the text is on disk before analytics
  // looks at the folder.
  std::ofstream(old) << "the oldest events\n";
  // One line short of full: the next event still fits, the one after it does not.
  const std::string full(LocalAnalytics::kRotateBytes - 100, 'x');
  std::ofstream(analytics.path(), std::ios::binary) << full;
  // An event line has 50 characters before its time value. One fits in the 100 bytes left, but two
  // need more than 100, so the second must trigger the move.
  analytics.DesignEvent("Ads", 1);
  EXPECT_EQ(read(old), "the oldest events\n");
  const std::string withOne = read(analytics.path());
  EXPECT_GT(withOne.size(), full.size());
  EXPECT_LE(withOne.size(), static_cast<size_t>(LocalAnalytics::kRotateBytes));
  analytics.DesignEvent("Ads", 2);
  EXPECT_EQ(read(old), withOne) << "the full file became the old one, replacing the oldest";
  const std::string fresh = read(analytics.path());
  EXPECT_EQ(fresh.rfind(R"({"type":"design","event":"Ads","value":2.0)", 0), 0u) << fresh;
  // The first newline being the last character proves that the new file holds just the event that
  // did not fit.
  EXPECT_EQ(fresh.find('\n'), fresh.size() - 1) << "one line";
  std::filesystem::remove_all(dir);
}

TEST(LocalAnalytics, OnlyAnEarlierFileOfEventsIsReplacedWhenAFullOneMovesAside) {
  namespace fs = std::filesystem;
  const auto root = fs::temp_directory_path() / ("sundae-ads-rotate-odd-" + std::to_string(::getpid()));
  const std::string full(LocalAnalytics::kRotateBytes - 10, 'x');
  for (const test::NotAFile& occupant : test::NotAFiles()) {
    SCOPED_TRACE(occupant.label);
    fs::remove_all(root);
    fs::create_directories(root / "data");
    World world;
    world.SetDataDir((root / "data").string());
    LocalAnalytics analytics(world);
    analytics.Initialize();
    const fs::path old = analytics.path() + LocalAnalytics::kOldSuffix;
    if (!occupant.make(old, root / "outside")) continue;  // a device needs the superuser
    std::ofstream(analytics.path(), std::ios::binary) << full;
    Log::Clear();
    analytics.DesignEvent("Ads", 1);  // the file is full: it would move to the old one's place
    analytics.DesignEvent("Ads", 2);
    EXPECT_EQ(fs::symlink_status(old).type(), occupant.type) << "what is there stays";
    EXPECT_EQ(fs::file_size(analytics.path()), full.size()) << "the full file stays where it is";
    if (fs::exists(test::OutsideFile(root / "outside"))) {
      std::ifstream in(test::OutsideFile(root / "outside"));
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), test::kOutsideText);
    }
    int lines = 0;
    for (const auto& l : Log::Lines())
      lines += l.find("cannot move it to " + old.string()) != std::string::npos &&
               l.find(occupant.says) != std::string::npos && l.find("never replaced") != std::string::npos;
    EXPECT_EQ(lines, 1) << "said once";
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace sundae
