/*
 * Adds a row of key toggles to the common store page. Init collects the toggles under keysPanel,
 * and Prepare shows that panel and lights the toggles from the saved key count, so Init must have
 * run first.
 */
#include "ui/StoreByKeysPanel.h"

#include <algorithm>

#include "economy/StatisticsManager.h"
#include "engine/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Selectable.h"
#include "progression/AddressableManager.h"
#include "ui/Panel.h"

namespace game {

void StoreByKeysPanel::Init() {
    _skinList = AddressableManager::IsInstanceCreated()
                    ? AddressableManager::Instance()->GetPlayerPerKeysList()
                    : std::vector<std::string>{};
    // Emptied first so that a repeated Init does not list the toggles twice.
    _keyToggleList.clear();
    if (engine::SceneObject* keys = keysPanel.Get())
        for (engine::ui::Toggle* toggle : keys->GetComponentsInChildren<engine::ui::Toggle>(true))
            _keyToggleList.emplace_back(toggle);
}

void StoreByKeysPanel::Prepare() {
    if (engine::SceneObject* keys = keysPanel.Get())
        if (Panel* panel = keys->GetComponent<Panel>()) panel->Show(false);
    ShowKeys();
}

void StoreByKeysPanel::ShowKeys() {
    if (_keyToggleList.empty()) return;
    for (auto& ref : _keyToggleList)
        if (engine::ui::Toggle* t = ref.Get()) t->SetIsOn(false, false);
    // Capped by the toggles there are: with three toggles, two keys light two and five keys light
    // three.
    const int lit = std::min(static_cast<int>(_keyToggleList.size()), StatisticsManager::KeysCount());
    for (int i = 0; i < lit; ++i)
        if (engine::ui::Toggle* t = _keyToggleList[static_cast<std::size_t>(i)].Get())
            t->SetIsOn(true, false);
}

void StoreByKeysPanel::Describe() {
    auto b = engine::data::ComponentRegistry::Get().Add<StoreByKeysPanel>("StoreByKeysPanel");
    DescribeShared(b);
    // Registered in addition to connectedPanels, which DescribeShared adds.
    b.Field("keysPanel", &StoreByKeysPanel::keysPanel);
}

}  // namespace game
