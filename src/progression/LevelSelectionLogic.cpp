/*
 * Chooses the type and number of the level to play. The type is read at the saved position of the
 * chapter, a list of types parsed from the configured stage template. The number comes from that
 * type's saved progress, which walks the catalogue's list in order and then goes over to shuffled
 * rounds. Bosses take theirs from a saved queue, filled ahead by the same rules. Setup has to bind
 * the progress before a choice is made, and CompleteLevel moves the position that the next
 * CalculateNextLevelNum reads.
 */
#include "progression/LevelSelectionLogic.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>

#include "economy/StatisticsManager.h"
#include "progression/GameConfig.h"
#include "progression/LevelManager.h"
#include "progression/RemoteConfigFallbacks.h"
#include "util/CollectionExtensions.h"

namespace game {

namespace {

bool Contains(const std::vector<int>& numList, int number) {
    return std::find(numList.begin(), numList.end(), number) != numList.end();
}

// The types of `stageTemplate` in order: 'b', 'c' and 's' in either case; other characters skipped.
std::vector<LevelType> ParseStageTemplate(std::string_view stageTemplate) {
    std::vector<LevelType> types;
    for (char c : stageTemplate) {
        switch (std::tolower(static_cast<unsigned char>(c))) {
            case 'b':
                types.push_back(LevelType::Boss);
                break;
            case 'c':
                types.push_back(LevelType::Coins);
                break;
            case 's':
                types.push_back(LevelType::Simple);
                break;
            default:
                break;
        }
    }
    return types;
}

}  // namespace

// ---- Boss queue -------------------------------------------------------------------------------

int BossSelectionLogic::GetLevelNum(bool onStarted) {
    BossProgress& bossProgress = StatisticsManager::BossProgress();
    // A refill yields BOSS_QUEUE_SIZE entries even when the catalogue has no boss, each then
    // NO_LEVEL_NUMBER, so the queue can still be indexed below.
    if (bossProgress.levelNumList.empty()) RefillAndSave(bossProgress, onStarted);
    int count = static_cast<int>(bossProgress.levelNumList.size());
    if (bossProgress.currentIndex < 0 || bossProgress.currentIndex >= count) {
        // Only a damaged file gets here; the tournament starts again with the queue's first boss.
        spdlog::warn("Boss queue position {} outside a queue of {}, use 0", bossProgress.currentIndex, count);
        bossProgress.currentIndex = 0;
        StatisticsManager::Save();
    }
    return bossProgress.levelNumList[bossProgress.currentIndex];
}

// Past the queue's end a new queue is made from the boss progress, which moves along with each
// boss chosen and so stands at the last one. With bosses 1 to 5 and a queue of 3, the queue 1, 2,
// 3 is followed by 4, 5 and a random boss.
void BossSelectionLogic::Next() {
    BossProgress& bossProgress = StatisticsManager::BossProgress();
    ++bossProgress.currentIndex;
    if (bossProgress.currentIndex >= static_cast<int>(bossProgress.levelNumList.size())) {
        bossProgress.currentIndex = 0;
        RefillAndSave(bossProgress, false);
    }
    StatisticsManager::Save();
}

void BossSelectionLogic::RefillAndSave(BossProgress& bossProgress, bool onStarted) {
    _levelSelectionLogic.GenerateNextNumList(LevelType::Boss, BOSS_QUEUE_SIZE, bossProgress.levelNumList,
                                             onStarted);
    StatisticsManager::Save();
}

// ---- Set-up -----------------------------------------------------------------------------------

LevelSelectionLogic::LevelSelectionLogic(const ILevelNumberSource& levels)
    : _levels(levels), _bossSelectionLogic(*this) {}

void LevelSelectionLogic::Load() { Setup(StatisticsManager::LevelProgress()); }

void LevelSelectionLogic::Save() { StatisticsManager::Save(); }

void LevelSelectionLogic::InitStageTemplate() {
    _levelTypeList.clear();
    std::string stageTemplate = GameConfig().stageTemplate;
    if (stageTemplate.empty()) stageTemplate = STAGE_TEMPLATE_FALLBACK;
    _levelTypeList = ParseStageTemplate(stageTemplate);
    if (_levelTypeList.empty()) {
        // An empty chapter would leave nothing to play.
        spdlog::warn("stageTemplate \"{}\" has no letter b, c or s, use \"{}\"", stageTemplate,
                     STAGE_TEMPLATE_FALLBACK);
        _levelTypeList = ParseStageTemplate(STAGE_TEMPLATE_FALLBACK);
    }
    if (_levelTypeList.size() > MAX_CHAPTER_LEVELS) {
        spdlog::warn("stageTemplate has {} levels; the chapter keeps its first {}", _levelTypeList.size(),
                     MAX_CHAPTER_LEVELS);
        _levelTypeList.resize(MAX_CHAPTER_LEVELS);
    }
}

// A type the catalogue has no level of cannot supply one; the chapter goes without it.
void LevelSelectionLogic::LeaveOutTypesWithoutLevels() {
    std::vector<LevelType> playable;
    for (LevelType type : _levelTypeList) {
        if (!_levels.GetNumberList(type).empty()) playable.push_back(type);
    }
    if (playable.size() == _levelTypeList.size()) return;
    // With nothing playable the list stays as it is: CurrentChapterType indexes it, so it must not
    // become empty.
    if (playable.empty()) {
        spdlog::error("No level of any type of the stage template in the catalogue");
        return;
    }
    for (LevelType type : {LevelType::Simple, LevelType::Coins, LevelType::Boss}) {
        if (std::count(_levelTypeList.begin(), _levelTypeList.end(), type) &&
            _levels.GetNumberList(type).empty())
            spdlog::warn("No {} level in the catalogue, left out of the chapter", ToString(type));
    }
    _levelTypeList = std::move(playable);
}

// Keeps the address of the progress, which therefore has to outlive its use here. The chapter is
// built and filtered first because the saved position is checked against its final length:
// position 3 in a chapter now 3 types long goes back to 0.
void LevelSelectionLogic::Setup(LevelProgress& levelProgress) {
    _levelProgress = &levelProgress;
    InitStageTemplate();
    LeaveOutTypesWithoutLevels();
    int count = static_cast<int>(_levelTypeList.size());
    if (levelProgress.indexInProgress >= count || levelProgress.indexInProgress < 0) {
        WarnIfChapterPositionLost(levelProgress.indexInProgress, count);
        levelProgress.indexInProgress = 0;
    }
    for (auto& [type, info] : levelProgress.info) {
        WarnIfLevelPositionLost(type, info, _levels.GetNumberList(type));
        info.wasRandomLevelIndexCorrected =
            CorrectRandomFlag(info.isRandom, info.lastLevelNumber, _levels.GetNumberList(type));
    }
    Check();
    CheckBossProgress();
}

// Random play leaves lastLevelNumber alone, so it still names the number that once ended the list.
// With 30 saved, {10, 20, 30} gives 2 + 1 == 3 and random play goes on; {10, 20, 30, 40} gives 3
// against 4, so the flag is cleared and 40 comes next.
bool LevelSelectionLogic::CorrectRandomFlag(bool& isRandom, int lastLevelNumber,
                                            const std::vector<int>& numList) const {
    if (!isRandom) return false;
    if (LevelManager::GetNumberIndex(lastLevelNumber, numList) + 1 == static_cast<int>(numList.size()))
        return false;
    // The list has grown or changed: back to list order after the last number (or from the start).
    isRandom = false;
    return true;
}

void LevelSelectionLogic::Check() {
    for (auto& [type, info] : _levelProgress->info) CheckOnRandom(type, info);
}

void LevelSelectionLogic::CheckOnRandom(LevelType levelType, InfoPerLevelType& info) const {
    const std::vector<int>& numList = _levels.GetNumberList(levelType);
    if (!info.isRandom &&
        LevelManager::GetNumberIndex(info.lastLevelNumber, numList) + 1 == static_cast<int>(numList.size()))
        info.isRandom = true;
}

void LevelSelectionLogic::CheckBossProgress() {
    BossProgress& bossProgress = StatisticsManager::BossProgress();
    if (Info(LevelType::Boss).wasRandomLevelIndexCorrected) {
        // New bosses: the tournament starts over.
        bossProgress.levelNumList.clear();
        StatisticsManager::SetCupCount(0);
    } else {
        const std::vector<int>& bossList = _levels.GetNumberList(LevelType::Boss);
        // Each queue entry claims its boss from the pool, so a boss gone from the catalogue and a
        // second copy of one still there both count as stale. Only those places are rewritten; the
        // others keep their order. With bosses {1, 2, 3, 4} and queue {2, 2, 9}, places 1 and 2
        // receive two of 1, 3 and 4.
        std::vector<int> pool = bossList;
        std::vector<std::size_t> stale;
        std::vector<int>& queue = bossProgress.levelNumList;
        for (std::size_t i = 0; i < queue.size(); ++i) {
            auto it = std::find(pool.begin(), pool.end(), queue[i]);
            if (it != pool.end())
                pool.erase(it);
            else
                stale.push_back(i);
        }
        Korvex::Extensions::ShuffleSelf(pool);
        for (std::size_t i : stale) {
            if (!pool.empty()) {
                queue[i] = pool.front();
                pool.erase(pool.begin());
            } else if (!bossList.empty() && !Contains(bossList, queue[i])) {
                // Too few bosses for a queue without repeats: a repeat stays, a boss the
                // catalogue no longer has gives way to one it has.
                queue[i] = Korvex::Extensions::RandomElement(bossList);
            }
        }
    }
    StatisticsManager::Save();
}

// ---- Choosing ---------------------------------------------------------------------------------

LevelType LevelSelectionLogic::CurrentChapterType() const {
    if (!_levelProgress) throw std::logic_error("LevelSelectionLogic used before Setup");
    // Not range-checked: Setup and CompleteLevel keep the position inside the chapter.
    return _levelTypeList[static_cast<std::size_t>(_levelProgress->indexInProgress)];
}

InfoPerLevelType& LevelSelectionLogic::Info(LevelType levelType) {
    if (!_levelProgress) throw std::logic_error("LevelSelectionLogic used before Setup");
    return _levelProgress->info[levelType];
}

// A random type draws from its round, a type whose list has changed goes on past its last number,
// and otherwise the number chosen last is played again. With {10, 20, 30} and 20 saved this gives
// 20, where CalculateNextLevelNum would give 30.
std::pair<LevelType, int> LevelSelectionLogic::LevelNumAfterStarting() {
    LevelType type = CurrentChapterType();
    int bossNumber = 0;
    if (type == LevelType::Boss) bossNumber = _bossSelectionLogic.GetLevelNum(true);
    InfoPerLevelType& info = Info(type);
    const std::vector<int>& numList = _levels.GetNumberList(type);
    int number;
    if (info.isRandom) {
        number = GenerateRandomLevelNumber(type, info);
    } else if (info.wasRandomLevelIndexCorrected) {
        number = GetNextLevelNumber(info.lastLevelNumber, numList);
        info.lastLevelNumber = number;
    } else {
        number = ResumeLevelNumber(info.lastLevelNumber, numList);
        info.lastLevelNumber = number;
    }
    // The boss type's own progress has moved above all the same, which keeps it in step with the
    // queue for the next refill.
    return {type, type == LevelType::Boss ? bossNumber : number};
}

// The boss queue moves on first, while the position still points at the finished level. The
// position then wraps: in a chapter of 4 types, 3 becomes 4 and returns to 0.
void LevelSelectionLogic::CompleteLevel() {
    if (CurrentChapterType() == LevelType::Boss) _bossSelectionLogic.Next();
    ++_levelProgress->indexInProgress;
    if (_levelProgress->indexInProgress >= static_cast<int>(_levelTypeList.size()))
        _levelProgress->indexInProgress = 0;
}

std::pair<LevelType, int> LevelSelectionLogic::CalculateNextLevelNum() {
    // At the list's end GetNumberAfterNumber returns the same number again, so the switch to
    // random play has to come before the choice.
    Check();
    LevelType type = CurrentChapterType();
    int bossNumber = 0;
    // Asked before the boss progress moves below, because a refill starts from lastLevelNumber;
    // the other way round a new queue could begin one boss too late.
    if (type == LevelType::Boss) bossNumber = _bossSelectionLogic.GetLevelNum(false);
    InfoPerLevelType& info = Info(type);
    int number;
    if (info.isRandom) {
        // The drawn number must not be stored in lastLevelNumber: the next set-up would take it
        // for a changed list and end random play.
        number = GenerateRandomLevelNumber(type, info);
    } else {
        number = GetNextLevelNumber(info.lastLevelNumber, _levels.GetNumberList(type));
        info.lastLevelNumber = number;
    }
    return {type, type == LevelType::Boss ? bossNumber : number};
}

// An empty chapter answers false, and a position outside the chapter is read as 0 without being
// changed.
bool LevelSelectionLogic::NextIsBossLevel() const {
    if (_levelTypeList.empty()) return false;
    int index = CurrentLevelIndex();
    if (index < 0 || index >= static_cast<int>(_levelTypeList.size())) index = 0;
    return _levelTypeList[static_cast<std::size_t>(index)] == LevelType::Boss;
}

void LevelSelectionLogic::GenerateNextNumList(LevelType levelType, int size, std::vector<int>& outNumList,
                                              bool onStarted) {
    // A copy, so planning ahead uses up neither the saved position nor the saved random round.
    InfoPerLevelType copy = Info(levelType);
    const std::vector<int>& numList = _levels.GetNumberList(levelType);
    outNumList.clear();
    // As CalculateNextLevelNum checks before it chooses: a queue refilled right after the list's
    // last boss starts a random round instead of bringing that boss straight back. (At start the
    // queue begins with the boss chosen last, on purpose.)
    if (!onStarted) CheckOnRandom(levelType, copy);
    // With {1, 2, 3} and 2 saved, a queue made at start begins 2, 3 and one made later begins with
    // 3; after 3, the list's end, the remaining places are drawn at random.
    for (int i = 0; i < size; ++i) {
        int n;
        if (copy.isRandom)
            n = GenerateRandomLevelNumber(levelType, copy);
        else if (copy.wasRandomLevelIndexCorrected)
            n = GetNextLevelNumber(copy.lastLevelNumber, numList);
        else if (copy.lastLevelNumber == -1)
            n = numList.empty() ? NO_LEVEL_NUMBER : numList.front();
        else if (i == 0 && onStarted)
            n = ResumeLevelNumber(copy.lastLevelNumber, numList);
        else
            n = GetNextLevelNumber(copy.lastLevelNumber, numList);
        copy.lastLevelNumber = n;
        outNumList.push_back(n);
        CheckOnRandom(levelType, copy);
    }
}

// Deals out the saved round from the front and shuffles a new one when it runs out. With {10, 20,
// 30, 40, 50}, 50 being played and a low limit of 30, the new round holds 30 and 40.
int LevelSelectionLogic::GenerateRandomLevelNumber(LevelType levelType, InfoPerLevelType& info) const {
    const std::vector<int>& numList = _levels.GetNumberList(levelType);
    // A round saved before the catalogue lost some of its numbers must not offer them.
    std::erase_if(info.shuffledLevelNumberList, [&](int n) { return !Contains(numList, n); });
    if (info.shuffledLevelNumberList.empty()) {
        std::vector<int> exclude;
        if (levelType == _levels.CurrentLevelType()) exclude.push_back(_levels.CurrentLevelNumber());
        const VelorGameConfig& config = GameConfig();
        int low = levelType == LevelType::Simple && config.isUseSimpleLowRandomLevelNum
                      ? config.simpleLowRandomLevelNum
                      : 0;
        info.shuffledLevelNumberList = MakeShuffledLevelNumberList(numList, exclude, low);
        // A low limit above the numbers on offer, say 60 in a list ending at 50, empties the
        // round. The limit is dropped first, while the level being played still stays out.
        if (info.shuffledLevelNumberList.empty())
            info.shuffledLevelNumberList = MakeShuffledLevelNumberList(numList, exclude, 0);
        // A type of one level, just played: it comes again.
        if (info.shuffledLevelNumberList.empty())
            info.shuffledLevelNumberList = MakeShuffledLevelNumberList(numList, {}, 0);
        if (info.shuffledLevelNumberList.empty()) return NO_LEVEL_NUMBER;
    }
    int number = info.shuffledLevelNumberList.front();
    info.shuffledLevelNumberList.erase(info.shuffledLevelNumberList.begin());
    return number;
}

int LevelSelectionLogic::GetNextLevelNumber(int lastLevelNumber, const std::vector<int>& numList) const {
    // Caught here because GetNumberAfterNumber answers 1 for an empty list, a number the catalogue
    // does not have.
    if (numList.empty()) return NO_LEVEL_NUMBER;
    return LevelManager::GetNumberAfterNumber(lastLevelNumber, numList);
}

// The number chosen last, where a run resumes; the list's first when there is none or the
// catalogue no longer has it.
int LevelSelectionLogic::ResumeLevelNumber(int lastLevelNumber, const std::vector<int>& numList) const {
    if (numList.empty()) return NO_LEVEL_NUMBER;
    return Contains(numList, lastLevelNumber) ? lastLevelNumber : numList.front();
}

// excludeList is taken by value, so the low numbers added here do not carry over into the caller's
// next attempt without a limit.
std::vector<int> LevelSelectionLogic::MakeShuffledLevelNumberList(const std::vector<int>& sourceList,
                                                                  std::vector<int> excludeList,
                                                                  int beginExcludeNum) {
    std::vector<int> result = Korvex::Extensions::Shuffle(sourceList);
    // Only the run of low numbers at the start of the list: with the catalogue ordered by
    // number that is every low one.
    for (int n : sourceList) {
        if (n >= beginExcludeNum) break;
        excludeList.push_back(n);
    }
    // A number can be listed twice, as the level being played and as a low one; the second search
    // then finds nothing to erase.
    for (int n : excludeList) {
        auto it = std::find(result.begin(), result.end(), n);
        if (it != result.end()) result.erase(it);
    }
    return result;
}

}  // namespace game
