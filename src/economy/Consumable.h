#pragma once
// Consumable: the saved record of what the player owns and wears: the chosen skin and emotion
// list, and every skin and emotion list bought or won. Kept in "StatisticsManager.tmp".
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "economy/SkinDefault.h"

namespace game {

struct Consumable {
    std::string selectedPlayerSkin = SkinDefault::PLAYER_SKIN_NAME;
    std::set<std::string> purchasedPlayerSkins{SkinDefault::PLAYER_SKIN_NAME};
    std::string selectedEmotionListName = SkinDefault::EMOTION_LIST_NAME;
    std::set<std::string> purchasedEmotionList{SkinDefault::EMOTION_LIST_NAME};
};

nlohmann::ordered_json ToJson(const Consumable& record);
// Applies a saved object on top of `record`; the saved sets are added to the record's own
// members, so the default skin and emotion list stay owned. False with a reason when a known
// key has the wrong type.
bool FromJson(const nlohmann::json& object, Consumable& record, std::string& why);

// Nothing to mend: skin and emotion-list names are checked against the catalogue where they
// are used.
inline void MendImpossibleValues(Consumable&, std::vector<std::string>&) {}

}  // namespace game
