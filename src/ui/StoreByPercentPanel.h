#pragma once
// StoreByPercentPanel: the store's page of the skins unlocked by the skin-progress bar of the level-complete
// screen. It sells nothing: owned skins are worn by a tap, locked ones show how they are won (the page's
// connected panels).
#include "ui/StorePanel.h"

namespace game {

class StoreByPercentPanel : public StorePanel {
public:
    void Init() override;

    static void Describe();
};

}  // namespace game
