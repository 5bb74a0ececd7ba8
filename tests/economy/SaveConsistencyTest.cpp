#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "core/GameEvents.h"
#include "economy/StatisticsManager.h"
#include "engine/storage/BackgroundWriter.h"
#include "support/SaveLeftovers.h"
#include "support/TempDir.h"

using game::StatisticsManager;
namespace fs = std::filesystem;

namespace {

// The kill-and-restart loop plays a game whose every save moves all four saved files on by one
// step: the completed count in the preferences, the level position, the boss position and the
// chosen skin all hold the same number. Any save that reached the disk only in part shows as
// files that disagree.
constexpr int SAVES_PER_CHILD = 100000;  // More than a child ever lives to make.
constexpr int CLEAR_EVERY = 23;           // Now and then the player wipes everything.

int SkinNumber(const std::string& skin) {
    if (skin == "Player00") return 0;
    return std::stoi(skin.substr(4));
}

// The step each saved file says the game is at, in the order: preferences, level progress,
// boss progress, consumables. A file (or key) that is missing says 0, as a new game does.
std::vector<int> SavedSteps() {
    return {StatisticsManager::CompletedLevelCount(),
            std::max(0, StatisticsManager::LevelProgress().info[game::LevelType::Simple].lastLevelNumber),
            StatisticsManager::BossProgress().currentIndex,
            SkinNumber(StatisticsManager::Consumable().selectedPlayerSkin)};
}

void Configure(const fs::path& folder) {
    StatisticsManager::ResetForTests();
    StatisticsManager::Configure(engine::DataFolder(folder), std::make_shared<engine::BackgroundWriter>());
}

// The child: picks up where the last run left the folder and saves step after step, as fast
// as it can, through the background writer, until it is killed.
[[noreturn]] void PlayAndSave(const fs::path& folder, int startedPipe) {
    Configure(folder);
    int step = StatisticsManager::CompletedLevelCount();
    for (int i = 0; i < SAVES_PER_CHILD; ++i) {
        ++step;
        StatisticsManager::SetCompletedLevelCount(step);
        StatisticsManager::LevelProgress().info[game::LevelType::Simple].lastLevelNumber = step;
        StatisticsManager::BossProgress().currentIndex = step;
        StatisticsManager::Consumable().selectedPlayerSkin = "Skin" + std::to_string(step);
        StatisticsManager::Save();
        if (i == 0) {
            // The parent starts its clock once a first save is on disk, so that every round
            // plays, however slow the machine.
            StatisticsManager::Flush();
            char byte = 1;
            if (::write(startedPipe, &byte, 1) != 1) _exit(2);
        }
        if (step % CLEAR_EVERY == 0) {
            StatisticsManager::ClearAll();
            step = 0;
            StatisticsManager::LevelProgress().info[game::LevelType::Simple].lastLevelNumber = -1;
            StatisticsManager::BossProgress().currentIndex = 0;
            StatisticsManager::Consumable().selectedPlayerSkin = "Player00";
        }
    }
    StatisticsManager::Flush();
    _exit(0);
}

class SaveConsistencyTest : public ::testing::Test {
protected:
    void TearDown() override {
        StatisticsManager::ResetForTests();
        game::GameEvents::ClearAllListeners();
    }
    testsupport::TempDir dir;
};

// A real process, killed with SIGKILL at moments drawn from a seeded generator while it saves,
// then the next start on the same folder: the files always agree with each other.
TEST_F(SaveConsistencyTest, AfterAKillAtAnyMomentTheSavedFilesAgree) {
    const fs::path folder = dir / "data";
    std::mt19937 random(20261224);
    std::uniform_int_distribution<int> killAfterMicroseconds(0, 10000);
    int furthest = 0;
    for (int round = 0; round < 120; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Nothing of the saved state may be held (no writer thread) when the process forks.
        StatisticsManager::ResetForTests();
        int started[2];
        ASSERT_EQ(::pipe(started), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) PlayAndSave(folder, started[1]);
        ::close(started[1]);
        char byte = 0;
        EXPECT_EQ(::read(started[0], &byte, 1), 1);
        ::close(started[0]);
        ::usleep(static_cast<useconds_t>(killAfterMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        // The next start: an interrupted save is finished or undone before anything is read.
        Configure(folder);
        EXPECT_TRUE(testsupport::SaveLeftovers(folder).empty());
        std::vector<int> steps = SavedSteps();
        EXPECT_EQ(steps, std::vector<int>(4, steps[0]));
        furthest = std::max(furthest, steps[0]);
        StatisticsManager::Flush();
    }
    // The loop did play: runs got well into their saves before they were killed.
    EXPECT_GT(furthest, 3);
}

}  // namespace
