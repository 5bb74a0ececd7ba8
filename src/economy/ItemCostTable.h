#pragma once
// ItemCostTable: a price in coins per skin name, kept in "ItemCostTable.json". The store's
// skin prices do not come from here (they follow the remote configuration); the table is kept
// for designers and tools.
#include <map>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace game {

struct ItemCostTable {
    std::map<std::string, int> skinCostDict;
};

// {"skinCostDict":{"<skin>":<cost>,...}}, skins in alphabetical order.
nlohmann::ordered_json ToJson(const ItemCostTable& record);
// The saved map replaces the record's; every cost must be a 32-bit integer.
bool FromJson(const nlohmann::json& object, ItemCostTable& record, std::string& why);

}  // namespace game
