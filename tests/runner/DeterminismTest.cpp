/*
 * Plays whole stages several times in one process and requires the runs to end alike: same throws,
 * same game time and same hash over the objects' transforms. Each call of Play builds its own
 * session with a fixed seed and its own data folder, so runs differ only in the worker count or in
 * where the taps come from. The fixture restores the worker count afterwards, because Play
 * overwrites a setting the whole process shares.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/World.h"
#include "engine/jobs/Jobs.h"
#include "level/Level.h"
#include "progression/LevelManager.h"
#include "runner/GameSession.h"
#include "runner/StageRunner.h"
#include "runner/TapScript.h"
#include "support/TempDir.h"

namespace {

struct Outcome {
    runner::LevelReport report;
    std::uint64_t hash = 0;
};

// A hash of the position and rotation of every object of the stage as the level ended.
std::uint64_t StageHash() {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](float v) {
        std::uint32_t bits;
        // The raw bits are hashed, not a rounded value, so a difference in the last bit of one
        // coordinate changes the result.
        std::memcpy(&bits, &v, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    };
    game::Level* level = game::LevelManager::CurrentLevel();
    // Zero stands for no current level; the first test checks for it, so runs without a level
    // cannot pass as equal.
    if (!level) return 0;
    std::vector<engine::SceneObject*> objects = level->GetSceneObject().GetScene()->AllObjects();
    for (engine::SceneObject* o : objects) {
        engine::Vec3 p = o->GetNode().Position();
        engine::Quat q = o->GetNode().Rotation();
        for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) mix(v);
    }
    return h;
}

// The bot plays, or (with `replay`) the taps of a recorded script; `record` keeps the taps.
Outcome Play(const char* stage, int workers, const std::filesystem::path& record = {},
             const std::filesystem::path& replay = {}) {
    engine::Jobs::SetWorkerCount(workers);
    testsupport::TempDir dir;
    runner::SessionSettings settings;
    settings.seed = 3;
    settings.dataDir = dir.Path();
    runner::GameSession session(settings);
    runner::StageSettings stageSettings;
    stageSettings.stage = stage;
    stageSettings.bot = replay.empty();
    stageSettings.recordTaps = record;
    if (!replay.empty()) {
        runner::TapScript taps;
        std::string why;
        // ASSERT_TRUE needs a function returning void, so a failed load is only recorded here and
        // the run goes on.
        EXPECT_TRUE(taps.Load(replay, why)) << why;
        stageSettings.taps = std::move(taps);
    }
    runner::StageRunner run(session, stageSettings);
    Outcome out;
    out.report = run.Run();
    // Hashed while the session is still alive, since StageHash finds the level through a static.
    out.hash = StageHash();
    return out;
}

class DeterminismTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { _workers = engine::Jobs::WorkerCount(); }
    void TearDown() override { engine::Jobs::SetWorkerCount(_workers); }
    int _workers = 0;
};

TEST_P(DeterminismTest, SameSeedSamePlayWithAndWithoutWorkers) {
    Outcome single = Play(GetParam(), 0);
    Outcome parallel = Play(GetParam(), 4);
    // A second run with four workers tells a difference between parallel runs from one between
    // parallel and single.
    Outcome again = Play(GetParam(), 4);
    EXPECT_EQ(single.report.result, "won");
    EXPECT_EQ(single.report.throws, parallel.report.throws);
    EXPECT_EQ(single.report.gameSeconds, parallel.report.gameSeconds);
    EXPECT_NE(single.hash, 0u);
    EXPECT_EQ(single.hash, parallel.hash);
    EXPECT_EQ(parallel.hash, again.hash);
}

// A person's play (or the bot's) can be recorded and replayed tap for tap: the replay without
// the bot ends the same, every object where it was.
TEST_P(DeterminismTest, RecordedTapsReplayThePlayExactly) {
    // The recording lies in this test's own folder, not in the one Play makes for each run, so the
    // second Play can still read it.
    testsupport::TempDir dir;
    Outcome played = Play(GetParam(), 0, dir / "taps.txt");
    Outcome replayed = Play(GetParam(), 0, {}, dir / "taps.txt");
    EXPECT_EQ(played.report.result, "won");
    EXPECT_EQ(replayed.report.result, played.report.result);
    EXPECT_EQ(replayed.report.throws, played.report.throws);
    EXPECT_EQ(replayed.report.gameSeconds, played.report.gameSeconds);
    EXPECT_EQ(replayed.hash, played.hash);
}

INSTANTIATE_TEST_SUITE_P(Stages, DeterminismTest, ::testing::Values("test_stage_obstacles", "test_stage_boss"));

}  // namespace
