#pragma once
// StoreConfigManager: the manager of the store's cost table, kept as "ItemCostTable.json" in
// the data folder beside the saved state. The store's skin prices follow the remote
// configuration instead; the table is there for designers and tools.
#include <filesystem>
#include <memory>

#include "core/SceneSingleton.h"
#include "economy/ItemCostTableStore.h"

namespace game {

class StoreConfigManager : public SceneSingleton<StoreConfigManager> {
public:
    // The table, read from its file on first use (created empty when there is none).
    ItemCostTable& GetTable();
    void Save();
    static std::filesystem::path GetJsonPath();

    static void Describe();

private:
    ItemCostTableStore& Store();
    std::unique_ptr<ItemCostTableStore> _store;
};

}  // namespace game
