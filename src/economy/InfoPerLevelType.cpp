/*
 * Saves and loads the position within one level type and repairs numbers no level can have.
 * FromJson checks types but not ranges, so a number such as -7 loads without complaint and is
 * caught by MendImpossibleValues, which therefore has to run after loading.
 */
#include "economy/InfoPerLevelType.h"

#include <algorithm>

#include <fmt/format.h>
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
    // A failing key ends the chain with the earlier keys already stored in the record.
    // LevelProgress reads into a temporary entry for this reason.
    return JsonFields::ReadInt(object, "lastLevelNumber", record.lastLevelNumber, why) &&
           JsonFields::ReadBool(object, "isRandom", record.isRandom, why) &&
           JsonFields::ReadBool(object, "wasRandomLevelIndexCorrected", record.wasRandomLevelIndexCorrected,
                                why) &&
           JsonFields::ReadIntList(object, "shuffledLevelNumberList", record.shuffledLevelNumberList, why);
}

void MendImpossibleValues(InfoPerLevelType& record, const std::string& where, std::vector<std::string>& notes) {
    // -1 itself passes; -5 becomes -1. The note is built before the assignment because it quotes
    // the old number.
    if (record.lastLevelNumber < -1) {
        // Level numbers are the digits of scene names; -1 is the only mark below them.
        notes.push_back(fmt::format("{}\"lastLevelNumber\" is {}, which no level has; -1 is used instead: this "
                                    "type's levels start again from the first",
                                    where, record.lastLevelNumber));
        record.lastLevelNumber = -1;
    }
    auto negative = [](int n) { return n < 0; };
    // Looking first means a sound list adds no note, and one note covers however many negatives
    // there are. The rest keep their order, which is the order of play: {4, -2, 7} becomes {4, 7}.
    if (std::any_of(record.shuffledLevelNumberList.begin(), record.shuffledLevelNumberList.end(), negative)) {
        notes.push_back(fmt::format("{}\"shuffledLevelNumberList\" holds numbers below 0, which no level has; "
                                    "they are left out",
                                    where));
        std::erase_if(record.shuffledLevelNumberList, negative);
    }
}

}  // namespace game
