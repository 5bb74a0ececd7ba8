// The game manager: the default quality for a device, the skin price, the rate pop-up and the
// counting of won levels.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/EventList.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "core/Haptics.h"
#include "core/PlatformInfo.h"
#include "engine/input/Input.h"
#include "economy/StatisticsManager.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Graphic.h"
#include "progression/VelorGameConfig.h"
#include "runner/GameSession.h"
#include "sdk/VelorApp.h"
#include "support/TempDir.h"

namespace {

using game::GameManager;
using game::GraphicsDevice;
using game::PlatformInfo;

// Every other field keeps PlatformInfo's default. Cores, memory and API level are adjacent ints,
// so swapped arguments would still compile.
PlatformInfo Device(GraphicsDevice device, int cores, int memoryMb, int api) {
    PlatformInfo info;
    info.graphicsDevice = device;
    info.processorCount = cores;
    info.systemMemoryMb = memoryMb;
    info.androidApiLevel = api;
    return info;
}

// The rows pin the order of the decision. OpenGL ES 2 is low although 8 cores, 8000 MB and API 33
// pass the limits. Vulkan and OpenGL ES 3 go by the hardware, whatever is configured: Vulkan with
// 8 cores is high from a configured false, with 4 cores low from a configured true. The Null and
// Other rows expect the configured value back. The limits are inclusive: exactly 6 cores, 3500 MB
// and API 26 is high, while 3000 MB or API 25 alone is enough for low.
TEST(GameManagerQuality, TheInterfaceThenTheDeviceDecideTheDefaultQuality) {
    game::VelorGameConfig config;  // 6 cores, 3500 MB, API 26
    struct Case {
        bool configured;
        PlatformInfo device;
        bool high;
    } cases[] = {
        {true, Device(GraphicsDevice::OpenGLES2, 8, 8000, 33), false},
        {true, Device(GraphicsDevice::Vulkan, 4, 8000, 33), false},
        {false, Device(GraphicsDevice::Vulkan, 8, 8000, 33), true},
        {true, Device(GraphicsDevice::OpenGLES3, 8, 3000, 33), false},
        {true, Device(GraphicsDevice::OpenGLES3, 8, 4000, 25), false},
        {true, Device(GraphicsDevice::OpenGLES3, 6, 3500, 26), true},
        {false, Device(GraphicsDevice::Null, 8, 8000, 33), false},
        {true, Device(GraphicsDevice::Other, 8, 8000, 33), true},
        {true, Device(GraphicsDevice::OpenGLCore, 8, 8000, PlatformInfo::DESKTOP_API_LEVEL), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameManager::ChooseHighQuality(c.configured, c.device, config), c.high)
            << static_cast<int>(c.device.graphicsDevice) << " cores " << c.device.processorCount << " memory "
            << c.device.systemMemoryMb << " api " << c.device.androidApiLevel;
}

// The whole setting has to be a number: "23" gives 23, but "23x" falls back to the desktop level
// just as a null or empty setting does, rather than being read as 23.
TEST(GameManagerQuality, WithoutAnAndroidRuntimeTheApiLevelComesFromTheSetting) {
    EXPECT_EQ(PlatformInfo::ApiLevelFromSetting(nullptr), PlatformInfo::DESKTOP_API_LEVEL);
    EXPECT_EQ(PlatformInfo::ApiLevelFromSetting(""), PlatformInfo::DESKTOP_API_LEVEL);
    EXPECT_EQ(PlatformInfo::ApiLevelFromSetting("23"), 23);
    EXPECT_EQ(PlatformInfo::ApiLevelFromSetting("23x"), PlatformInfo::DESKTOP_API_LEVEL);
    // The fallback has to reach the configured minimum, or a desktop with ample cores and memory
    // would be turned down for its API level alone.
    EXPECT_GE(PlatformInfo::DESKTOP_API_LEVEL, game::VelorGameConfig{}.hd_min_api);
    // Detection reads the machine the test runs on, so just lower bounds can be expected of it.
    PlatformInfo detected = PlatformInfo::Detect();
    EXPECT_GE(detected.processorCount, 1);
    EXPECT_GT(detected.systemMemoryMb, 0);
}

// With the flag set the price is base * factor^(n - 1): 100 * 2^2 = 400 for n = 3, and 100 * 2^-1
// = 50 for n = 0, so the power can't be computed in whole numbers. Without it the price is n *
// base, 3 * 100 = 300, and the factor plays no part.
TEST(GameManagerCost, TheNextSkinCostsByTheRuleChosen) {
    EXPECT_EQ(GameManager::CostOf(3, true, 100, 2), 400);
    EXPECT_EQ(GameManager::CostOf(0, true, 100, 2), 50);
    EXPECT_EQ(GameManager::CostOf(3, false, 100, 2), 300);
    EXPECT_EQ(GameManager::CostOf(0, false, 100, 2), 0);
    // Prices beyond int are held at its top, not wrapped (nor left undefined).
    EXPECT_EQ(GameManager::CostOf(12, true, 100000, 1000), 2147483647);
    // The product here is about 2.1e14, far past int, so the linear rule needs the same cap as the
    // power rule.
    EXPECT_EQ(GameManager::CostOf(2147483647, false, 100000, 2), 2147483647);
}

// The stand-in SDK, counting what the game manager asks of it.
class CountingSdk : public sdk::IPublisherSdk {
public:
    // Shares ownership of the wrapped SDK. Level starts, completions and rate requests are
    // recorded here and not passed on; the other calls go through, so the game still gets its
    // settings and callbacks.
    explicit CountingSdk(std::shared_ptr<sdk::IPublisherSdk> inner) : _inner(std::move(inner)) {}
    void Initialize(const sdk::VelorConfig& config) override { _inner->Initialize(config); }
    bool IsInitialized() const override { return _inner->IsInitialized(); }
    void ShowBanner() override { _inner->ShowBanner(); }
    void HideBanner() override { _inner->HideBanner(); }
    void ShowInterstitial(std::string_view p) override { _inner->ShowInterstitial(p); }
    bool IsRewardedAvailable(std::string_view p) override { return _inner->IsRewardedAvailable(p); }
    void ShowRewarded(std::string_view p, sdk::RewardedCallback cb) override { _inner->ShowRewarded(p, std::move(cb)); }
    void LevelStarted(int n) override { started.push_back(n); }
    void LevelCompleted(int n, int score) override {
        completedLevels.push_back(n);
        // Level 3 with score 0 becomes 3000. The bound keeps n * 1000 inside int: 999999 gives
        // 999999000, while a level at the top of int would overflow. Such levels are still seen in
        // completedLevels, which takes the plain number.
        if (n < 1000000) completed.push_back(n * 1000 + score);  // level and score in one number
    }
    void ShowRateApp() override { ++rateShown; }
    std::uint64_t GameSettingsRevision() const override { return _inner->GameSettingsRevision(); }
    sdk::GameSettingsSnapshot GameSettings() const override { return _inner->GameSettings(); }
    void Pump() override { _inner->Pump(); }

    std::vector<int> started, completed, completedLevels;
    int rateShown = 0;

private:
    std::shared_ptr<sdk::IPublisherSdk> _inner;
};

class GameManagerSession : public ::testing::Test {
protected:
    // The session is built first, so the SDK wrapped here is the one in place after its
    // construction. The scene is left to each test, which lets a test set saved counters or a
    // device override before loading, with the counting SDK already installed.
    void SetUp() override {
        settings.dataDir = temp.Path() / "data";
        session = std::make_unique<runner::GameSession>(settings);
        sdk = std::make_shared<CountingSdk>(game::VelorApp::SdkShared());
        game::VelorApp::Init(sdk, "");
    }
    // The session ends while its data directory and the SDK still exist. The override outlives a
    // fixture, so it is cleared here, or the next test would run on this one's device.
    void TearDown() override {
        session.reset();
        PlatformInfo::SetOverride(std::nullopt);
    }
    testsupport::TempDir temp;
    runner::SessionSettings settings;
    std::unique_ptr<runner::GameSession> session;
    std::shared_ptr<CountingSdk> sdk;
};

// SaveProgress stands for a won level, so no stage has to be played. Asking for the pop-up after
// each win shows the threshold: the counts 1 and 2 give nothing, 3 is the first above two, and
// later wins ask again.
TEST_F(GameManagerSession, TheRatePopUpWaitsForMoreThanTwoCompletedLevels) {
    session->LoadGameScene();
    GameManager* manager = GameManager::Instance();
    std::vector<int> shownAfter;
    for (int won = 1; won <= 5; ++won) {
        manager->SaveProgress();
        int before = sdk->rateShown;
        manager->ShowRateAppPopup();
        if (sdk->rateShown > before) shownAfter.push_back(won);
    }
    EXPECT_EQ(shownAfter, (std::vector<int>{3, 4, 5}));
    // Each counted level is saved and reported with the count so far and score 0.
    EXPECT_EQ(sdk->completed, (std::vector<int>{1000, 2000, 3000, 4000, 5000}));
    EXPECT_EQ(game::StatisticsManager::CompletedLevelCount(), 5);
    EXPECT_EQ(game::StatisticsManager::CompletedSimpleLevelCount(), 5);
}

// Counters saved at the top of int (a save from a very long game, or a broken one) stay there.
TEST_F(GameManagerSession, LevelCountersAtTheTopOfIntStayThereAsLevelsAreWon) {
    constexpr int MAX = 2147483647;
    // Saved before the scene loads, so that the game starts from these counts.
    game::StatisticsManager::SetCompletedLevelCount(MAX);
    game::StatisticsManager::SetCompletedSimpleLevelCount(MAX);
    int firstLoadEnds = 0;
    // The key names the subscription so that the same one can be removed later; the callback is
    // the lambda, not the function given here.
    auto key = game::CallbackKey::Make(&firstLoadEnds, &engine::Application::ResetQuit);
    game::GameEvents::FirstLoadEnd.Subscribe(key, [&] { ++firstLoadEnds; });
    session->LoadGameScene();
    // The frame limit turns a load that never ends into a failed assertion instead of a hang.
    for (int frame = 0; frame < 600 && firstLoadEnds == 0; ++frame) session->Step();
    // Removed before the assertion, which may leave the test early: the lambda refers to a local
    // that would then be gone.
    game::GameEvents::FirstLoadEnd.Unsubscribe(key);
    ASSERT_EQ(firstLoadEnds, 1);
    GameManager* manager = GameManager::Instance();
    manager->SaveProgress();
    manager->SaveProgress();
    EXPECT_EQ(game::StatisticsManager::CompletedLevelCount(), MAX);
    EXPECT_EQ(game::StatisticsManager::CompletedSimpleLevelCount(), MAX);
    EXPECT_EQ(sdk->completedLevels, (std::vector<int>{MAX, MAX}));
    // With nothing completed the first start is reported as level 1, one above the count. Here
    // that one more would pass the top of int, so the reported level has to stay at MAX too.
    manager->Next();
    ASSERT_FALSE(sdk->started.empty());
    EXPECT_EQ(sdk->started.back(), MAX);
}

// A screen's button and a flow may both go on after one ending: the second call finds the
// chosen level already on its way and does nothing, until the next level has been chosen.
TEST_F(GameManagerSession, ASecondNextForOneEndingDoesNotMoveOnAgain) {
    int loadEnds = 0;
    auto key = game::CallbackKey::Make(&loadEnds, &engine::Application::ResetQuit);
    game::GameEvents::LoadEnd.Subscribe(key, [&] { ++loadEnds; });
    session->LoadGameScene();
    // The starting stage, then the first real level, which follows it at once.
    for (int frame = 0; frame < 1200 && loadEnds < 2; ++frame) session->Step();
    ASSERT_EQ(loadEnds, 2);
    GameManager* manager = GameManager::Instance();
    manager->NextLoadEnd();  // as a won level does: the next one is chosen and loading
    // Taken after the next level is chosen and before Next is called, so the difference counts the
    // starts reported by Next.
    std::size_t started = sdk->started.size();
    manager->Next();
    manager->Next();
    for (int frame = 0; frame < 600 && loadEnds < 3; ++frame) session->Step();
    ASSERT_EQ(loadEnds, 3);
    manager->Next();  // late, after the stage it asked for has come
    // Runs its full length with no early exit, since the point is that no fourth load arrives.
    for (int frame = 0; frame < 300; ++frame) session->Step();
    game::GameEvents::LoadEnd.Unsubscribe(key);
    EXPECT_EQ(loadEnds, 3);
    EXPECT_EQ(sdk->started.size(), started + 1) << "the level start is reported once";
    // The next choice makes the step available again.
    manager->NextLoadEnd();
    // No frame is stepped before the check, so the start has to be reported within Next itself.
    manager->Next();
    EXPECT_EQ(sdk->started.size(), started + 2);
}

TEST_F(GameManagerSession, AnOpenGlEs2DeviceStartsInLowQualityWhateverTheSceneSays) {
    // Set before the scene loads, because the quality is settled by the end of the first frame.
    // Cores, memory and API level all pass the limits, leaving the graphics interface as the sole
    // reason for low quality.
    PlatformInfo::SetOverride(Device(GraphicsDevice::OpenGLES2, 8, 8000, 33));
    // Keeps each raised value in order, so the expected single false also rules out a high quality
    // announced first and then corrected.
    std::vector<bool> raised;
    auto key = game::CallbackKey::Make(&raised, &PlatformInfo::Detect);
    game::GameEvents::HighQualityChange.Subscribe(key, [&raised](bool high) { raised.push_back(high); });
    session->LoadGameScene();
    session->Step();
    game::GameEvents::HighQualityChange.Unsubscribe(key);
    EXPECT_EQ(raised, (std::vector<bool>{false}));
    EXPECT_FALSE(GameManager::Instance()->HighQuality());
    // The first frame also reports the start of level 1 (nothing completed yet).
    ASSERT_FALSE(sdk->started.empty());
    EXPECT_EQ(sdk->started.front(), 1);
}

TEST_F(GameManagerSession, TheSkyOfTheChosenMaterialSetIsDrawn) {
    session->LoadGameScene();
    const std::string& sky = GameManager::Instance()->SkyMaterialName();
    // Follows the config's own default, so the test holds whichever material set that default
    // selects.
    EXPECT_EQ(sky, game::VelorGameConfig{}.use_default_graphic ? "Graphics/Default/Skybox_D_Mat" : "Graphics/Skybox_Mat");
    EXPECT_EQ(engine::RenderSettings::Get().skybox, sky);
}

TEST_F(GameManagerSession, DebugOutputShowsOnItsLineWhichTurnsOnForIt) {
    session->LoadGameScene();
    GameManager* manager = GameManager::Instance();
    ASSERT_TRUE(manager->debugText) << "the game scene gives the manager its debug line";
    EXPECT_FALSE(manager->debugText->GetSceneObject().ActiveSelf());
    // A static call that reaches the loaded manager's line, so the scene has to be loaded first.
    // It must activate the object as well as set the text, since the line starts inactive.
    GameManager::ShowDebug("level 10 loaded");
    EXPECT_TRUE(manager->debugText->GetSceneObject().ActiveSelf());
    EXPECT_EQ(manager->debugText->text, "level 10 loaded");
    EXPECT_EQ(manager->DebugText(), "level 10 loaded");
}

// One setter has to move two places: the saved setting and the flag Haptics goes by. Switching off
// and on again shows that Haptics follows in both directions.
TEST_F(GameManagerSession, TheVibrationSettingIsSavedOnlyWhenItChanges) {
    session->LoadGameScene();
    EXPECT_TRUE(GameManager::IsVibrationActive());  // never set: on
    GameManager::SetIsVibrationActive(false);
    EXPECT_FALSE(game::StatisticsManager::VibrationActive());
    EXPECT_FALSE(game::Haptics::IsVibrationActive());
    GameManager::SetIsVibrationActive(true);
    EXPECT_TRUE(game::Haptics::IsVibrationActive());
}

}  // namespace
