#pragma once
// StoreByKeysPanel: the store's page of the skins won in the key chest. It sells nothing; while
// it is current it shows the key row, lit for the keys held (three open the chest).
#include <vector>

#include "ui/StorePanel.h"

namespace engine {
class SceneObject;
}

namespace engine::ui {
class Toggle;
}

namespace game {

class StoreByKeysPanel : public StorePanel {
public:
    // A UI object with a Panel and one toggle per key.
    engine::Ref<engine::SceneObject> keysPanel;

    void Init() override;
    void Prepare() override;
    // All key toggles off, then the first min(toggles, saved keys) on.
    void ShowKeys();

    static void Describe();

private:
    std::vector<engine::Ref<engine::ui::Toggle>> _keyToggleList;
};

}  // namespace game
