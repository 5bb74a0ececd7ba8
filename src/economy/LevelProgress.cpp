#include "economy/LevelProgress.h"

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/storage/JsonFields.h"

namespace game {

using engine::JsonFields;

namespace {

std::optional<LevelType> LevelTypeFromName(std::string_view name) {
    for (LevelType t : {LevelType::Simple, LevelType::Coins, LevelType::Boss})
        if (name == ToString(t)) return t;
    return std::nullopt;
}

}  // namespace

nlohmann::ordered_json ToJson(const LevelProgress& record) {
    nlohmann::ordered_json info = nlohmann::ordered_json::object();
    for (const auto& [type, entry] : record.info) info[ToString(type)] = ToJson(entry);
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["info"] = std::move(info);
    j["indexInProgress"] = record.indexInProgress;
    return j;
}

bool FromJson(const nlohmann::json& object, LevelProgress& record, std::string& why) {
    if (auto it = object.find("info"); it != object.end()) {
        if (!it->is_object()) {
            why = "\"info\" is not an object";
            return false;
        }
        for (const auto& [name, value] : it->items()) {
            std::optional<LevelType> type = LevelTypeFromName(name);
            if (!type) continue;
            if (!value.is_object()) {
                why = "\"info\".\"" + name + "\" is not an object";
                return false;
            }
            InfoPerLevelType entry;
            if (!FromJson(value, entry, why)) {
                why = "\"info\".\"" + name + "\": " + why;
                return false;
            }
            record.info[*type] = std::move(entry);
        }
    }
    return JsonFields::ReadInt(object, "indexInProgress", record.indexInProgress, why);
}

}  // namespace game
