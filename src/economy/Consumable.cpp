/*
 * Writes the owned and worn skins and emotion lists as one JSON object and reads them back under
 * the same four keys.
 */
#include "economy/Consumable.h"

#include <nlohmann/json.hpp>

#include "engine/storage/JsonFields.h"

namespace game {

using engine::JsonFields;

nlohmann::ordered_json ToJson(const Consumable& record) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["selectedPlayerSkin"] = record.selectedPlayerSkin;
    j["purchasedPlayerSkins"] = record.purchasedPlayerSkins;
    j["selectedEmotionListName"] = record.selectedEmotionListName;
    j["purchasedEmotionList"] = record.purchasedEmotionList;
    return j;
}

bool FromJson(const nlohmann::json& object, Consumable& record, std::string& why) {
    // The chain stops at the first key that fails, so `why` is about that key. Keys before it have
    // already been applied, so after false the record may be partly changed.
    return JsonFields::ReadString(object, "selectedPlayerSkin", record.selectedPlayerSkin, why) &&
           JsonFields::AddStringSet(object, "purchasedPlayerSkins", record.purchasedPlayerSkins, why) &&
           JsonFields::ReadString(object, "selectedEmotionListName", record.selectedEmotionListName, why) &&
           JsonFields::AddStringSet(object, "purchasedEmotionList", record.purchasedEmotionList, why);
}

}  // namespace game
