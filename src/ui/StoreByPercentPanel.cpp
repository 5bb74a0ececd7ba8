/*
 * Fills the page's skin list from the catalogue's percent list, empty without a catalogue, and
 * registers the component; slots, taps and wearing a skin come from StorePanel.
 */
#include "ui/StoreByPercentPanel.h"

#include "engine/data/ComponentRegistry.h"
#include "progression/AddressableManager.h"
#include "ui/Panel.h"

namespace game {

void StoreByPercentPanel::Init() {
    _skinList = AddressableManager::IsInstanceCreated()
                    ? AddressableManager::Instance()->GetPlayerPerPercentList()
                    : std::vector<std::string>{};
}

void StoreByPercentPanel::Describe() {
    auto b = engine::data::ComponentRegistry::Get().Add<StoreByPercentPanel>("StoreByPercentPanel");
    DescribeShared(b);
}

}  // namespace game
