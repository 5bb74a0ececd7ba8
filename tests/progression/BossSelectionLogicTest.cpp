/*
 * Checks how the saved queue of bosses is repaired, emptied and refilled when a new run starts. A
 * test stores boss progress, restarts, and then either loads the selection to inspect the queue or
 * starts play to see which boss comes first. The catalogue decides which entries are still valid,
 * so tests alter it before the restart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "LevelSelectionFixture.h"
#include "support/FileText.h"

using namespace game;
using testsupport::Choice;

namespace {

constexpr LevelType B = LevelType::Boss;

class BossSelectionTest : public testsupport::LevelSelectionFixture {
protected:
    // Saved state as a previous run left it, and a new run (whose Setup is still to come).
    void SaveQueueAndRestart(std::vector<int> queue, int currentIndex = 0) {
        // The values must be saved before Restart(), since the new run is meant to start from the
        // files.
        Bosses() = BossProgress{currentIndex, std::move(queue)};
        StatisticsManager::Save();
        Restart();
    }
    void SetupWithQueue(std::vector<int> queue, int currentIndex = 0) {
        SaveQueueAndRestart(std::move(queue), currentIndex);
        selection->Load();
    }
    // Reads the file and not the copy in memory, so a repair that was not saved shows up.
    nlohmann::json SavedQueue() {
        return nlohmann::json::parse(
            testsupport::ReadText(dir / StatisticsManager::BOSS_PROGRESS_FILE_NAME))["levelNumList"];
    }
    static bool InCatalogue(const std::vector<int>& list, int n) {
        return std::find(list.begin(), list.end(), n) != list.end();
    }
};

TEST_F(BossSelectionTest, AStaleEntryIsReplacedInPlaceByAnUnusedBoss) {
    // 99 is not in the catalogue. Any boss but 1 and 3 may take its slot; the neighbours and the
    // position, which points at that slot, stay.
    SetupWithQueue({1, 99, 3}, 1);
    const std::vector<int>& queue = Bosses().levelNumList;
    ASSERT_EQ(queue.size(), 3u);
    EXPECT_EQ(queue[0], 1);
    EXPECT_EQ(queue[2], 3);
    EXPECT_TRUE(InCatalogue(levels.lists[B], queue[1]));
    EXPECT_NE(queue[1], 1);
    EXPECT_NE(queue[1], 3);
    EXPECT_EQ(Bosses().currentIndex, 1);
    EXPECT_EQ(SavedQueue(), nlohmann::json(queue));
}

TEST_F(BossSelectionTest, TheSecondOfADoubledEntryIsReplaced) {
    SetupWithQueue({2, 2, 3});
    const std::vector<int>& queue = Bosses().levelNumList;
    EXPECT_EQ(queue[0], 2);
    EXPECT_EQ(queue[2], 3);
    EXPECT_TRUE(InCatalogue(levels.lists[B], queue[1]));
    EXPECT_NE(queue[1], 2);
    EXPECT_NE(queue[1], 3);
}

TEST_F(BossSelectionTest, ASoundQueueIsKept) {
    SetupWithQueue({24, 10, 32}, 2);
    EXPECT_EQ(Bosses().levelNumList, (std::vector<int>{24, 10, 32}));
    EXPECT_EQ(Bosses().currentIndex, 2);
}

TEST_F(BossSelectionTest, WithTooFewBossesARepeatStaysAndAGoneBossGivesWay) {
    // Two bosses cannot fill three slots without a repeat, so {1, 2, 2} stays. 99 still has to go,
    // and only 1 or 2 can replace it.
    levels.lists[B] = {1, 2};
    SetupWithQueue({1, 2, 2});
    EXPECT_EQ(Bosses().levelNumList, (std::vector<int>{1, 2, 2}));

    SetupWithQueue({1, 2, 99});
    const std::vector<int>& queue = Bosses().levelNumList;
    EXPECT_EQ(queue[0], 1);
    EXPECT_EQ(queue[1], 2);
    EXPECT_TRUE(queue[2] == 1 || queue[2] == 2) << queue[2];
}

TEST_F(BossSelectionTest, NewBossesAfterTheLastEmptyTheQueueAndTheCups) {
    // 32 is the boss chosen last; 40 then joins the catalogue behind it, which makes the old queue
    // outdated.
    Info(B) = InfoPerLevelType{32, true, false, {}};
    StatisticsManager::SetCupCount(2);
    levels.lists[B].push_back(40);
    SetupWithQueue({30, 31, 32}, 2);
    EXPECT_TRUE(Info(B).wasRandomLevelIndexCorrected);
    EXPECT_TRUE(Bosses().levelNumList.empty());
    // The position is kept although the queue is now empty, so code that reads the queue must
    // allow for a position past its end.
    EXPECT_EQ(Bosses().currentIndex, 2);
    EXPECT_EQ(StatisticsManager::CupCount(), 0);
    EXPECT_EQ(SavedQueue(), nlohmann::json::array());
    // Saved at once: a new run sees the emptied queue and cups before anything else saves.
    Restart();
    EXPECT_EQ(StatisticsManager::CupCount(), 0);
    EXPECT_TRUE(Bosses().levelNumList.empty());
}

TEST_F(BossSelectionTest, TheRefilledQueueAfterACorrectionStartsWithTheNewBoss) {
    Info(B) = InfoPerLevelType{32, true, false, {}};
    levels.lists[B].insert(levels.lists[B].end(), {40, 50});
    Progress().indexInProgress = 6;  // a boss comes first
    SaveQueueAndRestart({30, 31, 32}, 0);
    EXPECT_EQ(Start(), Choice(B, 40));
    EXPECT_EQ(Bosses().levelNumList[0], 40);
    EXPECT_EQ(Bosses().levelNumList[1], 50);
}

TEST_F(BossSelectionTest, TheLastBossOfTheListIsNotPlayedTwiceInARow) {
    std::vector<Choice> played = Play(20 * 7);
    std::vector<int> bosses;
    for (const auto& [t, n] : played)
        if (t == B) bosses.push_back(n);
    // The fifteenth boss must be the last of the list, or the loop would not cover the picks that
    // follow it.
    ASSERT_EQ(bosses[14], 32);
    for (std::size_t i = 1; i < bosses.size(); ++i) EXPECT_NE(bosses[i], bosses[i - 1]) << "boss " << i;
}

TEST_F(BossSelectionTest, AQueuePositionOutsideTheQueueStartsAtItsFirst) {
    Progress().indexInProgress = 6;
    // Valid positions in a queue of three are 0 to 2, so 5 goes back to 0 while the entries stay
    // as saved.
    SaveQueueAndRestart({24, 25, 26}, 5);
    EXPECT_EQ(Start(), Choice(B, 24));
    EXPECT_EQ(Bosses().currentIndex, 0);
}

TEST_F(BossSelectionTest, AtStartAnEmptyQueueBeginsWithTheBossChosenLast) {
    // The refill begins at the last choice itself and not after it: 20, then 23 and 24.
    Info(B) = InfoPerLevelType{20, false, false, {}};
    Progress().indexInProgress = 6;
    SaveQueueAndRestart({});
    EXPECT_EQ(Start(), Choice(B, 20));
    EXPECT_EQ(Bosses().levelNumList, (std::vector<int>{20, 23, 24}));
}

}  // namespace
