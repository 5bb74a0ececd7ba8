#pragma once
// OpenSkinPanel: the pop-up that presents a skin just obtained. Its own close button hides it;
// whoever opens it hangs the next step on the panel's hide end.
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine::ui {
class Image;
}

namespace game {

class Panel;

class OpenSkinPanel : public engine::Component {
public:
    engine::Ref<Panel> panel;
    engine::Ref<engine::ui::Image> iconImage;

    // Shows the skin's icon (a sprite path, the catalogue's `iconSprite`) in `iconImage`, in
    // the icon's own colours; an empty path leaves the image plain.
    void SetIcon(const std::string& iconSprite);

    static void Describe();
};

}  // namespace game
