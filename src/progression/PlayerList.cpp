/*
 * Orders skins and converts them to and from JSON. nlohmann::json finds these overloads by
 * argument-dependent lookup, so they must stay in the namespace of their types; writing a list
 * relies on the PlayerInfo overload for each element.
 */
#include "progression/PlayerList.h"

#include <nlohmann/json.hpp>

#include "progression/CatalogueJson.h"

namespace game {

int PlayerInfo::CompareTo(const PlayerInfo* other) const {
    if (other == this) return 0;
    // Must come before the names are compared, since that reads through `other`.
    if (!other) return 1;
    if (int byName = CompareOrdinal(playerName, other->playerName)) return byName;
    return CompareValues(static_cast<std::int32_t>(per), static_cast<std::int32_t>(other->per));
}

void to_json(nlohmann::json& j, const PlayerInfo& info) {
    j = nlohmann::json{{"iconSprite", info.iconSprite},
                       {"playerName", info.playerName},
                       {"per", static_cast<std::int32_t>(info.per)},
                       {"templateName", info.templateName}};
}

void from_json(const nlohmann::json& j, PlayerInfo& info) {
    ReadKey(j, "iconSprite", info.iconSprite);
    ReadKey(j, "playerName", info.playerName);
    // Seeded with the current value, so a record without "per" keeps its default when the number
    // is cast back below.
    std::int32_t per = static_cast<std::int32_t>(info.per);
    ReadKey(j, "per", per);
    // An unknown value is kept as it is: the catalogue reports it with the skin's name.
    info.per = static_cast<PerType>(per);
    ReadKey(j, "templateName", info.templateName);
}

void to_json(nlohmann::json& j, const PlayerList& list) {
    j = nlohmann::json{{"playerInfoList", list.playerInfoList}};
}

void from_json(const nlohmann::json& j, PlayerList& list) {
    ReadKey(j, "playerInfoList", list.playerInfoList);
}

}  // namespace game
