// The whole game started on saved files whose values parse but mean nothing the game can
// resume: it says so, naming the file and the key, and plays on from the nearest sound state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/StatisticsManager.h"
#include "runner/GameRunner.h"
#include "runner/GameSession.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

// Both texts must stand in one and the same warning; a file named in one message and a key in
// another do not count. The match is a plain substring, so `key` can carry the reported value too.
bool WarnedOf(const testsupport::LogCapture& log, const std::string& file, const std::string& key) {
    for (const std::string& m : log.Messages(spdlog::level::warn))
        if (m.find(file) != std::string::npos && m.find(key) != std::string::npos) return true;
    return false;
}

TEST(ImpossibleSavedValues, ALostPositionIsNeverSilentAndNegativeCountersAreMended) {
    // One value below any level number, and the largest a 32-bit int holds, where even adding one
    // would overflow.
    for (const char* lastLevelNumber : {"-999", "2147483647"}) {
        SCOPED_TRACE(lastLevelNumber);
        // A new folder for each value, so that nothing saved in the first pass reaches the second.
        testsupport::TempDir temp;
        const auto data = temp / "data";
        testsupport::WriteText(data / "LevelProgress.tmp", std::string(R"({"info":{"Simple":{"lastLevelNumber":)") +
                                                               lastLevelNumber + R"(}},"indexInProgress":0})");
        testsupport::WriteText(data / "preferences.json", R"({"coin_count":-40,"completed_level_count":-2})");
        // Capturing starts before the session exists, so warnings given while the saves load are
        // caught.
        testsupport::LogCapture log;
        std::vector<runner::LevelReport> played;
        {
            // The session ends with this block, before the preferences are read back from disk.
            runner::SessionSettings settings;
            settings.seed = 3;
            settings.dataDir = data;
            runner::GameSession session(settings);
            runner::GameRunSettings run;
            run.bot = true;
            run.levels = 1;
            played = runner::GameRunner(session, run).Run();
        }
        ASSERT_FALSE(played.empty());
        EXPECT_EQ(played.front().scene, "level_0010");  // The simple levels start again, and it is said.
        EXPECT_TRUE(WarnedOf(log, "LevelProgress.tmp", "\"info\".\"Simple\".\"lastLevelNumber\" is " +
                                                           std::string(lastLevelNumber)));
        EXPECT_TRUE(WarnedOf(log, "preferences.json", "\"coin_count\" is -40"));
        EXPECT_TRUE(WarnedOf(log, "preferences.json", "\"completed_level_count\" is -2"));
        auto prefs = nlohmann::json::parse(testsupport::ReadText(data / "preferences.json"));
        EXPECT_GE(prefs["coin_count"], 0);
        // The -2 counts as 0 and the one level played makes 1; counting on from -2 would leave -1.
        EXPECT_EQ(prefs["completed_level_count"], 1);
        // The statistics are static and would outlive this pass's folder.
        game::StatisticsManager::ResetForTests();
    }
}

}  // namespace
