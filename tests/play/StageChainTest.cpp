// The level manager strings real stages together through the engine loop: loading the next
// level and activating it at once, restarting, a missing level, the ground colours, the players'
// numbers and skins, and the catalogue's index.
#include <algorithm>
#include <set>

#include "PlayFixture.h"
#include "actors/LookAtObject.h"
#include "actors/Player.h"
#include "engine/Scene.h"
#include "engine/render/Animator.h"
#include "economy/StatisticsManager.h"
#include "progression/GameConfig.h"
#include "support/FileText.h"
#include "support/LogCapture.h"

namespace playtest {
namespace {

using engine::Vec3;
using game::GameEvents;
using game::GameLogic;
using game::GameState;
using game::LevelManager;
using game::LevelType;

std::string SceneOf(const game::Level& level) { return level.GetSceneObject().GetScene()->Name(); }

class StageChain : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        CopyStage("test_stage_goal", "level_0010");
        CopyStage("test_stage_obstacles", "level_0020");
    }
    // LoadLevel and ActivateNextLevel at once, as the game manager does; steps until the new
    // stage has been activated.
    void LoadAndActivate(LevelType type, int number) {
        Listen<> loadEnds(GameEvents::LoadEnd);
        LevelManager::Instance()->LoadLevel(type, number);
        LevelManager::ActivateNextLevel();
        ASSERT_TRUE(StepUntil([&] { return loadEnds.Count() > 0; }, 2));
    }
};

TEST_F(StageChain, TheNextStageJoinsOnAndTheOneBehindMovesWithThePuckAndIsUnloaded) {
    StartStage("test_stage_goal");
    // The camera settles on the stage, as it has by the time a level is won: the next stage
    // then counts as reached only once the camera has glided on to it.
    StepFor(2);
    engine::Ref<game::Level> first(&CurrentLevel());
    engine::Ref<game::Disk> firstPuck(CurrentLevel().Disk.Get());
    float rootZ = first->GetSceneObject().GetNode().Position().z;
    float puckZ = firstPuck->Transform().Position().z;
    Listen<> loadEnds(GameEvents::LoadEnd);
    Listen<LevelType> ready(GameEvents::LevelReady);

    LoadAndActivate(LevelType::Simple, 10);
    game::Level& second = CurrentLevel();
    EXPECT_NE(&second, first.Get());
    EXPECT_EQ(SceneOf(second), "level_0010");
    EXPECT_EQ(LevelManager::CurrentLevelNumber(), 10);
    float dZ = LevelManager::CalculateDeltaZ(second.levelBounds, first->levelBounds);
    EXPECT_LT(dZ, 0);
    EXPECT_FLOAT_EQ(first->GetSceneObject().GetNode().Position().z, rootZ + dZ);
    // The puck, spinning on its player until the activation, moved with its stage.
    EXPECT_NEAR(firstPuck->Transform().Position().z, puckZ + dZ, 0.2f);
    // The new stage's far edge of the one behind meets the new one's near edge.
    EXPECT_NEAR(first->levelBounds.Max().z + dZ, second.levelBounds.Min().z, 1e-4f);

    // The camera arrives, the stage behind is unloaded, and nothing is activated twice.
    ASSERT_TRUE(StepUntil([&] { return ready.Count() > 0; }, 5));
    StepFor(1);
    EXPECT_FALSE(first);
    EXPECT_FALSE(firstPuck);
    EXPECT_EQ(loadEnds.Count(), 1u);
    EXPECT_EQ(&CurrentLevel(), &second);
    EXPECT_EQ(GameLogic::GetGameState(), GameState::WaitInput);
    // Asking again without a new load does not activate the current stage a second time.
    LevelManager::ActivateNextLevel();
    StepFor(0.5);
    EXPECT_EQ(loadEnds.Count(), 1u);
    EXPECT_EQ(&CurrentLevel(), &second);
}

// Every packaged test stage, following another: the camera glides in far enough for its play
// to start (its near edge within the camera's visible distance), and the stage behind goes.
class FollowOn : public StageChain, public ::testing::WithParamInterface<const char*> {};

TEST_P(FollowOn, TheCameraReachesTheNextStageAndItsPlayStarts) {
    CopyStage(GetParam(), "level_0030");
    StartStage("test_stage_goal");
    engine::Ref<game::Level> first(&CurrentLevel());
    Listen<LevelType> ready(GameEvents::LevelReady);
    LoadAndActivate(LevelType::Simple, 30);
    EXPECT_TRUE(StepUntil([&] { return ready.Count() > 0; }, 5));
    StepFor(0.5);
    EXPECT_FALSE(first);
}

INSTANTIATE_TEST_SUITE_P(Stages, FollowOn,
                         ::testing::Values("test_stage_goal", "test_stage_coins", "test_stage_coins_timeout",
                                           "test_stage_devices", "test_stage_obstacles", "test_stage_boss"));

TEST_F(StageChain, RestartLoadsTheSameLevelAgainAsANewStage) {
    StartStage("test_stage_goal");
    LoadAndActivate(LevelType::Simple, 20);
    StepFor(2);
    engine::Ref<game::Level> lost(&CurrentLevel());
    Listen<> loadEnds(GameEvents::LoadEnd);
    LevelManager::Instance()->RestartLevel();
    ASSERT_TRUE(StepUntil([&] { return loadEnds.Count() > 0; }, 2));
    StepFor(3);
    EXPECT_EQ(loadEnds.Count(), 1u);
    ASSERT_NE(LevelManager::CurrentLevel(), nullptr);
    EXPECT_NE(LevelManager::CurrentLevel(), lost.Get());
    EXPECT_EQ(SceneOf(CurrentLevel()), "level_0020");
    EXPECT_FALSE(lost);  // unloaded once the camera reached the new one
}

// Nothing loaded would leave the stage being played waiting for one that never comes.
TEST_F(StageChain, AMissingLevelNumberLogsAndTheFirstLevelOfItsTypeIsLoadedInstead) {
    StartStage("test_stage_goal");
    struct Case {
        LevelType type;
        int number;
        const char* logged;
        const char* loaded;
    };
    const Case cases[] = {
        {LevelType::Simple, 999, "Not found isSimple Simple level 999", "level_0010"},
        {LevelType::Boss, -1, "Not found isSimple Boss level -1", "boss_level_0001"},
        {LevelType::Coins, 2147483647, "Not found isSimple Coins level 2147483647", "coins_level_0010"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        game::Level* current = &CurrentLevel();
        Listen<> loadEnds(GameEvents::LoadEnd);
        testsupport::LogCapture log;
        LevelManager::Instance()->LoadLevel(c.type, c.number);
        LevelManager::ActivateNextLevel();
        ASSERT_TRUE(StepUntil([&] { return loadEnds.Count() > 0; }, 5));
        EXPECT_TRUE(log.Contains(c.logged, spdlog::level::err));
        EXPECT_NE(LevelManager::CurrentLevel(), current);
        EXPECT_EQ(SceneOf(CurrentLevel()), c.loaded);
        EXPECT_EQ(LevelManager::LevelType(), c.type);
        StepFor(2);
    }
}

TEST_F(StageChain, TheGroundFadeStartsFromTheColourTheLastOneFadedTo) {
    settings.seed = 7;
    StartStage("test_stage_goal");
    auto start = LevelManager::GroundColorRange();
    std::vector<std::pair<engine::Color, engine::Color>> ranges;
    for (int number : {20, 10, 20, 20}) {
        LoadAndActivate(LevelType::Simple, number);
        ranges.push_back(LevelManager::GroundColorRange());
        StepFor(2);
    }
    EXPECT_EQ(ranges[0].first, start.second);
    for (std::size_t i = 1; i < ranges.size(); ++i) EXPECT_EQ(ranges[i].first, ranges[i - 1].second) << i;
    // Level 10 always fades to the first colour.
    const auto& colors = LevelManager::Instance()->groundColors;
    EXPECT_EQ(ranges[1].second, colors[0]);
}

TEST_F(StageChain, ANewStageForgetsTheTooLongFlightAndTheThrowerOfTheLastOne) {
    StartStage("test_stage_goal");
    ASSERT_TRUE(StepUntilHeld());
    Listen<> tooLong(GameEvents::DiskFlightIsTooLong);
    ThrowAndPark({5, 0.15f, 0});
    StepFor(3.5);
    ASSERT_EQ(tooLong.Count(), 1u);
    LoadAndActivate(LevelType::Simple, 10);
    // The new stage's puck is in flight; a return now must not send it to the old thrower.
    ASSERT_EQ(GameLogic::GetDiskState(), game::DiskState::Flight);
    Vec3 before = Puck().Transform().Position();
    Logic().ReturnDiskToLastPlayerPlace();
    EXPECT_EQ(Puck().Transform().Position(), before);
}

TEST_F(StageChain, ASkinChangeKeepsTheWinPoseAndTheEmotionClocks) {
    StartStage("test_stage_goal");
    ASSERT_TRUE(StepUntilHeld());
    MakeThrows(1, {5, 0.15f, 0});
    Score();
    ASSERT_TRUE(StepUntilState(GameState::WinLevel, 2));
    game::PlayerPlace& place = Place(0);
    engine::Ref<game::Player> old(place.player.Get());
    ASSERT_TRUE(old->IsWinState);
    old->LastHaveDiskTime = 11;
    old->BeginInactionEmotionTime = 12;
    old->BeginBoringEmotionTime = 13;
    LevelManager::Instance()->SetSkin("Player00");
    StepFor(0.5);
    game::Player* now = place.player.Get();
    ASSERT_NE(now, nullptr);
    EXPECT_FALSE(old);  // the old figure is gone
    EXPECT_TRUE(now->IsWinState);
    EXPECT_EQ(now->LastHaveDiskTime, 11);
    EXPECT_EQ(now->BeginInactionEmotionTime, 12);
    EXPECT_EQ(now->BeginBoringEmotionTime, 13);
    ASSERT_NE(now->playerAnimator.Get(), nullptr);
    EXPECT_TRUE(now->playerAnimator->IsInState("HockeyPlayer2|WinJump"));
    auto* look = now->GetSceneObject().GetComponentInChildren<game::LookAtObject>(true);
    ASSERT_NE(look, nullptr);
    EXPECT_FALSE(look->Enabled());  // facing forward, not the puck
}

TEST_F(StageChain, AnUnknownSkinFallsBackToTheDefault) {
    StartStage("test_stage_goal");
    engine::Ref<game::Player> old(Place(0).player.Get());
    testsupport::LogCapture log;
    LevelManager::Instance()->SetSkin("NoSuchSkin");
    StepFor(0.5);
    EXPECT_TRUE(log.Contains("not found skin NoSuchSkin, use default", spdlog::level::err));
    EXPECT_FALSE(old);
    ASSERT_NE(Place(0).player.Get(), nullptr);
    EXPECT_EQ(Place(0).player->GetSceneObject().Name().rfind("Player00", 0), 0u);
}

// A worn skin saved by a game whose catalogue had it: the players wear the default skin, and so
// does the saved state the store and the next save read, with one warning at start.
TEST_F(StageChain, ASavedWornSkinTheCatalogueLacksFallsBackToTheDefault) {
    testsupport::WriteText(settings.dataDir / game::StatisticsManager::CONSUMABLE_FILE_NAME,
                           R"({"selectedPlayerSkin":"PlayerGone","purchasedPlayerSkins":["Player00","PlayerGone"],)"
                           R"("selectedEmotionListName":"Default","purchasedEmotionList":["Default"]})");
    testsupport::LogCapture log;
    StartStage("test_stage_goal");
    StepFor(0.5);
    EXPECT_EQ(LevelManager::Instance()->SkinName(), "Player00");
    EXPECT_EQ(game::StatisticsManager::Consumable().selectedPlayerSkin, "Player00");
    EXPECT_TRUE(log.Contains("not found skin PlayerGone, use default", spdlog::level::warn));
    ASSERT_NE(Place(0).player.Get(), nullptr);
    EXPECT_EQ(Place(0).player->GetSceneObject().Name().rfind("Player00", 0), 0u);
}

// A stage whose places stand on a grid, `count` of them.
nlohmann::json StageWithPlaces(int count) {
    nlohmann::json stage = ReadStage("test_stage_goal");
    auto& children = stage["objects"][0]["children"];
    for (int i = 1; i < count; ++i) {
        float x = static_cast<float>(i % 3 - 1) * 6;
        float z = static_cast<float>(i / 3) * 6 - 6;
        children.push_back({{"template", "PlayerPlace"}, {"name", "Place" + std::to_string(i)}, {"position", {x, 0, z}}});
    }
    return stage;
}

TEST_F(StageChain, JerseyNumbersAreDistinctUpToNineThenRepeat) {
    for (int count : {7, 10}) {
        SCOPED_TRACE(count);
        std::string name = "places_" + std::to_string(count);
        AddStage(name, StageWithPlaces(count));
        StartStage(name);
        StepFor(0.5);  // the figures of the skin are in place
        const auto& places = CurrentLevel().PlayerPlaceList;
        ASSERT_EQ(places.size(), static_cast<std::size_t>(count));
        std::vector<int> numbers;
        for (const auto& p : places) numbers.push_back(p->player->number);
        std::set<int> firstNine(numbers.begin(), numbers.begin() + std::min(count, 9));
        EXPECT_EQ(firstNine.size(), static_cast<std::size_t>(std::min(count, 9)));
        for (int n : numbers) {
            EXPECT_GE(n, 1);
            EXPECT_LE(n, 9);
        }
        if (count == 10) {
            EXPECT_EQ(numbers[9], numbers[0]);
        }
        session.reset();
    }
}

TEST_F(StageChain, TheIndexKeepsTheFirstSceneOfEachNumberAndDropsTheRest) {
    game::VelorGameConfig config;
    config.simple_levels = "level_0010,level_10,default_level_0020,level_x,nounderscore_level,level0040,level_0030";
    config.coin_levels = "level_0010,coins_level_0130";
    config.boss_levels = "boss_level_0001";
    game::ScopedGameConfig scoped(config);
    StartStage("test_stage_goal");
    LevelManager* lm = LevelManager::Instance();
    EXPECT_EQ(lm->GetNumberList(LevelType::Simple), (std::vector<int>{10, 30}));
    ASSERT_NE(lm->FindLevelInfo(LevelType::Simple, 10), nullptr);
    EXPECT_EQ(lm->FindLevelInfo(LevelType::Simple, 10)->sceneName, "level_0010");
    // The name already indexed as a simple level is not indexed again as a coin level.
    EXPECT_EQ(lm->GetNumberList(LevelType::Coins), (std::vector<int>{130}));
    EXPECT_EQ(lm->GetNumberList(LevelType::Boss), (std::vector<int>{1}));
    EXPECT_EQ(lm->FindLevelInfo(LevelType::Simple, 20), nullptr);
}

}  // namespace
}  // namespace playtest
