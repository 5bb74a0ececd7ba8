// How levels end, on real stages: progress points by throws, gifts, coin timers, ice holes, boss
// levels, and the rule that a level ends once.
#include "PlayFixture.h"
#include "actors/IceHole.h"
#include "economy/StatisticsManager.h"
#include "engine/storage/FileWriter.h"
#include "glue/GlobalVariables.h"
#include "progression/GameConfig.h"

namespace playtest {
namespace {

using engine::Vec3;
using game::DiskState;
using game::GameEvents;
using game::GameLogic;
using game::GameState;
using game::LevelEndType;

// At rest in the goal stage's open ice, inside no grab radius, gates or coin.
const Vec3 GOAL_STAGE_PARK{5, 0.15f, 0};
// In the coin stages, between the places and away from the coins.
const Vec3 COIN_STAGE_PARK{-6, 0.15f, -6};
// In the boss stage, between the side places and the boss.
const Vec3 BOSS_STAGE_PARK{0, 0.15f, 4};

class LevelEnd : public PlayFixture {};

struct ProgressCase {
    int throws;
    int progress;
};

class ProgressByThrows : public LevelEnd, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(ProgressByThrows, AWonSimpleLevelRaisesThePointsOfItsThrowCount) {
    StartStage("test_stage_goal");
    ASSERT_TRUE(StepUntilHeld());
    Listen<int> progress(GameEvents::LevelEndProgress);
    Listen<LevelEndType> ends(GameEvents::LevelEnd);
    MakeThrows(GetParam().throws, GOAL_STAGE_PARK);
    Score();
    ASSERT_TRUE(StepUntilState(GameState::WinLevel, 2));
    EXPECT_EQ(GameLogic::ThrownCount(), GetParam().throws);
    ASSERT_EQ(progress.Count(), 1u);
    EXPECT_EQ(std::get<0>(progress.calls[0]), GetParam().progress);
    ASSERT_EQ(ends.Count(), 1u);
    EXPECT_EQ(std::get<0>(ends.calls[0]), LevelEndType::Default);
}

// progress_high 12 up to 3 throws, progress_mid 9 from 4 to 6, progress_low 7 from 7.
INSTANTIATE_TEST_SUITE_P(Throws, ProgressByThrows,
                         ::testing::Values(ProgressCase{1, 12}, ProgressCase{3, 12}, ProgressCase{4, 9}, ProgressCase{6, 9},
                                           ProgressCase{7, 7}));

class GiftEvery : public LevelEnd, public ::testing::WithParamInterface<int> {};

TEST_P(GiftEvery, AGiftIsDueAfterEveryThirdSimpleLevel) {
    game::VelorGameConfig config;
    config.gift_per_level = 3;
    game::ScopedGameConfig scoped(config);
    StartStage("test_stage_goal");
    int completed = GetParam();
    game::StatisticsManager::SetCompletedSimpleLevelCount(completed);
    ASSERT_TRUE(StepUntilHeld());
    MakeThrows(1, GOAL_STAGE_PARK);
    Score();
    ASSERT_TRUE(StepUntilState(GameState::WinLevel, 2));
    bool due = completed % 3 == 0;
    EXPECT_EQ(Logic().IsGiftAvailable(), due) << completed << " levels completed before";
    EXPECT_EQ(game::GlobalVariables::Get<bool>("GiftAvailable", !due), due);
}

INSTANTIATE_TEST_SUITE_P(Completed, GiftEvery, ::testing::Values(0, 1, 2, 3, 4, 5, 6));

TEST_F(LevelEnd, KeysArePaidOnlyWhenASimpleLevelIsWon) {
    StartStage("test_stage_devices");
    ASSERT_TRUE(StepUntilHeld());
    game::StatisticsManager::SetKeysCount(0);
    int keys = 0;
    for (auto* c : CurrentLevel().GetSceneObject().GetComponentsInChildren<engine::Collider>(false))
        if (c->GetSceneObject().CompareTag("Key") && c->IsTrigger()) {
            MakeThrows(1, {c->Bounds().center.x, 0.15f, c->Bounds().center.z});
            StepPhysics(2);
            Regrab(Place(0));
            ++keys;
        }
    ASSERT_GE(keys, 1);
    EXPECT_EQ(Logic().GetCollectedKeyCount(), keys);
    EXPECT_EQ(game::StatisticsManager::KeysCount(), 0);
    MakeThrows(1, GOAL_STAGE_PARK);
    Score();
    ASSERT_TRUE(StepUntilState(GameState::WinLevel, 2));
    EXPECT_EQ(game::StatisticsManager::KeysCount(), keys);
    EXPECT_EQ(Logic().GetCollectedKeyCount(), 0);
}

TEST_F(LevelEnd, ATimeOutCoinLevelIsWonTwentySecondsAfterTheFirstThrow) {
    StartStage("test_stage_coins_timeout");
    ASSERT_TRUE(StepUntilHeld());
    Listen<> first(GameEvents::FirstThrow);
    Listen<> started(GameEvents::TimerStarted);
    Listen<> stopped(GameEvents::TimerStopped);
    Listen<int> progress(GameEvents::LevelEndProgress);
    Listen<LevelEndType> ends(GameEvents::LevelEnd);
    double thrownAt = engine::Time::FrameTime();
    MakeThrows(1, COIN_STAGE_PARK);
    EXPECT_EQ(first.Count(), 1u);
    EXPECT_EQ(started.Count(), 1u);  // at the first physics step after the throw

    StepFor(19.8);
    EXPECT_EQ(stopped.Count(), 0u);
    EXPECT_EQ(GameLogic::GetGameState(), GameState::WaitInput);
    ASSERT_TRUE(StepUntil([&] { return stopped.Count() > 0; }, 1));
    EXPECT_NEAR(engine::Time::FrameTime() - thrownAt, 20.0, 0.05);
    EXPECT_GT(Logic().GetRestCoinCount(), 0);  // coins were left: the timer ended it
    ASSERT_TRUE(StepUntilState(GameState::WinLevel, 1));
    ASSERT_EQ(ends.Count(), 1u);
    EXPECT_EQ(std::get<0>(ends.calls[0]), LevelEndType::Coins);
    ASSERT_EQ(progress.Count(), 1u);
    EXPECT_EQ(std::get<0>(progress.calls[0]), game::GameConfig().progress_mid);
    StepFor(2);
    EXPECT_EQ(stopped.Count(), 1u);
    EXPECT_EQ(ends.Count(), 1u);
}

TEST_F(LevelEnd, ACollectCoinsLevelWaitsForTheLastCoin) {
    StartStage("test_stage_coins");
    ASSERT_TRUE(StepUntilHeld());
    ASSERT_EQ(CurrentLevel().winCondition, game::WinConditionType::CollectCoins);
    MakeThrows(1, COIN_STAGE_PARK);
    StepFor(25);
    EXPECT_EQ(GameLogic::GetGameState(), GameState::WaitInput);
    // The coins, one after another: the last one ends the level.
    std::vector<engine::Collider*> coins;
    for (auto* c : CurrentLevel().GetSceneObject().GetComponentsInChildren<engine::Collider>(false))
        if (c->GetSceneObject().CompareTag("Coin") && c->IsTrigger()) coins.push_back(c);
    ASSERT_GE(coins.size(), 2u);
    Listen<LevelEndType> ends(GameEvents::LevelEnd);
    for (auto* coin : coins) {
        EXPECT_EQ(GameLogic::GetGameState(), GameState::WaitInput);
        Vec3 c = coin->Bounds().center;
        PlacePuck({c.x, 0.15f, c.z});
        StepPhysics(2);
    }
    EXPECT_EQ(Logic().GetRestCoinCount(), 0);
    ASSERT_TRUE(StepUntilState(GameState::WinLevel, 2));
    ASSERT_EQ(ends.Count(), 1u);
    EXPECT_EQ(std::get<0>(ends.calls[0]), LevelEndType::Coins);
}

// The devices stage's first hole, at (6, 0, -6); its nearest player is the first place.
engine::Vec3 HolePark() { return {6, 0.15f, -6}; }

TEST_F(LevelEnd, TheThirdPuckAHoleSwallowsLosesTheFirstTwoComeBack) {
    StartStage("test_stage_devices");
    ASSERT_TRUE(StepUntilHeld());
    game::PlayerPlace& p1 = Place(0);
    Listen<LevelEndType> ends(GameEvents::LevelEnd);
    Listen<DiskState> puckStates(GameEvents::DiskStateChange);
    for (int puck = 1; puck <= 2; ++puck) {
        SCOPED_TRACE(puck);
        MakeThrows(1, HolePark());
        StepFor(0.5);  // sunk, waiting for the respawn
        EXPECT_LT(Puck().Transform().Position().y, -2.0f);
        EXPECT_EQ(GameLogic::GetGameState(), GameState::WaitInput);
        ASSERT_TRUE(StepUntilHeld(2));
        EXPECT_EQ(Logic().sourcePlayerPlace.Get(), &p1);
    }
    puckStates.calls.clear();
    MakeThrows(1, HolePark());
    ASSERT_TRUE(StepUntilState(GameState::Loose, 1));
    EXPECT_EQ(Logic().LooseDesc(), "disk fell under the ice!");
    ASSERT_EQ(ends.Count(), 1u);
    EXPECT_EQ(std::get<0>(ends.calls[0]), LevelEndType::Loose);
    for (auto& [state] : puckStates.calls) EXPECT_NE(state, DiskState::SlowDown);  // no braking
    StepFor(2);
    EXPECT_EQ(GameLogic::GetGameState(), GameState::Loose);
    EXPECT_EQ(ends.Count(), 1u);
}

// A hole within the first place's reach, off its player's circle: at (2.5, 0, -13), 2.5 from
// the place's centre (grab radius 4, the slot 1 from the centre).
nlohmann::json StageWithAHoleByThePlayer() {
    nlohmann::json stage = ReadStage("test_stage_devices");
    stage["objects"][0]["children"].push_back({{"template", "IceHole"}, {"position", {2.5, 0, -13}}});
    return stage;
}

// Holds while the puck stays on the ice near the first place: never flung round a far circle.
::testing::AssertionResult NearTheFirstPlace(const Vec3& puck, const Vec3& core) {
    float d = glm::length(Vec3(puck.x - core.x, 0, puck.z - core.z));
    if (d <= 4.5f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the puck is " << d << " from the place's centre";
}

// A spinning puck that runs into a hole sinks and comes back to the player nearest the hole, who
// catches it and spins it on his own circle; the hole counts it, and its third puck loses.
TEST_F(LevelEnd, ASpinningPuckAHoleTakesComesBackToBeCaughtAgain) {
    AddStage("hole_by_player", StageWithAHoleByThePlayer());
    StartStage("hole_by_player");
    ASSERT_TRUE(StepUntilHeld());
    game::PlayerPlace& p1 = Place(0);
    Vec3 core = CorePos(p1);
    for (int puck = 1; puck <= 2; ++puck) {
        SCOPED_TRACE(puck);
        ASSERT_EQ(GameLogic::GetDiskState(), DiskState::Rotation);
        PlacePuck({2.5f, 0.15f, -13});  // the spin carries it into the hole
        StepPhysics(2);
        EXPECT_EQ(GameLogic::GetDiskState(), DiskState::Flight) << "a sinking puck is nobody's";
        StepFor(0.5);
        EXPECT_LT(Puck().Transform().Position().y, -2.0f) << "sunk, waiting to come back";
        ASSERT_TRUE(StepUntilHeld(2)) << "the puck came back and was caught";
        EXPECT_EQ(Logic().sourcePlayerPlace.Get(), &p1);
        for (int frame = 0; frame < 60; ++frame) {
            Step();
            ASSERT_TRUE(NearTheFirstPlace(Puck().Transform().Position(), core));
        }
        EXPECT_EQ(GameLogic::GetDiskState(), DiskState::Rotation);
        EXPECT_EQ(Logic().ThrownCount(), 0);
    }
    PlacePuck({2.5f, 0.15f, -13});
    ASSERT_TRUE(StepUntilState(GameState::Loose, 1));
    EXPECT_EQ(Logic().LooseDesc(), "disk fell under the ice!");
}

// A throw that ends in a hole within the thrower's own reach: the puck comes back to him and he
// catches it (the rule that a thrower does not catch his own pass does not keep it from him).
TEST_F(LevelEnd, APuckAHoleTakesFromItsThrowersReachComesBackToHim) {
    AddStage("hole_by_player", StageWithAHoleByThePlayer());
    StartStage("hole_by_player");
    ASSERT_TRUE(StepUntilHeld());
    game::PlayerPlace& p1 = Place(0);
    Logic().ThrowDisk();
    PlacePuck({2.5f, 0.15f, -13});
    StepPhysics();
    ASSERT_EQ(GameLogic::GetDiskState(), DiskState::Flight);
    ASSERT_TRUE(StepUntilHeld(2)) << "the puck came back from the hole and was caught";
    EXPECT_EQ(Logic().sourcePlayerPlace.Get(), &p1);
    EXPECT_EQ(GameLogic::GetGameState(), GameState::WaitInput);
}

TEST_F(LevelEnd, AHoleLossInATimeOutCoinLevelStaysALoss) {
    nlohmann::json stage = ReadStage("test_stage_coins_timeout");
    stage["objects"][0]["components"][0]["fields"]["bonusDuration"] = 0.1;
    stage["objects"][0]["children"].push_back(
        {{"template", "IceHole"}, {"position", {6, 0, -6}}, {"components", {{{"type", "IceHole"}, {"fields", {{"puckCount", 1}}}}}}});
    AddStage("coins_timeout_hole", stage);
    StartStage("coins_timeout_hole");
    ASSERT_TRUE(StepUntilHeld());
    Listen<LevelEndType> ends(GameEvents::LevelEnd);
    Listen<> stopped(GameEvents::TimerStopped);
    MakeThrows(1, {6, 0.15f, -6});  // onto the hole, its only puck
    StepFor(2);                      // the timer runs out while the puck sinks
    EXPECT_EQ(GameLogic::GetGameState(), GameState::Loose);
    EXPECT_EQ(Logic().LooseDesc(), "disk fell under the ice!");
    ASSERT_EQ(ends.Count(), 1u);
    EXPECT_EQ(std::get<0>(ends.calls[0]), LevelEndType::Loose);
    EXPECT_EQ(stopped.Count(), 0u);
}

TEST_F(LevelEnd, OutOfShotsLosesAtTheGrabAfterTheLastThrow) {
    game::VelorGameConfig config;
    config.game_over_shots = 3;
    game::ScopedGameConfig scoped(config);
    StartStage("test_stage_goal");
    ASSERT_EQ(CurrentLevel().MaxShotsCount, 3);
    ASSERT_TRUE(StepUntilHeld());
    Listen<LevelEndType> ends(GameEvents::LevelEnd);
    MakeThrows(3, GOAL_STAGE_PARK);
    EXPECT_EQ(GameLogic::GetGameState(), GameState::WaitInput);
    PlacePuck(Place(0).player->slot->GetNode().Position());
    ASSERT_TRUE(StepUntilState(GameState::Loose, 2));
    EXPECT_EQ(Logic().LooseDesc(), "out of shots!");
    ASSERT_EQ(ends.Count(), 1u);
    EXPECT_EQ(std::get<0>(ends.calls[0]), LevelEndType::Loose);
}

TEST_F(LevelEnd, TheGatesDoNothingInABossLevelTheBossDeathWinsIt) {
    StartStage("test_stage_boss");
    ASSERT_TRUE(StepUntilHeld());
    int cups = game::StatisticsManager::CupCount();
    int defeated = Logic().DefeatedBossIndex();
    Listen<> inGate(GameEvents::DiskInGate);
    Listen<LevelEndType> ends(GameEvents::LevelEnd);
    Listen<int> progress(GameEvents::LevelEndProgress);
    MakeThrows(1, BOSS_STAGE_PARK);
    Score();
    StepFor(1);
    EXPECT_EQ(inGate.Count(), 0u);
    EXPECT_EQ(GameLogic::GetGameState(), GameState::WaitInput);

    GameEvents::OnBossIsDead();
    ASSERT_TRUE(StepUntilState(GameState::WinLevel, 2));
    ASSERT_EQ(ends.Count(), 1u);
    EXPECT_EQ(std::get<0>(ends.calls[0]), LevelEndType::Boss);
    ASSERT_EQ(progress.Count(), 1u);
    EXPECT_EQ(std::get<0>(progress.calls[0]), 0);
    EXPECT_EQ(game::StatisticsManager::CupCount(), cups + 1);
    EXPECT_EQ(Logic().DefeatedBossIndex(), defeated + 1);
}

// Two endings in the same physics step (the gates and a dead boss, or a boss dying twice):
// the puck is braked once and the level raises its end once.
struct DoubleEndingCase {
    const char* stage;
    bool goalFirst;
    Vec3 park;
};

class DoubleEnding : public LevelEnd, public ::testing::WithParamInterface<DoubleEndingCase> {};

TEST_P(DoubleEnding, ALevelEndsOnce) {
    StartStage(GetParam().stage);
    ASSERT_TRUE(StepUntilHeld());
    MakeThrows(1, GetParam().park);
    Listen<LevelEndType> ends(GameEvents::LevelEnd);
    Listen<int> progress(GameEvents::LevelEndProgress);
    Listen<GameState> states(GameEvents::GameStateChange);
    Listen<DiskState> puckStates(GameEvents::DiskStateChange);
    engine::Collider* gates = FindTrigger("Target");
    ASSERT_NE(gates, nullptr);
    if (GetParam().goalFirst) Logic().DiskTriggerEnter(gates);
    GameEvents::OnBossIsDead();
    if (!GetParam().goalFirst) Logic().DiskTriggerEnter(gates);
    GameEvents::OnBossIsDead();
    ASSERT_TRUE(StepUntilState(GameState::WinLevel, 2));
    StepFor(1);
    EXPECT_EQ(ends.Count(), 1u);
    EXPECT_EQ(progress.Count(), 1u);
    EXPECT_EQ(states.Count(), 1u);
    EXPECT_EQ(std::count(puckStates.calls.begin(), puckStates.calls.end(), std::make_tuple(DiskState::SlowDown)), 1);
}

INSTANTIATE_TEST_SUITE_P(Stages, DoubleEnding,
                         ::testing::Values(DoubleEndingCase{"test_stage_goal", true, GOAL_STAGE_PARK},
                                           DoubleEndingCase{"test_stage_goal", false, GOAL_STAGE_PARK},
                                           DoubleEndingCase{"test_stage_boss", true, BOSS_STAGE_PARK}));

}  // namespace
}  // namespace playtest

namespace playtest {
namespace {

// After three cups a new tournament begins at the next level's start: the cups go back to 0, the
// boss index to 0, and the boss list is built again from the saved queue.
TEST_F(PlayFixture, ThreeCupsStartANewTournamentAtTheNextLevel) {
    using game::StatisticsManager;
    StatisticsManager::Configure(engine::DataFolder(settings.dataDir), std::make_shared<engine::DirectWriter>());
    StatisticsManager::SetCupCount(3);
    StatisticsManager::BossProgress().currentIndex = 3;
    StatisticsManager::BossProgress().levelNumList = {1, 2, 3};
    StatisticsManager::Save();
    StatisticsManager::ResetForTests();

    StartStage("test_stage_goal");
    EXPECT_EQ(StatisticsManager::CupCount(), 0);
    EXPECT_EQ(Logic().DefeatedBossIndex(), 0);
    ASSERT_EQ(Logic().BossList().size(), 3u);
    for (const auto& boss : Logic().BossList()) ASSERT_TRUE(boss.has_value());
    EXPECT_EQ(Logic().BossList()[0]->sceneName, "boss_level_0001");
    EXPECT_EQ(Logic().BossList()[2]->sceneName, "boss_level_0003");
}

// A boss skipped by its advert after losses moves the boss queue on without a cup, so after a
// restart the queue's position and the saved cups differ. The defeated count the board shows is
// taken from the saved cups, as the cup row's: the next victory makes both two, never a full
// board over a row of two cups.
TEST_F(PlayFixture, AfterARestartTheDefeatedBossesAreTheSavedCups) {
    using game::StatisticsManager;
    StatisticsManager::Configure(engine::DataFolder(settings.dataDir), std::make_shared<engine::DirectWriter>());
    StatisticsManager::SetCupCount(1);
    StatisticsManager::BossProgress().currentIndex = 2;
    StatisticsManager::BossProgress().levelNumList = {1, 2, 3};
    StatisticsManager::Save();
    StatisticsManager::ResetForTests();

    StartStage("test_stage_boss");
    EXPECT_EQ(Logic().DefeatedBossIndex(), 1);
    EXPECT_EQ(Logic().BossList().size(), 3u);
    ASSERT_TRUE(StepUntilHeld());
    MakeThrows(1, BOSS_STAGE_PARK);
    GameEvents::OnBossIsDead();
    ASSERT_TRUE(StepUntilState(GameState::WinLevel, 2));
    EXPECT_EQ(StatisticsManager::CupCount(), 2);
    EXPECT_EQ(Logic().DefeatedBossIndex(), 2);
}

// The reward of a coin level over a throw-count range set empty at run time (loading refuses
// one): nothing to map from, so the start of the reward range, never a NaN cut to an integer;
// a reward too large for an integer stops at the largest one.
TEST_F(LevelEnd, TheCoinRewardIsANumberWhateverTheRanges) {
    StartStage("test_stage_coins");
    ASSERT_EQ(GameLogic::ThrownCount(), 0);
    game::Level& level = CurrentLevel();
    level.rewardRange = {25, 40};
    for (float at : {0.0f, 3.0f}) {
        level.thrownCountRange = {at, at};
        EXPECT_EQ(Logic().GetRewardCoinCount(), 25) << at;
    }
    level.thrownCountRange = {0, 10};
    level.rewardRange = {1e30f, 1e30f};
    EXPECT_GT(Logic().GetRewardCoinCount(), 2000000000);
}

}  // namespace
}  // namespace playtest
