#pragma once
// ItemCostTableStore: the cost table file of the store configuration. Loads
// "ItemCostTable.json" on the first GetTable, creating it empty when it is missing (or
// unreadable: the damaged file is kept aside, see AtomicFile), and keeps the table for the run.
#include <filesystem>
#include <memory>
#include <optional>

#include "economy/ItemCostTable.h"
#include "engine/storage/FileWriter.h"

namespace game {

class ItemCostTableStore {
public:
    static constexpr const char* JSON_CONFIG_NAME = "ItemCostTable.json";

    ItemCostTableStore(std::filesystem::path jsonPath, std::shared_ptr<engine::FileWriter> writer);

    ItemCostTable& GetTable();
    // Writes the table. Before the first GetTable there is no table, and nothing is written:
    // an absent table must not replace a saved one.
    void Save();
    const std::filesystem::path& GetJsonPath() const { return _jsonPath; }

private:
    std::filesystem::path _jsonPath;
    std::shared_ptr<engine::FileWriter> _writer;
    std::optional<ItemCostTable> _itemCostTable;
};

}  // namespace game
