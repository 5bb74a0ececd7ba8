/*
 * Converts the level lists to and from JSON under the same seven keys in both directions, so a
 * written list reads back with the same contents; an absent key leaves its field as it was.
 */
#include "progression/LevelList.h"

#include <nlohmann/json.hpp>

#include "progression/CatalogueJson.h"

namespace game {

void LevelList::Clear() {
    simpleLevels.clear();
    coinsLevels.clear();
    bossLevels.clear();
    defaultSimpleLevels.clear();
    defaultCoinsLevels.clear();
    defaultBossLevels.clear();
}

void to_json(nlohmann::json& j, const LevelList& list) {
    j = nlohmann::json{{"startingLevel", list.startingLevel},
                       {"simpleLevels", list.simpleLevels},
                       {"coinsLevels", list.coinsLevels},
                       {"bossLevels", list.bossLevels},
                       {"defaultSimpleLevels", list.defaultSimpleLevels},
                       {"defaultCoinsLevels", list.defaultCoinsLevels},
                       {"defaultBossLevels", list.defaultBossLevels}};
}

// Each key is read straight into `list`, so a value of the wrong type throws with the fields
// before it already overwritten.
void from_json(const nlohmann::json& j, LevelList& list) {
    ReadKey(j, "startingLevel", list.startingLevel);
    ReadKey(j, "simpleLevels", list.simpleLevels);
    ReadKey(j, "coinsLevels", list.coinsLevels);
    ReadKey(j, "bossLevels", list.bossLevels);
    ReadKey(j, "defaultSimpleLevels", list.defaultSimpleLevels);
    ReadKey(j, "defaultCoinsLevels", list.defaultCoinsLevels);
    ReadKey(j, "defaultBossLevels", list.defaultBossLevels);
}

}  // namespace game
