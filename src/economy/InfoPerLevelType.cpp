#include "economy/InfoPerLevelType.h"

#include <nlohmann/json.hpp>

#include "engine/storage/JsonFields.h"

namespace game {

using engine::JsonFields;

nlohmann::ordered_json ToJson(const InfoPerLevelType& record) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["lastLevelNumber"] = record.lastLevelNumber;
    j["isRandom"] = record.isRandom;
    j["wasRandomLevelIndexCorrected"] = record.wasRandomLevelIndexCorrected;
    j["shuffledLevelNumberList"] = record.shuffledLevelNumberList;
    return j;
}

bool FromJson(const nlohmann::json& object, InfoPerLevelType& record, std::string& why) {
    return JsonFields::ReadInt(object, "lastLevelNumber", record.lastLevelNumber, why) &&
           JsonFields::ReadBool(object, "isRandom", record.isRandom, why) &&
           JsonFields::ReadBool(object, "wasRandomLevelIndexCorrected", record.wasRandomLevelIndexCorrected,
                                why) &&
           JsonFields::ReadIntList(object, "shuffledLevelNumberList", record.shuffledLevelNumberList, why);
}

}  // namespace game
