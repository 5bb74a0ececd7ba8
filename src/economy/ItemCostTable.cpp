/*
 * Converts the skin prices to and from a JSON object nested under "skinCostDict".
 */
#include "economy/ItemCostTable.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/storage/JsonFields.h"

namespace game {

nlohmann::ordered_json ToJson(const ItemCostTable& record) {
    nlohmann::ordered_json costs = nlohmann::ordered_json::object();
    for (const auto& [skin, cost] : record.skinCostDict) costs[skin] = cost;
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["skinCostDict"] = std::move(costs);
    return j;
}

bool FromJson(const nlohmann::json& object, ItemCostTable& record, std::string& why) {
    auto it = object.find("skinCostDict");
    // A missing key counts as success and leaves the record's prices as they were.
    if (it == object.end()) return true;
    if (!it->is_object()) {
        why = "\"skinCostDict\" is not an object";
        return false;
    }
    // Collected aside and moved in only after the last cost has been accepted, so one bad cost
    // leaves the record's prices whole.
    std::map<std::string, int> costs;
    for (const auto& [skin, value] : it->items()) {
        int cost = 0;
        if (!engine::JsonFields::AsInt(value, cost)) {
            why = "the cost of \"" + skin + "\" is not a 32-bit integer";
            return false;
        }
        costs.emplace(skin, cost);
    }
    record.skinCostDict = std::move(costs);
    return true;
}

}  // namespace game
