#include <gtest/gtest.h>

#include "checker/LevelChecker.h"
#include "support/TempDir.h"

namespace {

checker::SeedPlay Play(std::uint64_t seed, const char* result, int throws, const char* why = "") {
    checker::SeedPlay p;
    p.seed = seed;
    runner::LevelReport r;
    r.result = result;
    r.throws = throws;
    r.looseDesc = why;
    p.report = r;
    return p;
}

TEST(VerdictTest, MostSeedsMustBeWonWithinTheLimit) {
    struct Case {
        std::vector<checker::SeedPlay> plays;
        int limit;
        const char* verdict;
    };
    checker::SeedPlay broken;
    broken.seed = 3;
    broken.error = "scene 'x' is not in the content";
    const std::vector<Case> cases = {
        {{Play(1, "won", 3), Play(2, "won", 4), Play(3, "won", 3)}, 10, "ok"},
        {{Play(1, "won", 3), Play(2, "lost", 10, "out of shots!"), Play(3, "won", 3)}, 10, "ok"},
        {{Play(1, "won", 3), Play(2, "lost", 10, "out of shots!"), Play(3, "unfinished", 2)}, 10,
         "FAIL: the bot won 1 of 3 seeds; seed 2: lost (out of shots!)"},
        // A win past the limit is no win (an unlimited stage has none).
        {{Play(1, "won", 12), Play(2, "won", 11), Play(3, "won", 3)}, 10,
         "FAIL: the bot won 1 of 3 seeds; seed 1: won in 12 throws, over the limit of 10"},
        {{Play(1, "won", 40), Play(2, "won", 41)}, -1, "ok"},
        // A limit of 0 is no limit either (the game counts no throws against it).
        {{Play(1, "won", 40), Play(2, "won", 41)}, 0, "ok"},
        {{Play(1, "won", 2), Play(2, "unfinished", 0)}, 10, "FAIL: the bot won 1 of 2 seeds; seed 2: unfinished after 0 s"},
        {{Play(1, "won", 2), Play(2, "lost", 1), broken}, 10,
         "FAIL: the bot won 1 of 3 seeds; seed 2: lost"},
    };
    for (const Case& c : cases) {
        checker::StageCheck stage;
        stage.type = "Simple";
        stage.throwLimit = c.limit;
        stage.plays = c.plays;
        EXPECT_EQ(checker::Verdict(stage), c.verdict);
    }
    checker::StageCheck invalid;
    invalid.problems = {"no Level component", "no gates"};
    EXPECT_EQ(checker::Verdict(invalid), "FAIL: no Level component (+1 more)");
}

TEST(LevelsCheckTest, AMissingSceneFailsTheCheckAndStillGetsItsPicture) {
    testsupport::TempDir dir;
    checker::CheckSettings settings;
    settings.seeds = {1};
    settings.outDir = dir / "levels";
    settings.scenes = {"test_stage_goal", "level_9990"};
    std::ostringstream out, progress;
    EXPECT_EQ(checker::RunLevelsCheck(settings, out, progress), 1);
    EXPECT_NE(out.str().find("level_9990"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("FAIL: not in the content"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("2 stages: 1 ok, 1 failed"), std::string::npos) << out.str();
    EXPECT_NE(progress.str().find("[##########..........] 1/2 level_9990"), std::string::npos) << progress.str();
    EXPECT_TRUE(std::filesystem::exists(dir / "levels" / "test_stage_goal.png"));
    EXPECT_TRUE(std::filesystem::exists(dir / "levels" / "level_9990.png"));
    EXPECT_TRUE(std::filesystem::exists(dir / "levels" / "contact_sheet.png"));

    settings.scenes = {"test_stage_goal"};
    std::ostringstream out2;
    EXPECT_EQ(checker::RunLevelsCheck(settings, out2, progress), 0) << out2.str();
}

}  // namespace
