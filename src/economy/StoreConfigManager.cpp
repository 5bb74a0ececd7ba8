/*
 * Creates the cost table's store on the first GetTable or Save, from the JSON path and the
 * statistics writer, and keeps that one object for later calls, so edits made through GetTable are
 * what Save works on.
 */
#include "economy/StoreConfigManager.h"

#include "economy/StatisticsManager.h"
#include "engine/data/ComponentRegistry.h"

namespace game {

std::filesystem::path StoreConfigManager::GetJsonPath() {
    return StatisticsManager::Folder().File(ItemCostTableStore::JSON_CONFIG_NAME);
}

ItemCostTableStore& StoreConfigManager::Store() {
    if (!_store) _store = std::make_unique<ItemCostTableStore>(GetJsonPath(), StatisticsManager::Writer());
    return *_store;
}

ItemCostTable& StoreConfigManager::GetTable() { return Store().GetTable(); }

void StoreConfigManager::Save() { Store().Save(); }

void StoreConfigManager::Describe() {
    auto b = engine::data::ComponentRegistry::Get().Add<StoreConfigManager>("StoreConfigManager");
    DescribeSingleton(b);
}

}  // namespace game
