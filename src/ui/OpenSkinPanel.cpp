#include "ui/OpenSkinPanel.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "ui/Panel.h"

namespace game {

void OpenSkinPanel::SetIcon(const std::string& iconSprite) {
    engine::ui::Image* image = iconImage.Get();
    if (!image) return;
    image->sprite = iconSprite;
    // The image's colour tints its picture: white, keeping its alpha, shows the skin as it is.
    if (!iconSprite.empty()) image->color = {1, 1, 1, image->color.a};
}

void OpenSkinPanel::Describe() {
    engine::data::ComponentRegistry::Get()
        .Add<OpenSkinPanel>("OpenSkinPanel")
        .Field("panel", &OpenSkinPanel::panel)
        .Field("iconImage", &OpenSkinPanel::iconImage);
}

}  // namespace game
