#pragma once
// InfoPerLevelType: where the level selection stands within one level type: the last number
// taken in list order, whether the type has moved on to random rounds, and what is left of the
// current round. Saved inside LevelProgress. A copy is deep (the list is copied element by
// element): the selection plays ahead on a copy without touching the saved record.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace game {

struct InfoPerLevelType {
    int lastLevelNumber = -1;  // -1: no level of this type chosen yet.
    bool isRandom = false;
    bool wasRandomLevelIndexCorrected = false;
    std::vector<int> shuffledLevelNumberList;  // The rest of the current random round, next first.
};

nlohmann::ordered_json ToJson(const InfoPerLevelType& record);
bool FromJson(const nlohmann::json& object, InfoPerLevelType& record, std::string& why);

// Values of the right type that no play can leave behind (a last number below -1, negative
// numbers in the round) are replaced by the nearest sound ones; each replacement is described
// in `notes` by its key, below `where` (the record's place in its file).
void MendImpossibleValues(InfoPerLevelType& record, const std::string& where, std::vector<std::string>& notes);

}  // namespace game
