#include <gtest/gtest.h>

#include <fstream>

#include "progression/GameConfig.h"
#include "sdk/StandInSdk.h"
#include "sdk/VelorApp.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace game;

namespace {

// An SDK whose game settings the test replaces at will; nothing else is used here.
class SettingsOnlySdk : public sdk::IPublisherSdk {
public:
    // Replaces the whole snapshot rather than merging into it, so a key missing from the new
    // settings is back at its default. The revision rises with each call, and that change is what
    // makes a reader fetch again.
    void Publish(nlohmann::json settings) {
        _snapshot.gameSettings = std::move(settings);
        ++_snapshot.revision;
    }
    int reads = 0;

    void Initialize(const sdk::VelorConfig&) override {}
    bool IsInitialized() const override { return true; }
    void ShowBanner() override {}
    void HideBanner() override {}
    void ShowInterstitial(std::string_view) override {}
    bool IsRewardedAvailable(std::string_view) override { return false; }
    void ShowRewarded(std::string_view, sdk::RewardedCallback) override {}
    void LevelStarted(int) override {}
    void LevelCompleted(int, int) override {}
    void ShowRateApp() override {}
    std::uint64_t GameSettingsRevision() const override { return _snapshot.revision; }
    sdk::GameSettingsSnapshot GameSettings() const override {
        // The interface makes this method const, so counting the read needs the cast.
        ++const_cast<SettingsOnlySdk*>(this)->reads;
        return _snapshot;
    }
    void Pump() override {}

private:
    sdk::GameSettingsSnapshot _snapshot;
};

class GameConfigTest : public ::testing::Test {
protected:
    void TearDown() override { VelorApp::Reset(); }
    testsupport::LogCapture log;
};

}  // namespace

TEST_F(GameConfigTest, WithoutAnSdkTheDefaultsApply) {
    EXPECT_EQ(GameConfig().ToJson(), VelorGameConfig().ToJson());
}

TEST_F(GameConfigTest, EachRevisionIsReadAndCheckedOnceWithItsWarningsOnce) {
    auto fake = std::make_shared<SettingsOnlySdk>();
    RemoteGameConfig config;
    // Two values are refused and one stands: 0 is not a positive step, "ten" is not a number, 3 is
    // fine.
    fake->Publish({{"stepPrizeCoin", 0}, {"game_over_shots", "ten"}, {"progress_low", 3}});
    for (int frame = 0; frame < 3; ++frame) {
        const auto& record = config.Get(fake);
        EXPECT_EQ(record.stepPrizeCoin, 5);
        EXPECT_EQ(record.game_over_shots, 10);
        EXPECT_EQ(record.progress_low, 3);
    }
    // Three calls but one read, and one warning for each refused value rather than one per frame.
    EXPECT_EQ(fake->reads, 1);
    EXPECT_EQ(log.Messages(spdlog::level::warn).size(), 2u);

    fake->Publish({{"progress_low", 4}});
    EXPECT_EQ(config.Get(fake).progress_low, 4);
    EXPECT_EQ(config.Get(fake).stepPrizeCoin, 5);

    // Another SDK is another source, even with the same revision number.
    auto other = std::make_shared<SettingsOnlySdk>();
    // Two calls bring this SDK to the same revision as the first one. A cache keyed on the number
    // alone would still answer 4 here.
    other->Publish({{"progress_low", 6}});
    other->Publish({{"progress_low", 8}});
    EXPECT_EQ(config.Get(other).progress_low, 8);
    EXPECT_EQ(config.Get(nullptr).progress_low, 7);
}

TEST_F(GameConfigTest, TheGamesSdkSuppliesTheRecordOnceInitialised) {
    testsupport::TempDir folder;
    std::ofstream(folder / "remote.json")
        << R"({"game_settings": {"game_over_shots": 4, "stageTemplate": "q", "levels_shots_count": "level_0010=2"}})";
    sdk::StandInSettings settings;
    settings.dataDir = folder.Path();
    settings.contentDir = folder.Path();
    settings.remoteConfigPath = folder / "remote.json";
    auto standIn = std::make_shared<sdk::StandInSdk>(settings);
    VelorApp::Init(standIn, "");
    // The wait is bounded, and a timeout ends the test here because the expectations below need
    // the remote values.
    ASSERT_TRUE(standIn->WaitUntilInitialized(std::chrono::seconds(5)));

    EXPECT_EQ(GameConfig().game_over_shots, 4);
    EXPECT_EQ(GameConfig().stageTemplate, "sssssc");
    EXPECT_TRUE(log.Contains("\"stageTemplate\"", spdlog::level::warn));
    EXPECT_EQ(GameConfig().GetRemoteShotsCount("level_0010"), 2);

    VelorApp::Reset();
    EXPECT_EQ(GameConfig().game_over_shots, 10);
}

TEST_F(GameConfigTest, AScopedConfigIsWhatReadersSeeWhileItLives) {
    {
        VelorGameConfig mine;
        mine.gift_per_level = 3;
        ScopedGameConfig outer(mine);
        EXPECT_EQ(GameConfig().gift_per_level, 3);
        {
            // The inner scope starts from fresh defaults, not from the outer record, and hides it
            // until the block ends. Config() changes the record in place, so readers see 4 at
            // once. Scopes have to end in reverse order for the outer 3 to come back.
            ScopedGameConfig inner(VelorGameConfig{});
            inner.Config().gift_per_level = 4;
            EXPECT_EQ(GameConfig().gift_per_level, 4);
        }
        EXPECT_EQ(GameConfig().gift_per_level, 3);
    }
    EXPECT_EQ(GameConfig().gift_per_level, 10);
}
