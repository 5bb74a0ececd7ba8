#pragma once
// PlayerList: the packaged skin list (content/resources/Lists/PlayerList.json), one PlayerInfo
// per skin in the order the store and the catalogue keep them.
//
//   {"playerInfoList": [{"iconSprite": "Player00Icon", "playerName": "Player00", "per": 0,
//                        "templateName": "Player00"}, ...]}
//
// `per` is the PerType value. Every key may be left out (it keeps the record's default); a
// value of the wrong type makes the whole list unreadable.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace game {

// How a skin is unlocked.
enum class PerType : std::int32_t { PerCoins = 0, PerKeys = 1, PerPercent = 2, PerCups = 3 };

// One skin.
struct PlayerInfo {
    std::string iconSprite;  // the name of the skin's icon image
    std::string playerName;  // the skin's name, also its key in the saved consumables
    PerType per = PerType::PerCoins;
    std::string templateName;  // the template of the player figure wearing this skin

    // 0 for the same record, positive when `other` is nothing, otherwise the byte-wise order of
    // the names and, for equal names, the order of the unlock kinds. Only the sign counts.
    int CompareTo(const PlayerInfo* other) const;
};

struct PlayerList {
    std::vector<PlayerInfo> playerInfoList;

    void Clear() { playerInfoList.clear(); }
};

void to_json(nlohmann::json& j, const PlayerInfo& info);
void from_json(const nlohmann::json& j, PlayerInfo& info);
void to_json(nlohmann::json& j, const PlayerList& list);
void from_json(const nlohmann::json& j, PlayerList& list);

}  // namespace game
