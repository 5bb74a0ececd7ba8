// Skipping a level by advert, the super puck, the eight throw directions, and whole stages
// played by the bot and by recorded taps.
#include <cmath>
#include <optional>

#include "PlayFixture.h"
#include "progression/GameConfig.h"
#include "runner/StageRunner.h"

namespace playtest {
namespace {

using engine::Vec3;
using game::DiskState;
using game::GameEvents;
using game::GameLogic;
using game::GameState;

const Vec3 GOAL_STAGE_PARK{5, 0.15f, 0};

class PlayExtras : public PlayFixture {};

// ---- Skip by advert --------------------------------------------------------------------------

struct SkipCase {
    const char* policy;
    bool offered;  // EnableSkipLevel at the eighth throw
    bool skipped;  // the advert's reward wins the level
};

class SkipLevel : public PlayExtras, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SkipLevel, OfferedFromTheEighthThrowOnlyWithAnAdvertReady) {
    settings.advertPolicy = GetParam().policy;
    StartStage("test_stage_goal");
    ASSERT_TRUE(StepUntilHeld());
    Listen<> offers(GameEvents::EnableSkipLevel);
    MakeThrows(7, GOAL_STAGE_PARK);
    EXPECT_EQ(offers.Count(), 0u);
    Regrab(Place(0));
    MakeThrows(2, GOAL_STAGE_PARK);  // the eighth and ninth: offered once at most
    EXPECT_EQ(offers.Count(), GetParam().offered ? 1u : 0u);

    engine::SceneObject* button = engine::SceneObject::Create("SkipButton");
    Listen<> inGate(GameEvents::DiskInGate);
    Logic().SkipLevel(button);
    // The advert's outcome arrives on a later frame.
    EXPECT_EQ(inGate.Count(), 0u);
    EXPECT_TRUE(button->ActiveSelf());
    StepFor(1);
    EXPECT_EQ(inGate.Count(), GetParam().skipped ? 1u : 0u);
    EXPECT_EQ(button->ActiveSelf(), !GetParam().skipped);
    EXPECT_EQ(GameLogic::GetGameState(), GetParam().skipped ? GameState::WinLevel : GameState::WaitInput);
}

INSTANTIATE_TEST_SUITE_P(Policies, SkipLevel,
                         ::testing::Values(SkipCase{"available-success", true, true}, SkipCase{"available-failure", true, false},
                                           SkipCase{"unavailable", false, false}));

TEST_F(PlayExtras, SkipIsNotOfferedInACoinLevel) {
    StartStage("test_stage_coins_timeout");
    ASSERT_TRUE(StepUntilHeld());
    Listen<> offers(GameEvents::EnableSkipLevel);
    MakeThrows(1, {-6, 0.15f, -6});
    for (int i = 0; i < 8; ++i) {
        Regrab(Place(0));
        MakeThrows(1, {-6, 0.15f, -6});
    }
    EXPECT_EQ(offers.Count(), 0u);
}

// ---- Super puck -----------------------------------------------------------------------------

struct SuperCase {
    int throwCount;           // puck_super_throw_count
    const char* superThrows;  // per throw 1..4: 'S' super, '.' normal
};

class SuperPuck : public PlayExtras, public ::testing::WithParamInterface<SuperCase> {};

TEST_P(SuperPuck, EveryNthThrowFliesSuperForOneFlight) {
    game::VelorGameConfig config;
    config.use_puck_super = true;
    config.puck_super_throw_count = GetParam().throwCount;
    game::ScopedGameConfig scoped(config);
    StartStage("test_stage_goal");
    ASSERT_TRUE(StepUntilHeld());
    std::string seen;
    for (int i = 0; i < 4; ++i) {
        ThrowAndPark(GOAL_STAGE_PARK);
        seen += Logic().IsSuper() ? 'S' : '.';
        // The level's puck is the active one, flying as the thrown one did.
        EXPECT_EQ(CurrentLevel().Disk.Get(), Logic().Disk());
        EXPECT_TRUE(Logic().Disk()->GetSceneObject().ActiveSelf());
        EXPECT_EQ(Logic().IsSuper(), Logic().Disk()->Mode() == game::ModeType::Super);
        Regrab(Place(0));
        EXPECT_FALSE(Logic().IsSuper());  // the grab swaps back
    }
    EXPECT_EQ(seen, GetParam().superThrows);
}

INSTANTIATE_TEST_SUITE_P(Counts, SuperPuck,
                         ::testing::Values(SuperCase{2, ".S.S"}, SuperCase{1, "SSSS"}, SuperCase{0, "...."},
                                           SuperCase{-1, "SSSS"}));

// ---- Eight directions -----------------------------------------------------------------------

// A direction of length 2 and height 0.5 whose angle on the ice, as the game measures it
// (atan2 in float, in degrees), is exactly `degrees`: cos/sin of the angle in float land a few
// ulps off an exact half, so for a half the last bits of z are searched for one that lands on it.
std::optional<Vec3> DirectionAt(float degrees) {
    float a = degrees * engine::DEG2RAD;
    Vec3 v(2 * std::cos(a), 0.5f, 2 * std::sin(a));
    if (std::fmod(std::abs(degrees), 45.0f) != 22.5f) return v;  // not a half: no need
    float measured = degrees < 0 ? degrees + 360 : degrees;
    for (int step = 0; step < 2000; ++step) {
        for (float dir : {1.0f, -1.0f}) {
            Vec3 w = v;
            for (int i = 0; i < step; ++i) w.z = std::nextafter(w.z, dir * 1e9f);
            float alpha = std::atan2(w.z, w.x) * engine::RAD2DEG;
            if (alpha < 0) alpha += 360;
            if (alpha == measured) return w;
        }
    }
    return std::nullopt;
}

struct SectorCase {
    float degrees;
    float snapped;
};

class Sector : public PlayExtras, public ::testing::WithParamInterface<SectorCase> {};

TEST_P(Sector, DirectionsSnapToTheNearestOfEightHalvesToEven) {
    StartStage("test_stage_goal");
    std::optional<Vec3> v = DirectionAt(GetParam().degrees);
    ASSERT_TRUE(v) << "no float direction at exactly " << GetParam().degrees;
    Vec3 r = Logic().CorrectBySector(*v);
    float b = GetParam().snapped * engine::DEG2RAD;
    float len = engine::Magnitude(*v);
    EXPECT_NEAR(r.x, len * std::cos(b), 1e-4f);
    EXPECT_NEAR(r.z, len * std::sin(b), 1e-4f);
    EXPECT_FLOAT_EQ(r.y, 0.5f);  // the height is kept, the length is the full 3D length
}

INSTANTIATE_TEST_SUITE_P(Angles, Sector,
                         ::testing::Values(SectorCase{22.5f, 0}, SectorCase{67.5f, 90}, SectorCase{112.5f, 90},
                                           SectorCase{157.5f, 180}, SectorCase{-22.5f, 360}, SectorCase{30, 45},
                                           SectorCase{10, 0}, SectorCase{200, 180}));

// ---- Whole stages ---------------------------------------------------------------------------

class BotWins : public PlayExtras, public ::testing::WithParamInterface<const char*> {};

TEST_P(BotWins, TheBotWinsThePackagedTestStage) {
    session = std::make_unique<runner::GameSession>(settings);
    runner::StageSettings stage;
    stage.stage = GetParam();
    stage.bot = true;
    stage.maxGameSeconds = 120;
    runner::LevelReport report = runner::StageRunner(*session, stage).Run();
    EXPECT_EQ(report.result, "won") << report.scene << " " << report.looseDesc;
}

INSTANTIATE_TEST_SUITE_P(Stages, BotWins,
                         ::testing::Values("test_stage_goal", "test_stage_coins", "test_stage_coins_timeout",
                                           "test_stage_devices", "test_stage_obstacles", "test_stage_boss"));

struct Replay {
    runner::LevelReport report;
    Vec3 puck;
    std::uint64_t steps = 0;
};

Replay PlayRecorded(const runner::SessionSettings& settings, const std::string& stageName) {
    runner::GameSession session(settings);
    runner::StageSettings stage;
    stage.stage = stageName;
    runner::TapScript taps;
    taps.SetTimes({0.8, 1.35, 1.9, 2.6, 3.05, 3.7, 4.4, 5.0, 5.9, 6.3, 7.1, 8.0});
    stage.taps = std::move(taps);
    stage.maxGameSeconds = 12;
    Replay r;
    r.report = runner::StageRunner(session, stage).Run();
    if (game::GameLogic::Instance()->Disk()) r.puck = game::GameLogic::Instance()->Disk()->Transform().Position();
    r.steps = engine::Time::FixedStepCount();
    return r;
}

TEST_F(PlayExtras, TheSameStageSeedAndTapsPlayTheSameGame) {
    settings.seed = 1234;
    for (const char* stage : {"test_stage_obstacles", "test_stage_devices"}) {
        SCOPED_TRACE(stage);
        testsupport::TempDir firstData, secondData;
        runner::SessionSettings first = settings, second = settings;
        first.dataDir = firstData.Path();
        second.dataDir = secondData.Path();
        Replay a = PlayRecorded(first, stage);
        Replay b = PlayRecorded(second, stage);
        EXPECT_GT(a.report.throws, 0);
        EXPECT_EQ(a.report.result, b.report.result);
        EXPECT_EQ(a.report.throws, b.report.throws);
        EXPECT_EQ(a.report.looseDesc, b.report.looseDesc);
        EXPECT_EQ(a.report.coins, b.report.coins);
        EXPECT_EQ(a.report.keys, b.report.keys);
        EXPECT_EQ(a.report.gameSeconds, b.report.gameSeconds);
        EXPECT_EQ(a.steps, b.steps);
        EXPECT_EQ(a.puck, b.puck);  // bit for bit
    }
}

}  // namespace
}  // namespace playtest
