#pragma once
// LevelList: the packaged level lists (content/resources/Lists/LevelList.json). The game reads
// only simpleLevels, coinsLevels and bossLevels, and only for a type whose list string in the
// remote configuration is empty; the other fields are kept for the content tools.
//
//   {"startingLevel": "level_0000", "simpleLevels": ["level_0010", ...], "coinsLevels": [...],
//    "bossLevels": [...], "defaultSimpleLevels": [], "defaultCoinsLevels": [],
//    "defaultBossLevels": []}
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace game {

struct LevelList {
    std::string startingLevel;
    std::vector<std::string> simpleLevels;
    std::vector<std::string> coinsLevels;
    std::vector<std::string> bossLevels;
    std::vector<std::string> defaultSimpleLevels;
    std::vector<std::string> defaultCoinsLevels;
    std::vector<std::string> defaultBossLevels;

    // Empties the six lists (the starting level stays).
    void Clear();
};

void to_json(nlohmann::json& j, const LevelList& list);
void from_json(const nlohmann::json& j, LevelList& list);

}  // namespace game
