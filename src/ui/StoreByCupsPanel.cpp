/*
 * Fills the page's skin list from the catalogue's cups list, empty without a catalogue, and
 * registers the component; slots, taps and wearing a skin come from StorePanel.
 */
#include "ui/StoreByCupsPanel.h"

#include "engine/data/ComponentRegistry.h"
#include "progression/AddressableManager.h"
#include "ui/Panel.h"

namespace game {

void StoreByCupsPanel::Init() {
    _skinList = AddressableManager::IsInstanceCreated()
                    ? AddressableManager::Instance()->GetPlayerPerCupsList()
                    : std::vector<std::string>{};
}

void StoreByCupsPanel::Describe() {
    auto b = engine::data::ComponentRegistry::Get().Add<StoreByCupsPanel>("StoreByCupsPanel");
    DescribeShared(b);
}

}  // namespace game
