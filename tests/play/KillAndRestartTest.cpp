// The real program killed at random moments while it plays and saves, then started again on
// the same data folder: the completed counts and the level position always agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/GameEvents.h"
#include "economy/StatisticsManager.h"
#include "engine/storage/FileWriter.h"
#include "progression/VelorGameConfig.h"
#include "support/KillAfterSave.h"
#include "support/SaveLeftovers.h"
#include "support/TempDir.h"

using game::StatisticsManager;
namespace fs = std::filesystem;

namespace {

// The game's program, built beside the tests.
fs::path ProgramPath() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "rinkrelay"; }

// Starts the whole game headless with the bot on `folder`, its output dropped.
pid_t StartGame(const fs::path& program, const fs::path& folder, int seed) {
    pid_t child = fork();
    if (child != 0) return child;
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    std::string seedText = std::to_string(seed);
    ::execl(program.c_str(), program.c_str(), "--headless", "--bot", "--levels", "1000", "--seed", seedText.c_str(),
            "--data-dir", folder.c_str(), "--log-level", "error", static_cast<char*>(nullptr));
    _exit(127);
}

TEST(KillAndRestart, TheCompletedCountsAndTheLevelPositionAlwaysAgree) {
    const fs::path program = ProgramPath();
    ASSERT_TRUE(fs::exists(program)) << program;
    // Every counted level, won or skipped, moves the chapter on by one place, so the place in
    // the chapter follows from the completed count, and so does the count of simple levels.
    std::string chapter;
    for (char c : game::VelorGameConfig{}.stageTemplate) chapter.push_back(static_cast<char>(std::tolower(c)));
    ASSERT_FALSE(chapter.empty());
    auto simpleAmong = [&chapter](int levels) {
        int n = 0;
        for (int i = 0; i < levels; ++i) n += chapter[static_cast<std::size_t>(i) % chapter.size()] == 's';
        return n;
    };

    testsupport::TempDir dir;
    const fs::path folder = dir / "data";
    std::mt19937 random(1224);
    std::uniform_int_distribution<int> killAfterMicroseconds(0, 150000);
    int furthest = 0;
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const ino_t before = testsupport::InodeOf(folder / "preferences.json");
        pid_t child = StartGame(program, folder, round + 1);
        ASSERT_GT(child, 0);
        // The kill comes at a random moment after this run's first save (each save renames a
        // new file into place), so that every round plays on from the last however slowly the
        // program starts (a sanitizer build, a loaded machine). Bounded by a count, not a clock.
        const testsupport::KilledChild killed = testsupport::KillAfterNextSave(
            child, folder / "preferences.json", before, 1000, static_cast<unsigned>(killAfterMicroseconds(random)));
        const int status = killed.status;
        ASSERT_FALSE(WIFEXITED(status)) << "the game ended by itself, with status " << WEXITSTATUS(status);

        // Read as the next start reads them (an interrupted save finished or undone first).
        StatisticsManager::ResetForTests();
        StatisticsManager::Configure(engine::DataFolder(folder), std::make_shared<engine::DirectWriter>());
        EXPECT_TRUE(testsupport::SaveLeftovers(folder).empty());
        const int completed = StatisticsManager::CompletedLevelCount();
        EXPECT_EQ(StatisticsManager::LevelProgress().indexInProgress,
                  completed % static_cast<int>(chapter.size()))
            << completed << " levels completed";
        EXPECT_EQ(StatisticsManager::CompletedSimpleLevelCount(), simpleAmong(completed))
            << completed << " levels completed";
        furthest = std::max(furthest, completed);
        StatisticsManager::ResetForTests();
        game::GameEvents::ClearAllListeners();
    }
    // The rounds did play on from each other.
    EXPECT_GT(furthest, static_cast<int>(chapter.size()));
}

}  // namespace
