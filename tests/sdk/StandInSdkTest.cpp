#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sdk/StandInSdk.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace sdk;
using namespace std::chrono_literals;

namespace {

// The temporary stream closes at the end of the statement, so the whole text is on disk before an
// SDK is built to read it.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened gives an empty list, which then fails the caller's comparison.
std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class StandInSdkTest : public ::testing::Test {
protected:
    // SDKs built from these settings within one test share the data folder, and so append to the
    // same call log.
    StandInSettings Settings(AdvertPolicy policy = {}) {
        StandInSettings s;
        s.dataDir = data.Path();
        s.contentDir = content.Path();
        s.advertPolicy = policy;
        return s;
    }

    // Declared before any SDK so that it outlives the SDK's background thread.
    testsupport::LogCapture log;
    testsupport::TempDir data;
    // Kept apart from the data folder, so that a configuration file placed here can only be found
    // by the content lookup.
    testsupport::TempDir content;
};

}  // namespace

// ---- Set-up and the remote configuration -----------------------------------------------------

TEST_F(StandInSdkTest, AFifoAsTheFileIsNotWaitedOnTheDefaultsApplyWithAWarning) {
    // Nobody ever writes into this FIFO: a loader that opened it for a blocking read would
    // never initialise.
    auto fifo = data / "remote.fifo";
    // Asserted because without the FIFO the path would merely be missing, which is a different
    // case with a different warning.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    auto settings = Settings();
    settings.remoteConfigPath = fifo;
    StandInSdk sdk(settings);
    sdk.Initialize({});

    ASSERT_TRUE(sdk.WaitUntilInitialized(30s));
    auto snapshot = sdk.GameSettings();
    // The defaults are published as a first revision holding an empty object, so readers get a
    // usable snapshot even when loading failed.
    EXPECT_EQ(snapshot.revision, 1u);
    EXPECT_EQ(snapshot.gameSettings, nlohmann::json::object());
    EXPECT_TRUE(log.Contains(fifo.string(), spdlog::level::warn));
    EXPECT_TRUE(log.Contains("not a regular file", spdlog::level::warn));
}

// Adds one source at a time over the same folders: none, then the content file, then an explicit
// path. The content file is still there in the last step, so reading 0.75 and not 0.25 shows that
// the setting wins.
TEST_F(StandInSdkTest, TheFileComesFromTheSettingElseTheContentFolderElseNowhere) {
    {
        StandInSdk sdk(Settings());
        sdk.Initialize({});
        ASSERT_TRUE(sdk.WaitUntilInitialized(5s));
        EXPECT_EQ(sdk.GameSettings().gameSettings, nlohmann::json::object());
    }
    WriteFile(content / StandInSdk::REMOTE_CONFIG_FILE_NAME, R"({"game_settings": {"keyChance": 0.25}})");
    {
        StandInSdk sdk(Settings());
        sdk.Initialize({});
        ASSERT_TRUE(sdk.WaitUntilInitialized(5s));
        EXPECT_EQ(sdk.GameSettings().gameSettings, nlohmann::json({{"keyChance", 0.25}}));
    }
    // The "other" member lies outside "game_settings" and must not show up in the snapshot.
    WriteFile(data / "mine.json", R"({"game_settings": {"keyChance": 0.75}, "other": 1})");
    {
        auto settings = Settings();
        settings.remoteConfigPath = data / "mine.json";
        StandInSdk sdk(settings);
        sdk.Initialize({});
        ASSERT_TRUE(sdk.WaitUntilInitialized(5s));
        EXPECT_EQ(sdk.GameSettings().gameSettings, nlohmann::json({{"keyChance", 0.75}}));
    }
}

TEST_F(StandInSdkTest, AnUnusableFileGivesNoSettingsWithAWarningAndStillInitialises) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: the file does not exist.
        const char* warning;
    };
    // The rows fail at successive stages: reading the file, parsing it, finding the member,
    // checking its type. An empty file can be read, so it counts as bad JSON and not as missing.
    for (const Case& c :
         {Case{"missing", nullptr, "cannot be read"}, Case{"bad", "{\"game_settings\": {", "not valid JSON"},
          Case{"empty", "", "not valid JSON"}, Case{"array", "[1, 2]", "no \"game_settings\""},
          Case{"none", "{\"settings\": {}}", "no \"game_settings\""},
          Case{"string", "{\"game_settings\": \"x\"}", "is not an object"}}) {
        // The capture lasts for the whole test and some rows expect the same warning, so without
        // this an earlier row's message could satisfy a later one.
        log.Clear();
        auto path = data / (std::string(c.name) + ".json");
        if (c.text) WriteFile(path, c.text);
        auto settings = Settings();
        settings.remoteConfigPath = path;
        StandInSdk sdk(settings);
        sdk.Initialize({});
        ASSERT_TRUE(sdk.WaitUntilInitialized(5s)) << c.name;
        EXPECT_EQ(sdk.GameSettings().gameSettings, nlohmann::json::object()) << c.name;
        EXPECT_TRUE(log.Contains(c.warning, spdlog::level::warn)) << c.name;
    }
}

TEST_F(StandInSdkTest, TheApplicationKeyIsNeverLoggedNorWritten) {
    const std::string key = "qwzxkey";
    StandInSdk sdk(Settings());
    VelorConfig config;
    config.appKey = key;
    sdk.Initialize(config);
    ASSERT_TRUE(sdk.WaitUntilInitialized(5s));
    // Puts at least one line in the call log, so that the search of the file below has something
    // to look through.
    sdk.LevelStarted(1);

    // Shows that the key reached Initialize and that messages are being captured; otherwise
    // finding no key in them would prove nothing.
    EXPECT_TRUE(log.Contains("application key set"));
    for (const auto& message : log.Messages()) EXPECT_EQ(message.find(key), std::string::npos) << message;
    std::ifstream in(sdk.CallLogPath());
    std::stringstream written;
    written << in.rdbuf();
    EXPECT_EQ(written.str().find(key), std::string::npos);

    StandInSdk unset(Settings());
    unset.Initialize({});
    // The two messages cannot be confused, since "application key set" is not part of "application
    // key not set". There is no wait here, so the message has to be logged before Initialize
    // returns.
    EXPECT_TRUE(log.Contains("application key not set"));
}

// ---- Adverts ---------------------------------------------------------------------------------

TEST_F(StandInSdkTest, EachPolicyAnswersAndClosesTheRewardedAdvertOnceAndLater) {
    struct Case {
        const char* policy;
        bool available;
        bool success;
    };
    // An unavailable advert can still be shown: its callback runs all the same, with false, so a
    // caller waiting for the answer is not left hanging.
    for (const Case& c : {Case{"available-success", true, true}, Case{"available-failure", true, false},
                          Case{"unavailable", false, false}}) {
        StandInSdk sdk(Settings(*ParseAdvertPolicy(c.policy)));
        EXPECT_EQ(sdk.IsRewardedAvailable("ad_rewarded_skip"), c.available) << c.policy;

        std::vector<bool> results;
        sdk.ShowRewarded("ad_rewarded_skip", [&](bool success) { results.push_back(success); });
        // The result must not arrive during ShowRewarded, so the caller can finish its own work
        // before the callback runs.
        EXPECT_TRUE(results.empty()) << c.policy << ": called inside the show";
        sdk.Pump();
        // A second pump would expose a callback that stayed queued after it had run.
        sdk.Pump();
        EXPECT_EQ(results, std::vector<bool>{c.success}) << c.policy;
        EXPECT_EQ(sdk.PendingCallbackCount(), 0u);
    }
}

// The first pump delivers only what was queued when it began: "gift" and "skip". "percent" is
// queued while "gift" runs, so it waits for the second pump. A pump that drained until empty would
// never return if a callback kept showing adverts.
TEST_F(StandInSdkTest, AnAdvertShownFromACallbackClosesAtTheNextPump) {
    StandInSdk sdk(Settings());
    std::vector<std::string> order;
    sdk.ShowRewarded("ad_rewarded_gift", [&](bool) {
        order.push_back("gift");
        sdk.ShowRewarded("ad_rewarded_percent", [&](bool) { order.push_back("percent"); });
    });
    sdk.ShowRewarded("ad_rewarded_skip", [&](bool) { order.push_back("skip"); });
    sdk.Pump();
    EXPECT_EQ(order, (std::vector<std::string>{"gift", "skip"}));
    sdk.Pump();
    EXPECT_EQ(order, (std::vector<std::string>{"gift", "skip", "percent"}));
}

TEST_F(StandInSdkTest, ACallbackThatThrowsDoesNotLoseOrRepeatTheOthers) {
    StandInSdk sdk(Settings());
    int calls = 0;
    sdk.ShowRewarded("a", [&](bool) {
        ++calls;
        throw std::runtime_error("boom");
    });
    sdk.ShowRewarded("b", [&](bool) { ++calls; });
    // The exception passes out of Pump to the caller. "a" must already be off the queue by then,
    // or the later pumps would run it again and the count would pass 2; "b" must still get its one
    // call.
    EXPECT_THROW(sdk.Pump(), std::runtime_error);
    sdk.Pump();
    sdk.Pump();
    EXPECT_EQ(calls, 2);
}

TEST_F(StandInSdkTest, TheRandomPolicyReplaysFromItsSeedAndGivesBothAnswers) {
    // Each round records the availability and then the delivered result, so 32 rounds give 64
    // answers when each advert closes once. Every run has a new SDK but the same data folder, so a
    // replay may depend on the seed alone and not on the log left by earlier runs.
    auto play = [&](std::uint64_t seed) {
        StandInSdk sdk(Settings({AdvertPolicyKind::Random, seed}));
        std::vector<bool> answers;
        for (int i = 0; i < 32; ++i) {
            answers.push_back(sdk.IsRewardedAvailable("p"));
            sdk.ShowRewarded("p", [&](bool success) { answers.push_back(success); });
            sdk.Pump();
        }
        return answers;
    };
    auto first = play(7);
    EXPECT_EQ(play(7), first);
    // Two seeds could in principle give equal answers, but both are fixed, so this comparison
    // comes out the same on every run.
    EXPECT_NE(play(8), first);
    EXPECT_NE(std::count(first.begin(), first.end(), true), 0);
    EXPECT_NE(std::count(first.begin(), first.end(), false), 0);
}

// ---- The call log ----------------------------------------------------------------------------

TEST_F(StandInSdkTest, EveryCallIsAppendedAsOneJsonLine) {
    StandInSettings settings = Settings({AdvertPolicyKind::AvailableFailure});
    // With the default pacing an interstitial at level 1 is declined, and the log would hold an
    // "interstitial_declined" line instead.
    settings.pacing = sdk::AdvertPacing::Unpaced();
    StandInSdk sdk(settings);
    sdk.ShowBanner();
    sdk.LevelStarted(1);
    sdk.ShowInterstitial("ad_interstitial_default");
    sdk.ShowRewarded("ad_rewarded_coinsx5", [](bool) {});
    // The closing line is written here and not by ShowRewarded, which is why it takes number 5,
    // ahead of the completed level.
    sdk.Pump();
    sdk.LevelCompleted(3, 0);
    sdk.ShowRateApp();
    sdk.HideBanner();

    EXPECT_EQ(sdk.CallLogPath(), data / "analytics.jsonl");
    // Lines are compared as text, so the order of the members is part of the format, as is a
    // sequence that starts at 1 and grows by one per line.
    EXPECT_EQ(ReadLines(sdk.CallLogPath()),
              (std::vector<std::string>{
                  R"({"event":"banner_show","seq":1})",
                  R"({"event":"level_started","level":1,"seq":2})",
                  R"({"event":"interstitial","placement":"ad_interstitial_default","seq":3})",
                  R"({"event":"rewarded_show","placement":"ad_rewarded_coinsx5","available":true,"seq":4})",
                  R"({"event":"rewarded_closed","placement":"ad_rewarded_coinsx5","success":false,"seq":5})",
                  R"({"event":"level_completed","level":3,"score":0,"seq":6})",
                  R"({"event":"rate_app","seq":7})",
                  R"({"event":"banner_hide","seq":8})",
              }));
}

// ---- Pacing ----------------------------------------------------------------------------------

TEST_F(StandInSdkTest, InterstitialsWaitForTheFirstLevelsAndSecondsThenComeAtMostOnceAMinuteOfGameTime) {
    double now = 0;
    StandInSettings settings = Settings();
    // The SDK takes game time from this function, so assigning to the variable moves the clock
    // without any real waiting.
    settings.gameClock = [&now] { return now; };
    StandInSdk sdk(settings);
    struct Case {
        int levelStarted;
        double gameSeconds;
        const char* placement;
        const char* declined;  // nullptr: shown
    };
    // Level 3 is still too early even at 200 seconds. The minute runs from the last advert shown,
    // whatever its placement: after the one at 40, 99.9 is too soon (59.9 seconds) and 100 is
    // allowed (exactly 60). The refusal at 150 does not restart the wait, so 161 passes, 61
    // seconds after 100.
    const Case cases[] = {
        {1, 0, "ad_interstitial_default", "first levels"},
        {3, 200, "ad_interstitial_failed", "first levels"},
        {4, 29.9, "ad_interstitial_default", "first seconds"},
        {4, 40, "ad_interstitial_default", nullptr},
        {5, 99.9, "ad_interstitial_failed", "too soon"},
        {5, 100, "ad_interstitial_failed", nullptr},
        {6, 150, "ad_interstitial_default", "too soon"},
        {6, 161, "ad_interstitial_default", nullptr},
    };
    for (const Case& c : cases) {
        sdk.LevelStarted(c.levelStarted);
        now = c.gameSeconds;
        sdk.ShowInterstitial(c.placement);
    }
    std::vector<std::string> expected;
    int seq = 0;
    for (const Case& c : cases) {
        expected.push_back(
            fmt::format(R"({{"event":"level_started","level":{},"seq":{}}})", c.levelStarted, ++seq));
        if (c.declined)
            expected.push_back(
                fmt::format(R"({{"event":"interstitial_declined","placement":"{}","reason":"{}","seq":{}}})",
                            c.placement, c.declined, ++seq));
        else
            expected.push_back(
                fmt::format(R"({{"event":"interstitial","placement":"{}","seq":{}}})", c.placement, ++seq));
    }
    EXPECT_EQ(ReadLines(sdk.CallLogPath()), expected);
}

TEST_F(StandInSdkTest, TheRatePopUpIsShownOnceAndLaterRequestsAreDeclined) {
    StandInSdk sdk(Settings());
    for (int i = 0; i < 3; ++i) sdk.ShowRateApp();
    // Declined requests are logged too, under their own event name and with their own sequence
    // numbers.
    EXPECT_EQ(ReadLines(sdk.CallLogPath()), (std::vector<std::string>{
                                                R"({"event":"rate_app","seq":1})",
                                                R"({"event":"rate_app_declined","seq":2})",
                                                R"({"event":"rate_app_declined","seq":3})",
                                            }));
}

TEST_F(StandInSdkTest, TheLogIsAppendedToAndItsFolderCreated) {
    auto settings = Settings();
    // Neither level of this path exists yet, so the SDK has to create the parent folder as well.
    settings.dataDir = data / "new" / "folder";
    {
        StandInSdk sdk(settings);
        sdk.LevelStarted(1);
    }
    // The first SDK is gone by now, as after a restart. Its line stays in the file but the
    // numbering starts again at 1, so "seq" is unique only within one SDK's lifetime.
    StandInSdk sdk(settings);
    sdk.LevelStarted(2);
    EXPECT_EQ(ReadLines(sdk.CallLogPath()),
              (std::vector<std::string>{R"({"event":"level_started","level":1,"seq":1})",
                                        R"({"event":"level_started","level":2,"seq":1})"}));
}
