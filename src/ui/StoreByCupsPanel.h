#pragma once
// StoreByCupsPanel: the store's page of the skins earned with the cups of defeated bosses. It sells
// nothing: owned skins are worn by a tap, locked ones show how they are won (the page's
// connected panels).
#include "ui/StorePanel.h"

namespace game {

class StoreByCupsPanel : public StorePanel {
public:
    void Init() override;

    static void Describe();
};

}  // namespace game
