/*
 * Converts boss records to and from JSON and gives them an order; reading goes through ReadKey, so
 * an absent key leaves its field as it was.
 */
#include "progression/BossList.h"

#include <nlohmann/json.hpp>

#include "progression/CatalogueJson.h"

namespace game {

int BossInfo::CompareTo(const BossInfo* other) const {
    if (other == this) return 0;
    if (!other) return 1;
    // Any difference in scene names decides; only equal ones fall through to the boss names, so
    // ("a", "x") against ("a", "y") gives -1.
    if (int byScene = CompareOrdinal(sceneName, other->sceneName)) return byScene;
    return CompareOrdinal(bossName, other->bossName);
}

void to_json(nlohmann::json& j, const BossInfo& info) {
    j = nlohmann::json{
        {"iconSprite", info.iconSprite}, {"sceneName", info.sceneName}, {"bossName", info.bossName}};
}

void from_json(const nlohmann::json& j, BossInfo& info) {
    ReadKey(j, "iconSprite", info.iconSprite);
    ReadKey(j, "sceneName", info.sceneName);
    ReadKey(j, "bossName", info.bossName);
}

void to_json(nlohmann::json& j, const BossList& list) {
    j = nlohmann::json{{"bossInfoList", list.bossInfoList}};
}

void from_json(const nlohmann::json& j, BossList& list) { ReadKey(j, "bossInfoList", list.bossInfoList); }

}  // namespace game
