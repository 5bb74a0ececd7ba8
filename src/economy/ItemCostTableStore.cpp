/*
 * Loads the cost table once, on first use, and afterwards hands out the same object, so changes
 * made through the returned reference are what Save writes.
 */
#include "economy/ItemCostTableStore.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/storage/JsonFields.h"

namespace game {

ItemCostTableStore::ItemCostTableStore(std::filesystem::path jsonPath,
                                       std::shared_ptr<engine::FileWriter> writer)
    : _jsonPath(std::move(jsonPath)), _writer(std::move(writer)) {}

ItemCostTable& ItemCostTableStore::GetTable() {
    if (_itemCostTable) return *_itemCostTable;
    // Created before reading: the Save in the switch below does nothing without a table, and on a
    // failed load this empty one is what gets written.
    _itemCostTable.emplace();
    ItemCostTable loaded;
    auto status = _writer->Read(_jsonPath, [&loaded](const std::string& text, std::string& why) {
        nlohmann::json object;
        if (!engine::JsonFields::ParseObject(text, object, why)) return false;
        ItemCostTable table;
        if (!FromJson(object, table, why)) return false;
        // Reached only when the text has both parsed and converted, so a rejected text leaves no
        // partial prices in `loaded`.
        loaded = std::move(table);
        return true;
    });
    switch (status) {
        case engine::AtomicFile::ReadStatus::Ok:
        case engine::AtomicFile::ReadStatus::FromBackup: *_itemCostTable = std::move(loaded); break;
        case engine::AtomicFile::ReadStatus::Missing:
        case engine::AtomicFile::ReadStatus::Damaged: Save(); break;
    }
    return *_itemCostTable;
}

void ItemCostTableStore::Save() {
    if (!_itemCostTable) return;
    _writer->Write(_jsonPath, engine::JsonFields::Dump(ToJson(*_itemCostTable)));
}

}  // namespace game
