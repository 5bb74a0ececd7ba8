/*
 * Checks how the player's saved state travels between memory and disk: counters kept together in
 * preferences.json, and three records with a file each. A test changes values through the static
 * StatisticsManager, calls Save, and then either reads the files themselves or calls Restart to
 * load them again from the same temporary folder. The fixture's disk readers call Flush first,
 * because a background write may still be under way when Save returns. The later tests disturb
 * that path with damaged files, a save stopped halfway and an abrupt end of the program.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GameEvents.h"
#include "economy/StatisticsManager.h"
#include "engine/storage/BackgroundWriter.h"
#include "engine/storage/SaveSet.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace game;
using testsupport::ReadText;
using testsupport::WriteText;
namespace fs = std::filesystem;

namespace {

enum class WriterKind { Direct, Background };

// Keeps the values in order of arrival, so that a test can compare the whole sequence, repeats
// included, and not just the last value.
struct EventRecorder {
    std::vector<int> coins, keys;
    void OnCoin(int v) { coins.push_back(v); }
    void OnKey(int v) { keys.push_back(v); }
};

// Every test runs with both writers: the game saves through the background writer, and the
// direct one is the reference it must agree with.
class StatisticsManagerTest : public ::testing::TestWithParam<WriterKind> {
protected:
    void SetUp() override {
        Restart();
        GameEvents::CoinChange.Subscribe(&events, &EventRecorder::OnCoin);
        GameEvents::KeyChange.Subscribe(&events, &EventRecorder::OnKey);
    }
    void TearDown() override {
        // Reset here, while the temporary folder still exists: the fixture's members are destroyed
        // only after TearDown, and the background writer may have files left to write.
        StatisticsManager::ResetForTests();
        // The subscriptions point at this fixture's recorder, so they must be gone before it is
        // destroyed.
        GameEvents::ClearAllListeners();
    }

    // A new run of the program on the same data folder: what the last one left on disk.
    void Restart() {
        // Ends the previous run first, so that its last writes are on disk before a new writer
        // starts on the same folder.
        StatisticsManager::ResetForTests();
        std::shared_ptr<engine::FileWriter> writer;
        if (GetParam() == WriterKind::Background)
            writer = std::make_shared<engine::BackgroundWriter>();
        else
            writer = std::make_shared<engine::DirectWriter>();
        StatisticsManager::Configure(engine::DataFolder(dir.Path()), writer);
    }

    // The preferences as they are on disk.
    nlohmann::json Prefs() {
        StatisticsManager::Flush();
        std::string text = ReadText(dir / "preferences.json");
        // No file yet counts as no preferences, so tests can ask for a key or a size without
        // treating that case apart.
        if (text == "<missing>") return nlohmann::json::object();
        return nlohmann::json::parse(text);
    }
    std::string FileText(const char* name) {
        StatisticsManager::Flush();
        return ReadText(dir / name);
    }
    bool Exists(const char* name) {
        StatisticsManager::Flush();
        return fs::exists(dir / name);
    }

    testsupport::TempDir dir;
    EventRecorder events;
};

// Compared as exact text, so the order of the keys and the absence of spaces are part of what is
// checked.
const char* const DEFAULT_CONSUMABLE_TEXT =
    R"({"selectedPlayerSkin":"Player00","purchasedPlayerSkins":["Player00"],)"
    R"("selectedEmotionListName":"Default","purchasedEmotionList":["Default"]})";

TEST_P(StatisticsManagerTest, TheFirstReadOfACounterStoresItsDefaultAtOnce) {
    EXPECT_TRUE(StatisticsManager::VibrationActive());
    EXPECT_EQ(StatisticsManager::KeysCount(), 0);
    // No Save was called: reading a counter is enough to write its default. Only the two counters
    // read so far are in the file, and the boolean is stored as 1.
    EXPECT_EQ(Prefs(), (nlohmann::json{{"key_count", 0}, {"vibration", 1}}));

    EXPECT_EQ(StatisticsManager::CompletedLevelCount(), 0);
    EXPECT_EQ(StatisticsManager::CompletedSimpleLevelCount(), 0);
    EXPECT_EQ(StatisticsManager::CoinsCount(), 0);
    EXPECT_EQ(StatisticsManager::SkinProgress(), 0);
    EXPECT_EQ(StatisticsManager::CupCount(), 0);
    EXPECT_EQ(StatisticsManager::NextSkinIndexPerPercent(), 0);
    // Two entries from the first reads and six from the getters just above, one key for each.
    EXPECT_EQ(Prefs().size(), 8u);
    EXPECT_TRUE(events.coins.empty());  // Reading raises nothing.
}

// Unlike the counters, the quality choice has no default of its own to store: until the player
// chooses, the device's default decides at each start.
TEST_P(StatisticsManagerTest, TheQualityChoiceIsNothingUntilMadeAndSurvivesARestart) {
    EXPECT_EQ(StatisticsManager::HighQualityChoice(), std::nullopt);
    StatisticsManager::Save();
    EXPECT_FALSE(Prefs().contains("high_quality"));
    StatisticsManager::SetHighQualityChoice(false);
    StatisticsManager::Save();
    Restart();
    // False is tested before true because it is the value easily confused with no choice: a stored
    // 0 must come back as an optional holding false, and nullopt would not compare equal to it.
    EXPECT_EQ(StatisticsManager::HighQualityChoice(), false);
    EXPECT_EQ(Prefs()["high_quality"], 0);
    StatisticsManager::SetHighQualityChoice(true);
    StatisticsManager::Save();
    Restart();
    EXPECT_EQ(StatisticsManager::HighQualityChoice(), true);
}

TEST_P(StatisticsManagerTest, WritesWaitForSaveAndSurviveARestart) {
    StatisticsManager::SetCoinsCount(250);
    StatisticsManager::SetCupCount(2);
    StatisticsManager::SetSkinProgress(45);
    StatisticsManager::SetNextSkinIndexPerPercent(3);
    StatisticsManager::SetCompletedLevelCount(17);
    StatisticsManager::SetCompletedSimpleLevelCount(12);
    StatisticsManager::SetVibrationActive(false);
    // Prefs calls Flush, so the missing key shows that flushing alone does not write what the
    // setters changed.
    EXPECT_FALSE(Prefs().contains("coin_count"));

    StatisticsManager::Save();
    Restart();

    EXPECT_EQ(StatisticsManager::CoinsCount(), 250);
    EXPECT_EQ(StatisticsManager::CupCount(), 2);
    EXPECT_EQ(StatisticsManager::SkinProgress(), 45);
    EXPECT_EQ(StatisticsManager::NextSkinIndexPerPercent(), 3);
    EXPECT_EQ(StatisticsManager::CompletedLevelCount(), 17);
    EXPECT_EQ(StatisticsManager::CompletedSimpleLevelCount(), 12);
    EXPECT_FALSE(StatisticsManager::VibrationActive());
    EXPECT_EQ(Prefs()["vibration"], 0);
}

TEST_P(StatisticsManagerTest, KeysAreClampedToThreeAndTheEventCarriesTheStoredCount) {
    StatisticsManager::SetKeysCount(5);
    EXPECT_EQ(StatisticsManager::KeysCount(), 3);
    StatisticsManager::SetKeysCount(-2);
    EXPECT_EQ(StatisticsManager::KeysCount(), 0);
    StatisticsManager::SetKeysCount(2);
    StatisticsManager::AddKey(2);
    EXPECT_EQ(StatisticsManager::KeysCount(), 3);
    // The count is already 3, so a plain int sum would overflow before it could be clamped.
    StatisticsManager::AddKey(INT_MAX);
    EXPECT_EQ(StatisticsManager::KeysCount(), 3);
    StatisticsManager::AddKey(-1);
    EXPECT_EQ(StatisticsManager::KeysCount(), 2);

    // One event for each write, with the count after clamping: 5 gives 3, -2 gives 0, 2 stays 2, 2
    // + 2 gives 3, the huge addition gives 3 again, and 3 - 1 gives 2. The repeated 3 shows that
    // an event is raised even when the count stays the same.
    EXPECT_EQ(events.keys, (std::vector<int>{3, 0, 2, 3, 3, 2}));
}

TEST_P(StatisticsManagerTest, CoinWritesRaiseTheNewBalance) {
    StatisticsManager::AddCoin();
    StatisticsManager::AddCoin(1000);
    StatisticsManager::SetCoinsCount(40);
    EXPECT_EQ(StatisticsManager::CoinsCount(), 40);
    // AddCoin without an argument adds 1, then 1 + 1000 gives 1001. The event carries the balance,
    // not the amount added.
    EXPECT_EQ(events.coins, (std::vector<int>{1, 1001, 40}));
}

TEST_P(StatisticsManagerTest, AddingCoinsStopsAtTheLargestBalanceInsteadOfWrapping) {
    StatisticsManager::SetCoinsCount(INT_MAX - 500);
    // The sum would be 500 above INT_MAX; the balance takes the 500 that fit and drops the rest.
    StatisticsManager::AddCoin(1000);
    EXPECT_EQ(StatisticsManager::CoinsCount(), INT_MAX);
}

TEST_P(StatisticsManagerTest, TheFirstAccessOfAMissingRecordWritesItsDefaults) {
    Consumable& c = StatisticsManager::Consumable();
    EXPECT_EQ(c.selectedPlayerSkin, "Player00");
    EXPECT_EQ(FileText("StatisticsManager.tmp"), DEFAULT_CONSUMABLE_TEXT);
    EXPECT_EQ(&StatisticsManager::Consumable(), &c);  // Cached for the run.

    // Records are created one by one on first access: this call writes the boss file, while the
    // level record, not yet touched, has no file.
    StatisticsManager::BossProgress();
    EXPECT_EQ(FileText("BossProgress.tmp"), R"({"currentIndex":0,"levelNumList":[]})");
    EXPECT_FALSE(Exists("LevelProgress.tmp"));
}

TEST_P(StatisticsManagerTest, RecordsAreLoadedFromDiskWithTheLoadRules) {
    // Writing the files after SetUp is early enough, since a record is read from disk at its first
    // access and not in Configure.
    WriteText(dir / "StatisticsManager.tmp",
              R"({"selectedPlayerSkin":"Player05","purchasedPlayerSkins":["Player05"]})");
    WriteText(dir / "LevelProgress.tmp", R"({"info":{"Simple":{"lastLevelNumber":40}},"indexInProgress":2})");
    WriteText(dir / "BossProgress.tmp", R"({"currentIndex":1,"levelNumList":[1,2,3]})");

    const Consumable& c = StatisticsManager::Consumable();
    EXPECT_EQ(c.selectedPlayerSkin, "Player05");
    // The file lists only Player05; loading adds the default skin, so a player always owns it.
    EXPECT_EQ(c.purchasedPlayerSkins, (std::set<std::string>{"Player00", "Player05"}));

    const LevelProgress& p = StatisticsManager::LevelProgress();
    EXPECT_EQ(p.indexInProgress, 2);
    EXPECT_EQ(p.info.at(LevelType::Simple).lastLevelNumber, 40);
    // The file names only the Simple type. Loading fills in the others with -1, so at() finds an
    // entry for each type checked here.
    EXPECT_EQ(p.info.at(LevelType::Coins).lastLevelNumber, -1);
    EXPECT_EQ(p.info.at(LevelType::Boss).lastLevelNumber, -1);

    EXPECT_EQ(StatisticsManager::BossProgress().levelNumList, (std::vector<int>{1, 2, 3}));
}

TEST_P(StatisticsManagerTest, SaveBeforeAnyRecordWasAccessedFlushesPreferencesOnly) {
    StatisticsManager::SetCoinsCount(9);
    StatisticsManager::Save();

    // Setting a counter, unlike reading one, stores no defaults for the others, so the coins are
    // the only key.
    EXPECT_EQ(Prefs(), (nlohmann::json{{"coin_count", 9}}));
    EXPECT_FALSE(Exists("StatisticsManager.tmp"));
    EXPECT_FALSE(Exists("LevelProgress.tmp"));
    EXPECT_FALSE(Exists("BossProgress.tmp"));
}

TEST_P(StatisticsManagerTest, SaveWritesTheChangesMadeOnTheCachedRecords) {
    // The accessors return references to the cached records, so these edits go through no setter,
    // and Save has to pick them up from the records themselves.
    StatisticsManager::Consumable().purchasedPlayerSkins.insert("Player03");
    StatisticsManager::LevelProgress().info[LevelType::Boss].lastLevelNumber = 23;
    StatisticsManager::BossProgress().levelNumList = {10, 20, 23};
    StatisticsManager::Save();
    Restart();

    EXPECT_TRUE(StatisticsManager::Consumable().purchasedPlayerSkins.count("Player03"));
    EXPECT_EQ(StatisticsManager::LevelProgress().info[LevelType::Boss].lastLevelNumber, 23);
    EXPECT_EQ(StatisticsManager::BossProgress().levelNumList, (std::vector<int>{10, 20, 23}));
}

TEST_P(StatisticsManagerTest, ClearAllErasesEverythingAndALaterSaveWritesTheRecordsAgain) {
    StatisticsManager::SetCoinsCount(500);
    StatisticsManager::Consumable().selectedPlayerSkin = "Player03";
    StatisticsManager::LevelProgress().indexInProgress = 4;
    StatisticsManager::BossProgress().currentIndex = 1;
    StatisticsManager::Save();
    // The first version must have reached the disk before the second is saved, because a backup is
    // the earlier file kept when a new one replaces it.
    StatisticsManager::Flush();
    // Every file changes, so backups exist now as well.
    StatisticsManager::SetCoinsCount(600);
    StatisticsManager::Consumable().selectedPlayerSkin = "Player04";
    StatisticsManager::LevelProgress().indexInProgress = 5;
    StatisticsManager::BossProgress().currentIndex = 2;
    StatisticsManager::Save();
    StatisticsManager::Flush();
    for (const char* name : {"preferences.json", "StatisticsManager.tmp", "LevelProgress.tmp", "BossProgress.tmp"})
        ASSERT_TRUE(fs::exists(dir / (std::string(name) + ".bak"))) << name;

    StatisticsManager::ClearAll();

    for (const char* name :
         {"preferences.json", "StatisticsManager.tmp", "LevelProgress.tmp", "BossProgress.tmp"}) {
        EXPECT_FALSE(Exists(name)) << name;
        EXPECT_FALSE(fs::exists(dir / (std::string(name) + ".bak"))) << name;
    }
    EXPECT_EQ(StatisticsManager::Consumable().selectedPlayerSkin, "Player04");  // Memory is kept.

    // Nothing was edited since the last Save, yet the records must be written again, because their
    // files are gone.
    StatisticsManager::Save();

    EXPECT_EQ(FileText("BossProgress.tmp"), R"({"currentIndex":2,"levelNumList":[]})");
    EXPECT_NE(FileText("StatisticsManager.tmp").find("Player04"), std::string::npos);
    EXPECT_NE(FileText("LevelProgress.tmp").find(R"("indexInProgress":5)"), std::string::npos);
    Restart();
    // The counters, unlike the records, are cleared in memory too: the Save after ClearAll did not
    // bring back the 600 coins.
    EXPECT_EQ(StatisticsManager::CoinsCount(), 0);
    EXPECT_EQ(StatisticsManager::LevelProgress().indexInProgress, 5);
}

TEST_P(StatisticsManagerTest, ADamagedRecordFileIsKeptAsideAndItsBackupLoaded) {
    // Flushed after each save, so that the background writer cannot merge the two versions.
    StatisticsManager::LevelProgress().indexInProgress = 1;
    StatisticsManager::Save();
    StatisticsManager::Flush();
    StatisticsManager::LevelProgress().indexInProgress = 2;
    StatisticsManager::Save();
    StatisticsManager::Flush();
    WriteText(dir / "LevelProgress.tmp", R"({"info":{"Simple":{"lastLevelNu)");
    Restart();
    // Capturing starts before the first access, because that is when the file is read and the
    // warning logged.
    testsupport::LogCapture log;

    // The damaged file held 2; its backup holds the version before it, 1.
    EXPECT_EQ(StatisticsManager::LevelProgress().indexInProgress, 1);

    EXPECT_TRUE(log.Contains((dir / "LevelProgress.tmp").string(), spdlog::level::warn));
    EXPECT_EQ(FileText("LevelProgress.tmp.corrupt"), R"({"info":{"Simple":{"lastLevelNu)");
    StatisticsManager::Save();
    Restart();
    EXPECT_EQ(StatisticsManager::LevelProgress().indexInProgress, 1);
}

// An empty file is treated as damaged, not as missing: it is logged and kept aside. With no backup
// to load, the defaults are used and written at once, without a Save.
TEST_P(StatisticsManagerTest, AnEmptyRecordFileWithoutBackupStartsFromDefaultsAndIsRewritten) {
    WriteText(dir / "StatisticsManager.tmp", "");
    testsupport::LogCapture log;

    EXPECT_EQ(StatisticsManager::Consumable().selectedPlayerSkin, "Player00");

    EXPECT_TRUE(log.Contains((dir / "StatisticsManager.tmp").string(), spdlog::level::warn));
    EXPECT_TRUE(Exists("StatisticsManager.tmp.corrupt"));
    EXPECT_EQ(FileText("StatisticsManager.tmp"), DEFAULT_CONSUMABLE_TEXT);
}

TEST_P(StatisticsManagerTest, ASaveInterruptedBeforeTheRenameLeavesTheLastSavedState) {
    StatisticsManager::BossProgress().currentIndex = 1;
    StatisticsManager::Save();
    StatisticsManager::Flush();
    // Returning false stops the write before the new file takes its final name, as if the program
    // had ended there. The first save was flushed beforehand, so the hook cannot stop that one.
    engine::AtomicFile::SetBeforeRenameHookForTests([](const fs::path&) { return false; });
    StatisticsManager::BossProgress().currentIndex = 2;
    StatisticsManager::Save();
    // Flushed while the hook is still set; otherwise the background writer could reach the rename
    // after its removal and complete the save.
    StatisticsManager::Flush();
    engine::AtomicFile::SetBeforeRenameHookForTests(nullptr);

    Restart();
    EXPECT_EQ(StatisticsManager::BossProgress().currentIndex, 1);
}

TEST_P(StatisticsManagerTest, ASaveRightBeforeQuitReachesTheDisk) {
    StatisticsManager::SetCoinsCount(77);
    StatisticsManager::BossProgress().currentIndex = 2;
    StatisticsManager::Save();
    StatisticsManager::ResetForTests();  // The program ends here.

    // Read directly and not through FileText, whose Flush would hide a reset that failed to finish
    // the pending writes.
    EXPECT_EQ(ReadText(dir / "BossProgress.tmp"), R"({"currentIndex":2,"levelNumList":[]})");
    EXPECT_EQ(nlohmann::json::parse(ReadText(dir / "preferences.json"))["coin_count"], 77);
}

// The end of a run saves again what may already be on disk: only the files that changed since
// the last save are staged, and a save with nothing new stages none.
TEST_P(StatisticsManagerTest, ASaveStagesOnlyTheFilesThatChanged) {
    std::vector<std::string> staged;
    std::mutex mutex;
    // The hook may run on the background writer's thread, hence the mutex. Returning true lets the
    // save go on.
    engine::SaveSet::SetStepHookForTests([&](engine::SaveSet::Step step, const fs::path& file) {
        std::lock_guard lock(mutex);
        if (step == engine::SaveSet::Step::Staged) staged.push_back(file.filename().string());
        return true;
    });
    // Returns the names staged since the last call and empties the list. Flush comes before the
    // lock, because the hook needs the same mutex and waiting for the writer while holding it
    // would deadlock. The names are sorted so that the staging order does not matter.
    auto take = [&] {
        StatisticsManager::Flush();
        std::lock_guard lock(mutex);
        std::vector<std::string> out = std::move(staged);
        staged.clear();
        std::sort(out.begin(), out.end());
        return out;
    };
    StatisticsManager::SetCoinsCount(500);
    StatisticsManager::LevelProgress().indexInProgress = 5;
    StatisticsManager::Save();
    // Drops the names from the first save, so that the next check sees only what the second one
    // stages.
    take();
    StatisticsManager::Save();
    EXPECT_EQ(take(), std::vector<std::string>{});
    StatisticsManager::LevelProgress().indexInProgress = 6;
    StatisticsManager::Save();
    EXPECT_EQ(take(), std::vector<std::string>{"LevelProgress.tmp"});
    StatisticsManager::SetCoinsCount(700);
    StatisticsManager::Save();
    EXPECT_EQ(take(), std::vector<std::string>{"preferences.json"});
    // The hook refers to local variables of this test, so it must be removed before they go out of
    // scope.
    engine::SaveSet::SetStepHookForTests(nullptr);
    Restart();
    EXPECT_EQ(StatisticsManager::CoinsCount(), 700);
    EXPECT_EQ(StatisticsManager::LevelProgress().indexInProgress, 6);
}

// Runs each test once per writer; the lambda puts the writer's name in the test's name in place of
// an index.
INSTANTIATE_TEST_SUITE_P(Writers, StatisticsManagerTest,
                         ::testing::Values(WriterKind::Direct, WriterKind::Background), [](const auto& p) {
                             return p.param == WriterKind::Direct ? "Direct" : "Background";
                         });

}  // namespace
