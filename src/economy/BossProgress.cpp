/*
 * Converts the boss queue's progress to and from JSON and repairs a loaded index that cannot be
 * right. MendImpossibleValues works on a record already filled, so it belongs after FromJson.
 */
#include "economy/BossProgress.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/storage/JsonFields.h"

namespace game {

using engine::JsonFields;

nlohmann::ordered_json ToJson(const BossProgress& record) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["currentIndex"] = record.currentIndex;
    j["levelNumList"] = record.levelNumList;
    return j;
}

// Reading stops at the first field that fails, so on false the record may be only partly filled.
bool FromJson(const nlohmann::json& object, BossProgress& record, std::string& why) {
    return JsonFields::ReadInt(object, "currentIndex", record.currentIndex, why) &&
           JsonFields::ReadIntList(object, "levelNumList", record.levelNumList, why);
}

void MendImpossibleValues(BossProgress& record, std::vector<std::string>& notes) {
    if (record.currentIndex < 0) {
        // The note is written before the reset so that it shows the bad value, such as -3.
        notes.push_back(fmt::format("\"currentIndex\" is {}, before the queue's start; 0 is used instead: the "
                                    "tournament starts again with its first boss",
                                    record.currentIndex));
        record.currentIndex = 0;
    }
}

}  // namespace game
