/*
 * Plays the level selection through long runs and compares its choices, as pairs of type and
 * number, with the catalogue lists. A chapter built from the stage template decides the type of
 * the next level; the saved record of that type decides its number, first in list order and later
 * from shuffled rounds. Bosses go through a saved queue of three. Tests either play through the
 * fixture's Start and Win, or write a saved record first, call Setup and set the current level by
 * hand. The record must be in place before Load or Setup, since that is where it is checked
 * against the lists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "LevelSelectionFixture.h"
#include "support/FileText.h"

using namespace game;
using testsupport::Choice;

namespace {

constexpr LevelType S = LevelType::Simple;
constexpr LevelType C = LevelType::Coins;
constexpr LevelType B = LevelType::Boss;

class LevelSelectionTest : public testsupport::LevelSelectionFixture {
protected:
    // Only the levels of `type`, in the order played.
    static std::vector<int> NumbersOf(const std::vector<Choice>& played, LevelType type) {
        std::vector<int> numbers;
        for (const auto& [t, n] : played)
            if (t == type) numbers.push_back(n);
        return numbers;
    }
    // Clamps the count, so a run that played too few levels gives a shorter vector and a failed
    // comparison instead of a read past the end.
    static std::vector<int> Prefix(const std::vector<int>& numbers, std::size_t count) {
        return {numbers.begin(), numbers.begin() + static_cast<long>(std::min(count, numbers.size()))};
    }
};

// ---- A new player with the shipped configuration ------------------------------------------

TEST_F(LevelSelectionTest, NewPlayerPlaysTheFirstThreeChaptersInCatalogueOrder) {
    // Each chapter is five simple levels, one coin level and one boss, and each type keeps its own
    // place in its list from chapter to chapter.
    const std::vector<Choice> expected{
        {S, 10}, {S, 20},  {S, 30},  {S, 40},  {S, 50},  {C, 10},  {B, 1},   {S, 60},  {S, 70},  {S, 80},
        {S, 90}, {S, 100}, {C, 20},  {B, 2},   {S, 110}, {S, 120}, {S, 130}, {S, 140}, {S, 150}, {C, 30},
        {B, 3},  {S, 160}, {S, 170}, {S, 180}, {S, 190}, {S, 200}, {C, 40},  {B, 10},
    };
    // Play counts wins after the starting level, so it returns one level more than its argument.
    std::vector<Choice> played = Play(static_cast<int>(expected.size()) - 1);
    EXPECT_EQ(played, expected);
}

TEST_F(LevelSelectionTest, BossQueueFillsWithTheFirstThreeAndRefillsFromTheBossListPosition) {
    // Six levels are chosen: the start and five wins. The boss queue stays empty until the chapter
    // first reaches a boss.
    Play(5);  // up to (Coins, 10)
    EXPECT_TRUE(Bosses().levelNumList.empty());
    EXPECT_EQ(Win(), Choice(B, 1));
    EXPECT_EQ(Bosses().levelNumList, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Bosses().currentIndex, 0);
    // Seven wins are one full chapter: the first completes boss 1 and moves the queue index to 1,
    // the last chooses boss 2.
    for (int i = 0; i < 7; ++i) Win();  // completes boss 1, on to boss 2
    EXPECT_EQ(Bosses().currentIndex, 1);
    EXPECT_EQ(levels.current, Choice(B, 2));
    for (int i = 0; i < 7; ++i) Win();
    EXPECT_EQ(levels.current, Choice(B, 3));
    Win();  // completing the third boss wraps the queue
    EXPECT_EQ(Bosses().levelNumList, (std::vector<int>{10, 20, 23}));
    EXPECT_EQ(Bosses().currentIndex, 0);
    // Still 3 after the refill: 10, 20 and 23 are queued, but none of them has been chosen yet.
    EXPECT_EQ(Info(B).lastLevelNumber, 3);
    // The queue is saved at once, not with the next save of somebody else.
    auto saved =
        nlohmann::json::parse(testsupport::ReadText(dir / StatisticsManager::BOSS_PROGRESS_FILE_NAME));
    EXPECT_EQ(saved["levelNumList"], nlohmann::json({10, 20, 23}));
}

// Every type goes through its whole catalogue list once, in order, before anything random.
TEST_F(LevelSelectionTest, EachTypeRunsThroughItsWholeListInOrder) {
    // 140 wins give 141 levels: 101 simple, 20 coin and 20 boss. That is more than the 98, 13 and
    // 15 in the shipped lists, so each list is used up within the run.
    std::vector<Choice> played = Play(20 * 7);
    EXPECT_EQ(Prefix(NumbersOf(played, S), levels.lists[S].size()), levels.lists[S]);
    EXPECT_EQ(Prefix(NumbersOf(played, C), levels.lists[C].size()), levels.lists[C]);
    EXPECT_EQ(Prefix(NumbersOf(played, B), levels.lists[B].size()), levels.lists[B]);
    for (std::size_t i = 0; i < played.size(); ++i) {
        static constexpr LevelType CHAPTER[] = {S, S, S, S, S, C, B};
        EXPECT_EQ(played[i].first, CHAPTER[i % 7]) << "level " << i;
    }
}

TEST_F(LevelSelectionTest, AfterTheLastSimpleLevelRoundsShuffleTheHighNumbersWithoutTheOneJustPlayed) {
    const std::vector<int>& simple = levels.lists[S];
    // 280 wins give 201 simple levels, enough for the 98 of the list and the whole first round of
    // 78.
    std::vector<Choice> played = Play(40 * 7);
    std::vector<int> numbers = NumbersOf(played, S);
    ASSERT_EQ(numbers[simple.size() - 1], 1013);
    EXPECT_TRUE(Info(S).isRandom);

    std::multiset<int> high;
    // What a first round must hold: the numbers from 200 up, without 1013. The 98th simple level
    // is the third of its chapter, so the next choice is simple too and 1013 is the level just
    // played.
    for (int n : simple)
        if (n >= 200 && n != 1013) high.insert(n);
    ASSERT_EQ(high.size(), 78u);
    std::vector<int> firstRound(numbers.begin() + static_cast<long>(simple.size()),
                                numbers.begin() + static_cast<long>(simple.size() + high.size()));
    // Compared as multisets, order does not count but a missing or repeated number does. The next
    // check then rules out plain ascending order.
    EXPECT_EQ(std::multiset<int>(firstRound.begin(), firstRound.end()), high);
    EXPECT_NE(firstRound, std::vector<int>(high.begin(), high.end())) << "not shuffled";
}

TEST_F(LevelSelectionTest, ALostLevelIsReplayedWithoutChangingWhatComesAfter) {
    std::vector<Choice> reference = Play(30);
    // The progress of the reference run has to go before the replay. The second Restart builds a
    // selection on the cleared records, and the seed is put back to the one SetUp uses.
    Restart();
    StatisticsManager::ClearAll();
    Restart();
    engine::Random::InitState(20240611);
    // A loss restarts the level without the selection: the game just does not call it.
    std::vector<Choice> played{Start()};
    for (int i = 0; i < 30; ++i) played.push_back(Win());
    EXPECT_EQ(played, reference);
}

// ---- Resuming from the saved records ----------------------------------------------------------

TEST_F(LevelSelectionTest, ANewRunResumesWithTheLevelChosenLastAndContinuesTheSameWay) {
    // The 61 levels hold 45 simple, 8 coin and 8 boss levels, fewer than the lists have, so no
    // random round begins and the two campaigns can be compared level by level.
    std::vector<Choice> reference = Play(60);
    StatisticsManager::ClearAll();
    Restart();

    std::vector<Choice> firstRun = Play(25);
    // Restart drops the state in memory and reads the files again, so progress that was not saved
    // would be lost here.
    StatisticsManager::Save();
    Restart();
    Choice resumed = Start();
    EXPECT_EQ(resumed, firstRun.back());
    std::vector<Choice> secondRun{resumed};
    for (int i = 0; i < 35; ++i) secondRun.push_back(Win());
    // The first run ends at index 25 of the reference. The resumed level and 35 wins make 36
    // levels, indices 25 to 60.
    EXPECT_EQ(secondRun, std::vector<Choice>(reference.begin() + 25, reference.end()));
}

TEST_F(LevelSelectionTest, ARunResumesAtABossWithTheQueuesCurrentBoss) {
    Play(6);  // (Boss, 1) chosen
    StatisticsManager::Save();
    Restart();
    // Resuming gives the queue's current boss again, without taking the next one or refilling the
    // queue.
    EXPECT_EQ(Start(), Choice(B, 1));
    EXPECT_EQ(Bosses().levelNumList, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Win(), Choice(S, 60));
}

TEST_F(LevelSelectionTest, ARandomRoundResumesWhereItStopped) {
    Progress().indexInProgress = 0;
    // A type already in its random phase: last list number 1013, random, not corrected, with three
    // numbers of the round left. They are played from the front, and chapter position 0 makes all
    // three choices simple.
    Info(S) = InfoPerLevelType{1013, true, false, {300, 400, 500}};
    StatisticsManager::Save();
    Restart();
    EXPECT_EQ(Start(), Choice(S, 300));
    EXPECT_EQ(Win(), Choice(S, 400));
    EXPECT_EQ(Win(), Choice(S, 500));
}

// ---- The chapter --------------------------------------------------------------------------------

struct TemplateCase {
    std::string stageTemplate;
    std::vector<LevelType> chapter;
    bool warns;
};
// GoogleTest finds this by argument lookup and shows the template in failure messages; without it
// the struct would be printed as raw bytes.
void PrintTo(const TemplateCase& c, std::ostream* os) { *os << '"' << c.stageTemplate << '"'; }

// The fixture already derives from testing::Test, so the parameter comes in through the interface
// class. TestWithParam would bring in a second Test base.
class StageTemplateTest : public LevelSelectionTest, public ::testing::WithParamInterface<TemplateCase> {};

TEST_P(StageTemplateTest, BuildsTheChapter) {
    // The template has to be set before Load, which builds the chapter from it.
    Config().stageTemplate = GetParam().stageTemplate;
    selection->Load();
    EXPECT_EQ(selection->LevelTypeList(), GetParam().chapter);
    EXPECT_EQ(log.Contains("stageTemplate", spdlog::level::warn), GetParam().warns);
}

// Letters count in either case. An unknown letter beside valid ones is dropped without a warning,
// and an empty template takes the fallback silently; a template with no valid letter or one that
// is cut short does warn.
INSTANTIATE_TEST_SUITE_P(Templates, StageTemplateTest,
                         ::testing::Values(TemplateCase{"ssssscB", {S, S, S, S, S, C, B}, false},
                                           TemplateCase{"SBx", {S, B}, false},
                                           TemplateCase{"", {S, S, S, S, S, C}, false},
                                           // Nothing playable: the fallback rather than an empty chapter.
                                           TemplateCase{"xyz", {S, S, S, S, S, C}, true},
                                           // Thousands of letters (a remote value): the first thirty.
                                           TemplateCase{std::string(3000, 's') + "B",
                                                        std::vector<LevelType>(LevelSelectionLogic::MAX_CHAPTER_LEVELS, S),
                                                        true},
                                           TemplateCase{std::string(29, 'c') + "Bs",
                                                        [] {
                                                            // 29 coin levels and the boss fill the thirty
                                                            // places, so the final "s" is cut off.
                                                            std::vector<LevelType> v(29, C);
                                                            v.push_back(B);
                                                            return v;
                                                        }(),
                                                        true}));

TEST_F(LevelSelectionTest, ASavedChapterPositionBeyondTheChapterStartsItAgain) {
    // The chapter has positions 0 to 6, so 7 is the first one past its end.
    for (int saved : {9, 7, -2}) {
        Progress().indexInProgress = saved;
        selection->Setup(Progress());
        EXPECT_EQ(selection->CurrentLevelIndex(), 0) << saved;
    }
    Progress().indexInProgress = 6;
    selection->Setup(Progress());
    EXPECT_EQ(selection->CurrentLevelIndex(), 6);
}

TEST_F(LevelSelectionTest, NextIsBossLevelFollowsTheChapterPosition) {
    Play(5);  // (Coins, 10) is being played
    EXPECT_FALSE(selection->NextIsBossLevel());
    // CompleteLevel alone moves the chapter position, here from 5 to 6. NextIsBossLevel looks at
    // that position, so it can answer before the next number is calculated.
    selection->CompleteLevel();
    EXPECT_TRUE(selection->NextIsBossLevel());
    EXPECT_EQ(selection->CurrentLevelIndex(), 6);
    selection->CalculateNextLevelNum();
    selection->CompleteLevel();
    EXPECT_EQ(selection->CurrentLevelIndex(), 0);
    EXPECT_FALSE(selection->NextIsBossLevel());
}

TEST_F(LevelSelectionTest, ATypeWithoutLevelsIsLeftOutOfTheChapter) {
    // Emptied before Play calls Load, so the chapter is built without coin levels: six positions
    // instead of seven, with the boss at index 5.
    levels.lists[C].clear();
    std::vector<Choice> played = Play(13);
    EXPECT_EQ(selection->LevelTypeList(), (std::vector<LevelType>{S, S, S, S, S, B}));
    EXPECT_EQ(played[5], Choice(B, 1));
    EXPECT_EQ(NumbersOf(played, C), std::vector<int>{});
    EXPECT_TRUE(log.Contains("No Coins level", spdlog::level::warn));
}

// ---- Random rounds and list changes ---------------------------------------------------------

TEST_F(LevelSelectionTest, ALastNumberStillLastKeepsTheTypeRandom) {
    // 130 is still the end of the coin list, so there is nothing new to play in order and the
    // random phase goes on.
    Info(C) = InfoPerLevelType{130, true, false, {}};
    selection->Setup(Progress());
    EXPECT_TRUE(Info(C).isRandom);
    EXPECT_FALSE(Info(C).wasRandomLevelIndexCorrected);
}

TEST_F(LevelSelectionTest, AListGrownAfterTurningRandomContinuesWithTheFirstAppendedLevel) {
    // With 1020 and 1030 appended, 1013 is no longer last. Setup leaves the random phase, and the
    // next levels are the new ones rather than the 400 and 500 left in the round.
    Info(S) = InfoPerLevelType{1013, true, false, {400, 500}};
    levels.lists[S].insert(levels.lists[S].end(), {1020, 1030});
    selection->Setup(Progress());
    EXPECT_FALSE(Info(S).isRandom);
    EXPECT_TRUE(Info(S).wasRandomLevelIndexCorrected);
    levels.current = {S, 0};
    EXPECT_EQ(selection->LevelNumAfterStarting(), Choice(S, 1020));
    levels.current = {S, 1020};
    selection->CompleteLevel();
    EXPECT_EQ(selection->CalculateNextLevelNum(), Choice(S, 1030));
    levels.current = {S, 1030};
    selection->CompleteLevel();
    // The type turns random when a number is wanted after 1030, not when 1030 itself is chosen.
    selection->CalculateNextLevelNum();
    EXPECT_TRUE(Info(S).isRandom) << "the grown list is used up again";
}

TEST_F(LevelSelectionTest, ALastNumberGoneFromTheCatalogueRestartsTheList) {
    Info(S) = InfoPerLevelType{1013, true, false, {}};
    levels.lists[S].pop_back();  // 1013 removed
    selection->Setup(Progress());
    EXPECT_TRUE(Info(S).wasRandomLevelIndexCorrected);
    // With 1013 gone there is no place to continue from, so the list begins again at its first
    // number.
    EXPECT_EQ(selection->LevelNumAfterStarting(), Choice(S, 10));
}

TEST_F(LevelSelectionTest, AResumedLevelGoneFromTheCatalogueGivesTheListsFirst) {
    Info(S) = InfoPerLevelType{15, false, false, {}};  // no such level any more
    selection->Setup(Progress());
    EXPECT_EQ(selection->LevelNumAfterStarting(), Choice(S, 10));
    // The replacement is recorded too, so the next choice continues from 10 and not from the
    // missing 15.
    EXPECT_EQ(Info(S).lastLevelNumber, 10);
}

TEST_F(LevelSelectionTest, ARoundSkipsNumbersTheCatalogueNoLongerHas) {
    Info(S) = InfoPerLevelType{1013, true, false, {999, 500, 998}};
    selection->Setup(Progress());
    EXPECT_EQ(selection->LevelNumAfterStarting(), Choice(S, 500));
    // 999 was skipped on the way to 500, and 998 does not stay behind for a later choice.
    EXPECT_TRUE(Info(S).shuffledLevelNumberList.empty());
}

TEST_F(LevelSelectionTest, TheLowNumberRuleFallsBackWhenItLeavesNothing) {
    // All three levels lie below this limit, so leaving out low numbers would leave no round at
    // all.
    Config().simpleLowRandomLevelNum = 5000;
    levels.lists[S] = {10, 20, 30};
    Info(S) = InfoPerLevelType{30, true, false, {}};
    selection->Setup(Progress());
    levels.current = {S, 30};
    // The number just drawn plus those still waiting make up the whole round.
    std::vector<int> round{selection->CalculateNextLevelNum().second};
    round.insert(round.end(), Info(S).shuffledLevelNumberList.begin(), Info(S).shuffledLevelNumberList.end());
    // Every number comes back, low or not; only the level just played waits for the next round.
    EXPECT_EQ(std::multiset<int>(round.begin(), round.end()), (std::multiset<int>{10, 20}));
}

TEST_F(LevelSelectionTest, TheLowNumberRuleLeavesOutOnlyTheLeadingLowNumbers) {
    levels.lists[S] = {10, 300, 20, 400};  // 20 comes after a higher number
    Info(S) = InfoPerLevelType{400, true, false, {}};
    selection->Setup(Progress());
    // A coin level was played last, so 400 may be in the round although it is the last simple
    // number.
    levels.current = {C, 10};
    std::set<int> seen;
    // The round has three numbers, so three draws show all of it. CompleteLevel is not called, so
    // the chapter stays on its first, simple level.
    for (int i = 0; i < 3; ++i) seen.insert(selection->CalculateNextLevelNum().second);
    EXPECT_EQ(seen, (std::set<int>{20, 300, 400}));
}

TEST_F(LevelSelectionTest, TheLevelJustPlayedNeverStartsANewRound) {
    // In a chapter of one simple level each choice directly follows another simple one. A round
    // has at most three numbers, so 300 wins cross about a hundred borders between rounds, where a
    // repeat could occur.
    Config().stageTemplate = "s";
    levels.lists[S] = {10, 20, 30};
    Info(S) = InfoPerLevelType{30, true, false, {}};
    std::vector<Choice> played = Play(300);
    for (std::size_t i = 1; i < played.size(); ++i)
        ASSERT_NE(played[i].second, played[i - 1].second) << "level " << i;
}

TEST_F(LevelSelectionTest, ATypeOfOneLevelJustPlayedPlaysItAgain) {
    Config().stageTemplate = "c";
    // Leaving out the level just played would empty the round, so with a single level the repeat
    // is allowed.
    levels.lists[C] = {10};
    std::vector<Choice> played = Play(3);
    EXPECT_EQ(played, (std::vector<Choice>{{C, 10}, {C, 10}, {C, 10}, {C, 10}}));
}

TEST_F(LevelSelectionTest, GenerateNextNumListLeavesTheSavedStateAsItIs) {
    Info(C) = InfoPerLevelType{120, false, false, {}};
    selection->Setup(Progress());
    levels.current = {C, 120};
    // The 99 shows that the output vector is replaced, not appended to.
    std::vector<int> next{99};
    selection->GenerateNextNumList(C, 4, next, false);
    // 120 is followed by 130, the end of the list. The other three numbers have to come from a
    // random round, which does not open with the 130 just given.
    EXPECT_EQ(next[0], 130);
    EXPECT_NE(next[1], 130);
    EXPECT_EQ(next.size(), 4u);
    // The preview turned random while it looked ahead, yet the saved record still says 120, not
    // random, with no round begun.
    EXPECT_EQ(Info(C).lastLevelNumber, 120);
    EXPECT_FALSE(Info(C).isRandom);
    EXPECT_TRUE(Info(C).shuffledLevelNumberList.empty());
}

}  // namespace
