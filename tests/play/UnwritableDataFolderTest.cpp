// A data folder the game cannot write (here: a path under a regular file, which stops even a
// program running as root): the game plays on, says once why progress cannot be saved, shows
// the player a short notice once, tells the report, and saves everything once it can again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "PlayFixture.h"
#include "economy/StatisticsManager.h"
#include "engine/World.h"
#include "engine/ui/Graphic.h"
#include "runner/GameRunner.h"
#include "runner/Report.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "ui/SaveNotice.h"

namespace {

class UnwritableDataFolder : public playtest::PlayFixture {};

int CountContaining(const std::vector<std::string>& messages, const std::string& text) {
    int n = 0;
    for (const std::string& m : messages) n += m.find(text) != std::string::npos;
    return n;
}

TEST_F(UnwritableDataFolder, TheGamePlaysOnWarnsOnceShowsANoticeOnceAndReportsTheStateNotSaved) {
    testsupport::WriteText(temp / "blocker", "a file where a folder should be");
    settings.dataDir = temp / "blocker" / "data";
    settings.seed = 3;
    testsupport::LogCapture log;
    session = std::make_unique<runner::GameSession>(settings);
    int framesShown = 0, timesShown = 0;
    bool wasShown = false;
    std::string noticeText;
    session->afterFrame = [&] {
        auto* notice = engine::World::Get().FindObjectOfType<game::SaveNotice>(true);
        if (!notice || !notice->line.Get()) return;
        bool shown = notice->line.Get()->GetSceneObject().ActiveInHierarchy();
        if (shown) {
            ++framesShown;
            noticeText = notice->line.Get()->text;
        }
        if (shown && !wasShown) ++timesShown;
        wasShown = shown;
    };
    runner::GameRunSettings run;
    run.bot = true;
    run.levels = 4;
    std::vector<runner::LevelReport> played = runner::GameRunner(*session, run).Run();
    ASSERT_EQ(played.size(), 4u);
    EXPECT_EQ(played.back().result, "won");

    runner::RunReport report;
    runner::RecordSavedState(*session, report);
    EXPECT_FALSE(report.savedToDisk);
    EXPECT_NE(report.saveError.find("Not a directory"), std::string::npos) << report.saveError;
    nlohmann::ordered_json j = report.ToJson();
    EXPECT_EQ(j["saved_to_disk"], false);
    EXPECT_EQ(j["save_error"], report.saveError);
    EXPECT_EQ(j["saved"]["completed_level_count"], 4);  // What the game had, not what the disk holds.

    // Every save of the run failed, and the log said so once.
    std::vector<std::string> warnings = log.Messages(spdlog::level::warn);
    EXPECT_EQ(CountContaining(warnings, "Progress cannot be saved"), 1);
    EXPECT_EQ(CountContaining(warnings, "Not a directory"), 1);
    EXPECT_EQ(CountContaining(warnings, "blocker/data/preferences"), 0);

    // The player was told once, in a few words, and the notice went away.
    EXPECT_EQ(timesShown, 1);
    EXPECT_GT(framesShown, 0);
    EXPECT_FALSE(wasShown);
    EXPECT_EQ(noticeText, "Progress can't be saved: not a directory");

    // The folder can be written again: the next save brings the whole state to the disk.
    std::filesystem::remove(temp / "blocker");
    runner::RunReport after;
    game::StatisticsManager::SetCoinsCount(game::StatisticsManager::CoinsCount() + 1);
    runner::RecordSavedState(*session, after);
    EXPECT_TRUE(after.savedToDisk);
    EXPECT_FALSE(after.ToJson().contains("save_error"));
    auto prefs = nlohmann::json::parse(testsupport::ReadText(settings.dataDir / "preferences.json"));
    EXPECT_EQ(prefs["completed_level_count"], 4);
    EXPECT_TRUE(std::filesystem::exists(settings.dataDir / "LevelProgress.tmp"));
    EXPECT_TRUE(log.Contains("Progress is saved again", spdlog::level::info));
}

TEST(SaveNoticeText, ShowsTheReasonWithoutPathsInAFewWords) {
    struct Case {
        const char* error;
        const char* text;
    };
    for (const Case& c : {Case{"cannot write /a/b/preferences.json.new: No space left on device",
                               "Progress can't be saved: no space left on device"},
                          Case{"cannot create the folder /x: Permission denied", "Progress can't be saved: permission denied"},
                          Case{"", "Progress can't be saved"},
                          Case{"cannot write /p: A reason far longer than the line has room for, really",
                               "Progress can't be saved: a reason far longer than the line has..."}}) {
        EXPECT_EQ(game::SaveNotice::NoticeText(c.error), c.text) << c.error;
    }
}

}  // namespace
