#include "ui/OpenSkinPanel.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "ui/Panel.h"

namespace game {

void OpenSkinPanel::Describe() {
    engine::data::ComponentRegistry::Get()
        .Add<OpenSkinPanel>("OpenSkinPanel")
        .Field("panel", &OpenSkinPanel::panel)
        .Field("iconImage", &OpenSkinPanel::iconImage)
        .Field("iconSprite", &OpenSkinPanel::iconSprite);
}

}  // namespace game
