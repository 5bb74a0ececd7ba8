#pragma once
// BossList: the packaged boss list (content/resources/Lists/BossList.json). The tournament
// takes, for each boss level, the first record whose `sceneName` is contained in that level's
// scene name, so a record naming the whole scene ("boss_level_0010") matches that scene alone.
//
//   {"bossInfoList": [{"iconSprite": "Boss01Icon", "sceneName": "boss_level_0001",
//                      "bossName": "The Wall"}, ...]}
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace game {

// One boss.
struct BossInfo {
    std::string iconSprite;  // the name of the boss's picture
    std::string sceneName;   // a piece of the boss level's scene name
    std::string bossName;    // shown on the tournament board

    // 0 for the same record, positive when `other` is nothing, otherwise the byte-wise order of
    // the scene names and, for equal scene names, of the boss names. Only the sign counts.
    int CompareTo(const BossInfo* other) const;
};

struct BossList {
    std::vector<BossInfo> bossInfoList;

    void Clear() { bossInfoList.clear(); }
};

void to_json(nlohmann::json& j, const BossInfo& info);
void from_json(const nlohmann::json& j, BossInfo& info);
void to_json(nlohmann::json& j, const BossList& list);
void from_json(const nlohmann::json& j, BossList& list);

}  // namespace game
