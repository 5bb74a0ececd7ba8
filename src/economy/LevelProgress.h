#pragma once
// LevelProgress: the saved state of the level selection: one InfoPerLevelType for each level
// type and the position in the chapter. Kept in "LevelProgress.tmp".
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/GameStates.h"
#include "economy/InfoPerLevelType.h"

namespace game {

struct LevelProgress {
    std::map<LevelType, InfoPerLevelType> info{
        {LevelType::Simple, {}}, {LevelType::Coins, {}}, {LevelType::Boss, {}}};
    int indexInProgress = 0;
};

// `info` is written as an object keyed "Simple", "Coins", "Boss".
nlohmann::ordered_json ToJson(const LevelProgress& record);
// Each saved `info` entry replaces the record's entry of its type; types absent from the file
// keep theirs, and names that are no level type are ignored.
bool FromJson(const nlohmann::json& object, LevelProgress& record, std::string& why);

// See InfoPerLevelType's; a negative chapter position starts the chapter again.
void MendImpossibleValues(LevelProgress& record, std::vector<std::string>& notes);

// What the saved position means to the catalogue, checked when the level selection sets up,
// so that a position the game cannot resume is never lost without a word: a warning (naming
// the file and the key) for a last number that its type's list does not hold, and for a chapter
// position past the end of the chapter.
void WarnIfLevelPositionLost(LevelType type, const InfoPerLevelType& info, const std::vector<int>& numList);
void WarnIfChapterPositionLost(int indexInProgress, int chapterLength);

}  // namespace game
