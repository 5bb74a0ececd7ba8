// Saved values of the right type whose meaning no play can leave behind: each is replaced by
// the nearest sound value, with a warning that names the file and the key, and the mended
// value is what the next save writes.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/GameEvents.h"
#include "economy/StatisticsManager.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using game::StatisticsManager;
using testsupport::ReadText;
using testsupport::WriteText;

namespace {

// Each test writes a save file by hand, restarts the manager on that folder and looks at the
// values, the warnings and what is written back.
class ImpossibleValuesTest : public ::testing::Test {
protected:
    void SetUp() override { Restart(); }
    void TearDown() override {
        StatisticsManager::ResetForTests();
        game::GameEvents::ClearAllListeners();
    }
    // Drops what the manager holds in memory and points it at the same folder again, so the next
    // access has to read the files as a new start of the game would.
    void Restart() {
        StatisticsManager::ResetForTests();
        StatisticsManager::Configure(engine::DataFolder(dir.Path()), std::make_shared<engine::DirectWriter>());
    }
    // File and key must appear in the same message. The key is searched for with its quotes, so a
    // short one such as sound is not found inside some longer word.
    bool Warned(const std::string& file, const std::string& key) {
        for (const std::string& m : log.Messages(spdlog::level::warn))
            if (m.find(file) != std::string::npos && m.find("\"" + key + "\"") != std::string::npos) return true;
        return false;
    }

    testsupport::TempDir dir;
    testsupport::LogCapture log;
};

// One preference key, the value put in the file and the value expected after mending.
struct CounterCase {
    const char* key;
    int saved;
    int sound;
};

// The cases go past both ends of the ranges: keys stay within 0 to 3, skin progress within 0 to
// 100, and the switches within 0 and 1. A value too high becomes the upper end (7 keys give 3),
// one too low becomes 0.
TEST_F(ImpossibleValuesTest, CountersOutsideWhatPlayReachesBecomeTheNearestSoundValue) {
    const CounterCase cases[] = {
        {"completed_level_count", -5, 0},        {"completed_simple_level_count", -1, 0},
        {"coin_count", INT_MIN, 0},              {"key_count", 7, 3},
        {"key_count", -3, 0},                    {"skin_progress", 250, 100},
        {"skin_progress", -10, 0},               {"cup_count", 4, 3},
        {"next_skin_index_per_percent", -2, 0},  {"vibration", 5, 1},
        {"vibration", -1, 0},                    {"high_quality", 2, 1},
        {"high_quality", -4, 0},                 {"sound", 3, 1},
        {"sound", -1, 0},
    };
    for (const CounterCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.saved));
        // The file holds just the key under test, so no other saved value can cause a warning.
        WriteText(dir / "preferences.json", nlohmann::json{{c.key, c.saved}}.dump());
        Restart();
        // Several keys come up twice in the table, so a warning left from the case before could
        // otherwise pass for this one.
        log.Clear();

        StatisticsManager::Save();  // The first use of the preferences reads and checks them.

        EXPECT_TRUE(Warned((dir / "preferences.json").string(), c.key));
        // The save has to be finished before the file is read back. No setter was called, so a
        // changed number can come only from the mending.
        StatisticsManager::Flush();
        EXPECT_EQ(nlohmann::json::parse(ReadText(dir / "preferences.json"))[c.key], c.sound);
    }
}

// Coins at 0, keys at 3 and skin progress at 100 sit exactly on their limits, which shows that the
// limits themselves are allowed.
TEST_F(ImpossibleValuesTest, SoundCountersAreLeftAloneWithoutAWord) {
    nlohmann::json prefs = {{"completed_level_count", 12}, {"completed_simple_level_count", 10}, {"coin_count", 0},
                            {"key_count", 3},  {"skin_progress", 100}, {"cup_count", 0},
                            {"next_skin_index_per_percent", 4}, {"vibration", 0}};
    WriteText(dir / "preferences.json", prefs.dump());
    Restart();

    EXPECT_EQ(StatisticsManager::CompletedLevelCount(), 12);
    EXPECT_EQ(StatisticsManager::SkinProgress(), 100);
    EXPECT_FALSE(StatisticsManager::VibrationActive());
    EXPECT_TRUE(log.Messages(spdlog::level::warn).empty());
}

// Each number is possible alone, but simple levels are counted among all completed levels. The
// part is lowered to the whole, 9 to 4, and the whole is not raised.
TEST_F(ImpossibleValuesTest, MoreSimpleLevelsThanLevelsCompletedIsMended) {
    WriteText(dir / "preferences.json", R"({"completed_level_count":4,"completed_simple_level_count":9})");
    Restart();
    EXPECT_EQ(StatisticsManager::CompletedSimpleLevelCount(), 4);
    EXPECT_EQ(StatisticsManager::CompletedLevelCount(), 4);
    EXPECT_TRUE(Warned("preferences.json", "completed_simple_level_count"));
}

// One damaged record file, with pieces of text to look for in the warning and in the file written
// afterwards.
struct RecordCase {
    const char* file;
    const char* text;
    const char* key;      // Named in the warning.
    const char* written;  // A part of what the next save writes.
};

// A last level below -1 becomes -1, the value of a type not yet played, and negative indexes
// become 0. In a shuffled list just the bad entry is dropped and the order kept, so 30, -4, 10
// turns into 30, 10. The healthy data beside the damage survives, such as the boss level list.
TEST_F(ImpossibleValuesTest, RecordValuesNoPlayLeavesBehindAreMendedAndSaid) {
    const RecordCase cases[] = {
        {"LevelProgress.tmp", R"({"info":{"Simple":{"lastLevelNumber":-999}},"indexInProgress":2})",
         "\"info\".\"Simple\".\"lastLevelNumber", R"("Simple":{"lastLevelNumber":-1,)"},
        {"LevelProgress.tmp", R"({"info":{"Coins":{"lastLevelNumber":20,"shuffledLevelNumberList":[30,-4,10]}}})",
         "shuffledLevelNumberList", R"("shuffledLevelNumberList":[30,10])"},
        {"LevelProgress.tmp", R"({"indexInProgress":-3})", "indexInProgress", R"("indexInProgress":0)"},
        {"BossProgress.tmp", R"({"currentIndex":-1,"levelNumList":[1,2,3]})", "currentIndex",
         R"({"currentIndex":0,"levelNumList":[1,2,3]})"},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.text);
        WriteText(dir / c.file, c.text);
        Restart();
        log.Clear();

        // The record is asked for before the save, so that its file has been read and mended by
        // the time it is written.
        if (std::string(c.file) == "LevelProgress.tmp")
            (void)StatisticsManager::LevelProgress();
        else
            (void)StatisticsManager::BossProgress();
        StatisticsManager::Save();

        // The full path and the key must stand in one message; two messages holding one each would
        // not do.
        bool warned = false;
        for (const std::string& m : log.Messages(spdlog::level::warn))
            warned = warned || (m.find((dir / c.file).string()) != std::string::npos && m.find(c.key) != std::string::npos);
        EXPECT_TRUE(warned);
        EXPECT_NE(ReadText(dir / c.file).find(c.written), std::string::npos) << ReadText(dir / c.file);
    }
}

// A position that the catalogue cannot resume is lost, but never without a word.
TEST_F(ImpossibleValuesTest, ALastLevelNumberTheCatalogueDoesNotHoldIsSaidWithWherePlayGoesOn) {
    game::InfoPerLevelType info;
    // Neither number is in the catalogue. 15 lies between 10 and 20, so being within the range of
    // the level numbers is not enough: the exact number must be there. In both cases play goes on
    // from 10, the first level.
    for (int saved : {2147483647, 15}) {
        info.lastLevelNumber = saved;
        log.Clear();
        game::WarnIfLevelPositionLost(game::LevelType::Simple, info, {10, 20, 30});
        ASSERT_EQ(log.Messages(spdlog::level::warn).size(), 1u);
        const std::string m = log.Messages(spdlog::level::warn).front();
        EXPECT_NE(m.find("LevelProgress.tmp"), std::string::npos) << m;
        EXPECT_NE(m.find("\"info\".\"Simple\".\"lastLevelNumber\" is " + std::to_string(saved)), std::string::npos) << m;
        EXPECT_NE(m.find("from level 10"), std::string::npos) << m;
    }
    log.Clear();
    // -1 means that no level was played yet and 20 is in the catalogue, so neither loses a
    // position and both stay silent.
    for (int sound : {-1, 20}) {
        info.lastLevelNumber = sound;
        game::WarnIfLevelPositionLost(game::LevelType::Simple, info, {10, 20, 30});
    }
    // Index 6 still falls within 7 chapters and gives no warning, while 9 lies past the end and
    // does.
    game::WarnIfChapterPositionLost(6, 7);
    EXPECT_TRUE(log.Messages(spdlog::level::warn).empty());
    game::WarnIfChapterPositionLost(9, 7);
    EXPECT_TRUE(log.Contains("\"indexInProgress\" is 9", spdlog::level::warn));
}

}  // namespace
