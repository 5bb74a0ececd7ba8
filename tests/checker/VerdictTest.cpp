/*
 * Pins down how a stage's plays by the bot turn into a verdict, and how a check over several
 * stages prints, draws and exits. The verdict tests build play records by hand and compare the
 * text exactly. The others run the whole check on named scenes, with the pictures going to a
 * temporary folder, and search its table and progress output. The last one uses a run with a
 * single job as the reference that runs with more jobs must match.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "checker/LevelChecker.h"
#include "support/TempDir.h"

namespace {

// Builds a play that came to an end with a report and leaves its error unset; the play without a
// report is made by hand in the test. The reason may stay empty, and the verdict then shows no
// parentheses.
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

// Two wins of three pass and one of two does not, so half is not enough. A failing verdict names
// the first seed that did not count as a win: with seed 2 lost and seed 3 unfinished, it speaks of
// seed 2.
TEST(VerdictTest, MostSeedsMustBeWonWithinTheLimit) {
    struct Case {
        std::vector<checker::SeedPlay> plays;
        int limit;
        const char* verdict;
    };
    // A play that failed with an error has no report. It still counts among the seeds, which is
    // why the last case reads 1 of 3 and not 1 of 2.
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
        // The problems stay empty here, so the verdict rests on the plays and the limit alone.
        checker::StageCheck stage;
        stage.type = "Simple";
        stage.throwLimit = c.limit;
        stage.plays = c.plays;
        EXPECT_EQ(checker::Verdict(stage), c.verdict);
    }
    // A stage with problems fails without any plays. The first problem is quoted and the others
    // are only counted, so two problems give "+1 more".
    checker::StageCheck invalid;
    invalid.problems = {"no Level component", "no gates"};
    EXPECT_EQ(checker::Verdict(invalid), "FAIL: no Level component (+1 more)");
}

// One failing stage is enough for exit status 1, but it does not keep the other from being checked
// and drawn.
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
    // The bar has 20 cells and counts the stages done before the one named. The missing scene is
    // the second of two, so one is done and ten cells are filled.
    EXPECT_NE(progress.str().find("[##########..........] 1/2 level_9990"), std::string::npos) << progress.str();
    EXPECT_TRUE(std::filesystem::exists(dir / "levels" / "test_stage_goal.png"));
    EXPECT_TRUE(std::filesystem::exists(dir / "levels" / "level_9990.png"));
    EXPECT_TRUE(std::filesystem::exists(dir / "levels" / "contact_sheet.png"));

    // The good scene alone gives status 0, which shows that the failure above came from the
    // missing one.
    settings.scenes = {"test_stage_goal"};
    std::ostringstream out2;
    EXPECT_EQ(checker::RunLevelsCheck(settings, out2, progress), 0) << out2.str();
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, so callers have to check for that.
std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The table without its last line (the time the check took).
std::string TableOf(const std::string& out) {
    // Starting two characters from the end skips the newline that closes the last line. For
    // "a\nb\n" the search starts at index 2, finds the newline at 1 and leaves "a". Text shorter
    // than two characters starts at 0, as the unsigned subtraction would wrap around.
    std::size_t end = out.rfind('\n', out.size() >= 2 ? out.size() - 2 : 0);
    return end == std::string::npos ? out : out.substr(0, end);
}

// Worker processes check the stages out of order, yet the check reads as one run one after
// another: the same progress, table, pictures and exit status, a failing stage included.
TEST(LevelsCheckTest, SeveralJobsCheckAsOneDoes) {
    testsupport::TempDir dir;
    const std::vector<std::string> scenes{"test_stage_boss", "level_9990", "test_stage_coins", "test_stage_goal",
                                          "test_stage_obstacles"};
    struct Run {
        std::string table, progress;
        int status = -1;
    };
    // Each number of jobs gets its own output folder, so the pictures of the runs can be compared
    // side by side afterwards.
    auto check = [&](int jobs) {
        checker::CheckSettings settings;
        settings.seeds = {1, 2};
        settings.outDir = dir / ("jobs" + std::to_string(jobs));
        settings.scenes = scenes;
        settings.jobs = jobs;
        settings.program = RINKRELAY_PROGRAM;
        // The command line that gives the workers these same settings.
        settings.programArgs = {"levels", "check", "--seeds", "2", "--out", settings.outDir.string(), "--log-level",
                                "error", "--jobs", std::to_string(jobs)};
        // Scenes go in as one option pair each, in the same order as in the settings.
        for (const std::string& s : scenes) settings.programArgs.insert(settings.programArgs.end(), {"--scene", s});
        std::ostringstream out, progress;
        Run run;
        run.status = checker::RunLevelsCheck(settings, out, progress);
        run.table = TableOf(out.str());
        run.progress = progress.str();
        return run;
    };
    // The reference run has to contain the failing stage, or equal results below would say nothing
    // about failures.
    const Run one = check(1);
    EXPECT_EQ(one.status, 1);
    EXPECT_NE(one.table.find("FAIL: not in the content"), std::string::npos) << one.table;
    for (int jobs : {2, 4}) {
        const Run many = check(jobs);
        EXPECT_EQ(many.status, one.status) << jobs << " jobs";
        EXPECT_EQ(many.table, one.table) << jobs << " jobs";
        EXPECT_EQ(many.progress, one.progress) << jobs << " jobs";
        for (std::string picture : {"test_stage_boss.png", "level_9990.png", "test_stage_obstacles.png", "contact_sheet.png"}) {
            std::string a = Bytes(dir / "jobs1" / picture), b = Bytes(dir / ("jobs" + std::to_string(jobs)) / picture);
            // Two unreadable files would both be empty and so compare equal.
            EXPECT_FALSE(a.empty()) << picture;
            // Compared inside EXPECT_TRUE so that a mismatch does not print the raw bytes of two
            // pictures.
            EXPECT_TRUE(a == b) << picture << " with " << jobs << " jobs";
        }
    }
}

}  // namespace
