#pragma once
// LevelSelectionLogic: which level comes next, its type and its number.
//
// Play runs in chapters: the stage template of the remote configuration as a fixed sequence of
// level types (by default five simple levels, a coin level and a boss level). Within a type the
// levels come in catalogue order until the type's list is used up; from then on they come in
// random rounds, each a shuffled pass over the type's levels. Boss levels come from a queue of
// three upcoming bosses (BossSelectionLogic), which the tournament board shows. Everything that
// must survive a restart lives in the saved LevelProgress and BossProgress records, so a run
// resumes where the last one stopped.
//
// The game manager owns one and calls Setup once per run when the starting stage has loaded,
// LevelNumAfterStarting once when it is ready, and CompleteLevel then CalculateNextLevelNum after
// every level won or skipped. A lost level is replayed without asking the selection.
//
// Changes to LevelProgress stay in memory until the next StatisticsManager::Save by anyone; the
// boss queue and the set-up check save at once. Main thread only.
#include <utility>
#include <vector>

#include "core/GameStates.h"
#include "economy/BossProgress.h"
#include "economy/InfoPerLevelType.h"
#include "economy/LevelProgress.h"
#include "progression/LevelNumberSource.h"

namespace game {

class LevelSelectionLogic;

// The queue of the next three bosses, kept in StatisticsManager::BossProgress().
class BossSelectionLogic {
public:
    static constexpr int BOSS_QUEUE_SIZE = 3;

    explicit BossSelectionLogic(LevelSelectionLogic& levelSelectionLogic)
        : _levelSelectionLogic(levelSelectionLogic) {}

    // The current boss of the queue, filling an empty queue first (starting with the boss chosen
    // last when `onStarted`).
    int GetLevelNum(bool onStarted);
    // The current boss is done: move on, refilling the queue after its last entry; saves.
    void Next();
    void RefillAndSave(BossProgress& bossProgress, bool onStarted);

private:
    LevelSelectionLogic& _levelSelectionLogic;
};

class LevelSelectionLogic {
public:
    // The most levels a chapter holds: the level-complete screen shows one item for each level of
    // the chapter, and a remote template thousands of letters long would make thousands of them
    // (and a chapter nobody finishes). A longer template keeps its first letters, with a warning.
    static constexpr std::size_t MAX_CHAPTER_LEVELS = 30;

    // A level of a type the catalogue has no level of (only when no type of the template has one).
    static constexpr int NO_LEVEL_NUMBER = -1;

    // `levels` must outlive this object.
    explicit LevelSelectionLogic(const ILevelNumberSource& levels);
    // The boss queue refers back to this object.
    LevelSelectionLogic(const LevelSelectionLogic&) = delete;
    LevelSelectionLogic& operator=(const LevelSelectionLogic&) = delete;

    // Takes `levelProgress` (kept by reference: the saved record itself) and brings it in line
    // with the current catalogue and template. Runs after the catalogue has been indexed.
    void Setup(LevelProgress& levelProgress);
    // Setup with the saved record.
    void Load();
    void Save();

    // The first real level of a run; resumes with the level chosen last.
    std::pair<LevelType, int> LevelNumAfterStarting();
    // The current level is done: move to the next chapter position.
    void CompleteLevel();
    // The level to load next.
    std::pair<LevelType, int> CalculateNextLevelNum();

    // Whether the chapter position (the first when out of range) is a boss level.
    bool NextIsBossLevel() const;
    const std::vector<LevelType>& LevelTypeList() const { return _levelTypeList; }
    int CurrentLevelIndex() const { return _levelProgress ? _levelProgress->indexInProgress : 0; }

    // The next `size` numbers of `levelType` as the selection would choose them, played ahead on
    // a copy of the type's saved state, which stays as it is.
    void GenerateNextNumList(LevelType levelType, int size, std::vector<int>& outNumList, bool onStarted);

private:
    void InitStageTemplate();
    void LeaveOutTypesWithoutLevels();
    bool CorrectRandomFlag(bool& isRandom, int lastLevelNumber, const std::vector<int>& numList) const;
    void Check();
    void CheckOnRandom(LevelType levelType, InfoPerLevelType& info) const;
    void CheckBossProgress();
    int GenerateRandomLevelNumber(LevelType levelType, InfoPerLevelType& info) const;
    int GetNextLevelNumber(int lastLevelNumber, const std::vector<int>& numList) const;
    int ResumeLevelNumber(int lastLevelNumber, const std::vector<int>& numList) const;
    static std::vector<int> MakeShuffledLevelNumberList(const std::vector<int>& sourceList,
                                                        std::vector<int> excludeList, int beginExcludeNum);
    LevelType CurrentChapterType() const;
    InfoPerLevelType& Info(LevelType levelType);

    const ILevelNumberSource& _levels;
    std::vector<LevelType> _levelTypeList;
    LevelProgress* _levelProgress = nullptr;
    BossSelectionLogic _bossSelectionLogic;
};

}  // namespace game
